#pragma once

#include "soap/SoapSchema.h"

// The client of CyberSoft's e-archive service, port EarsivWebService: create, query and cancel
// e-archive invoices and have their numbers generated, mail them and follow the mail, report a
// period and fetch its parts, send, query and approve packages of invoices, read the credit.
//
// RPC style with SOAP encoding: each parameter is a typed child of the operation's element, and
// replies may carry their values as multi-references. Every answer carries the service's outcome
// earsivServiceResult, whose resultExtra entries hold values of any simple type (Variant). The
// port registers no fault type and no header: a fault reaches the caller as a plain
// ERemotableException, and a caller adds WSSecHeaderMdlIsl (EntCyberSoft) where the service
// asks for it.
namespace einvoice {

const soap::ClientDecl &WSDLCyberSoftArsivDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLCyberSoftArsiv();

}  // namespace einvoice
