#pragma once

#include "soap/SoapSchema.h"

// The client of TurkBelge's e-archive service, port EFaturaArchivePort: the i2i archive service
// of the Izibiz e-archive client, declared as its tables with their differences, and five more
// operations: send an e-archive invoice by SMS, list and mark e-archive invoices, count them, and
// read the e-ledger status of a period.
//
// The port carries the name and the interface identifier of Izibiz's e-archive port, which
// registers first and answers lookups by that identifier: call this port through
// WSDLTurkBelgeArsiv(). Its faults read into this unit's RequestFault, whose error record has
// the caller's CLIENT_TXN_ID.
namespace einvoice {

const soap::ClientDecl &WSDLTurkBelgeArsivDecl();
const soap::SoapClient &WSDLTurkBelgeArsiv();

}  // namespace einvoice
