#pragma once

#include "soap/SoapSchema.h"

namespace einvoice {

// Registers every e-invoice client unit with the SOAP runtime, once, in the program's link
// order (the order decides which registration answers lookups shared between units).
void registerEInvoiceClients();

// A unit's client after the registration of all of them.
const soap::SoapClient &registeredEInvoiceClient(const soap::ClientDecl &decl);

}  // namespace einvoice
