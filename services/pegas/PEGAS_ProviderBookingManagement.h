#pragma once

#include "pegas/PegasDeclarations.h"

#include "soap/SoapSchema.h"

// The client of the tour operator's provider booking-management service (a WCF service). A
// hotel, as the operator's provider, reads the bookings and hotel services booked with it,
// confirms or rejects hotel services and cancellation requests, records its confirmation
// numbers, clears the attention flag of a hotel service and exchanges messages with the
// operator. Every operation takes one parameters object that carries the API user's key and
// the provider-user session opened through the provider-user service (PEGAS_ProviderUser.h),
// and returns one result object: a refused request is a result whose IsSucceeded is false and
// whose Error says why. Nothing in the program binds the port; a caller binds it to an address
// from its own settings.
namespace services {

const soap::ClientDecl &PEGAS_ProviderBookingManagementDecl();
const soap::SoapClient &PEGAS_ProviderBookingManagement();

}  // namespace services
