#pragma once

#include "odeon/OdeonDeclarations.h"

#include "soap/SoapSchema.h"

// The tour operator's definition service, port KeyDefinitionSoap: its definition lists
// (languages, countries, hotels, airports, rooms, meals, transfers, reasons and others), each
// as an XML document. Calls authenticate with an attached AuthHeader.
namespace services {

const soap::ClientDecl &OdeonKeyDefinitionDecl();
const soap::SoapClient &OdeonKeyDefinition();

}  // namespace services
