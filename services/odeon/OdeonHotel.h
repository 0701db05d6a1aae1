#pragma once

#include "odeon/OdeonDeclarations.h"

#include "soap/SoapSchema.h"

// The tour operator's hotel service, port HotelSoap: a hotel takes over the tour operator's
// vouchers as XML, reports their export status and confirms them. Calls authenticate with
// an attached AuthHeader.
namespace services {

const soap::ClientDecl &OdeonHotelDecl();
const soap::SoapClient &OdeonHotel();

}  // namespace services
