#pragma once

#include "soap/SoapSchema.h"

namespace services {

// Registers every service client unit with the SOAP runtime, once, in the program's link
// order (the order decides which registration answers lookups shared between units).
void registerServiceClients();

// A unit's client after the registration of all of them.
const soap::SoapClient &registeredServiceClient(const soap::ClientDecl &decl);

}  // namespace services
