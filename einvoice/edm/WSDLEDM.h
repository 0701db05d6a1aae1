#pragma once

#include "soap/SoapSchema.h"

// The client of EDM's e-invoice service, port EFaturaEDMPort: log in, out and check a session;
// load, send, fetch, mark, cancel and e-mail invoices; query invoice and envelope status; read
// and check the registered e-invoice users; prepare and send invoice responses, fetch an
// application response; fetch and mark envelopes.
//
// The service speaks the i2i schema family in the .NET default namespace: the unit copies the
// Izibiz tables it shares into that namespace, and its own types differ mostly in that nearly
// every element is optional. The session travels in the body (REQUEST_HEADER); errors arrive as
// the fault RequestFault.
namespace einvoice {

const soap::ClientDecl &WSDLEDMDecl();
const soap::SoapClient &WSDLEDM();

}  // namespace einvoice
