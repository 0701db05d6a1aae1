#pragma once

#include "soap/SoapSchema.h"

// The client of TurkKEP's e-invoice and e-archive service, port EFaturaEntegrasyon2Soap.
//
// A caller logs in with OturumAc (user name and password), which returns a login token as text,
// and passes that token as the first parameter `token` of every other call but SendMail and the
// two credit-total queries, which take the credentials themselves; the client keeps no login
// state. With the token a caller queries credits and registered users, sends invoices as the
// service's structured Invoice or as UBL text, searches, reads and answers outgoing, draft and
// incoming invoices, fetches their PDF, HTML or UBL, moves them into and out of the archive and
// prepares an e-archive report. Document style, wrapped; the service's spellings stay as they
// are (eAarsivRaporHazirla, TotalTaxExlusiveAmount, WebAdress, SUCCESFULL, ...).
namespace einvoice {

const soap::ClientDecl &WSDLTurkKEPDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLTurkKEP();

}  // namespace einvoice
