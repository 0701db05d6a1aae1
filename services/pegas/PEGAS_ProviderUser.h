#pragma once

#include "pegas/PegasDeclarations.h"

#include "soap/SoapSchema.h"

// The client of the tour operator's provider-user service (a WCF service): it checks a
// provider user's password, changes it, and opens and closes the provider-user session.
// CreateProviderUserSession gives the SessionId and the ProviderUser; the caller passes the
// user's Id as ProviderUserId and the SessionId as ProviderUserSessionId to the
// booking-management operations (PEGAS_ProviderBookingManagement.h), and ends the session with
// CloseProviderUserSession. The unit holds its own copies of the contracts it shares with the
// booking-management service; both register them under the same XML names, and each reads and
// writes through its own. Nothing in the program binds the port.
namespace services {

const soap::ClientDecl &PEGAS_ProviderUserDecl();
const soap::SoapClient &PEGAS_ProviderUser();

}  // namespace services
