#pragma once

#include "soap/SoapSchema.h"

// The client of Izibiz's e-invoice service, port EFaturaOIBPort: log in for a session, load and
// send invoices, fetch and mark invoices and envelopes, read and check the registered e-invoice
// users, query invoice status, prepare and send invoice responses, and fetch an application
// response. Its tables are the i2i schema family's; the family's other clients copy them with
// their differences (soap::DeclaredType, soap::CopyOf).
//
// The session travels in the body: Login answers a SESSION_ID, which every later request carries
// in its REQUEST_HEADER. Errors arrive as the fault RequestFault (ERemotableException::fault()).
namespace einvoice {

const soap::ClientDecl &WSDLIzibizDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLIzibiz();

}  // namespace einvoice
