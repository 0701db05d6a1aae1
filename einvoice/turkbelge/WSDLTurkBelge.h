#pragma once

#include "soap/SoapSchema.h"

// The client of TurkBelge's e-invoice service, port EFaturaOIBPort: a later version of the i2i
// service that the Izibiz client speaks, declared as the Izibiz tables with their differences.
// Besides Izibiz's operations it fetches invoices by a wider search key, counts invoices and
// cancels a draft invoice; its list results are messages that may carry an error record.
//
// The port carries the name and the interface identifier of Izibiz's port, which registers
// first and so answers every lookup by that identifier: call this port through WSDLTurkBelge(),
// never through an identity lookup. Its types register under Izibiz's XML names, and lookups
// from this port find this unit's own types first (replies and faults read into them).
namespace einvoice {

const soap::ClientDecl &WSDLTurkBelgeDecl();
const soap::SoapClient &WSDLTurkBelge();

}  // namespace einvoice
