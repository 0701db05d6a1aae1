#pragma once

#include "soap/SoapSchema.h"

// The client of eDoksis's e-invoice service, port FaturaServiceSoap: send an envelope of outgoing
// invoices and answers; answer one incoming invoice; list incoming and outgoing invoices and
// application responses; acknowledge a received invoice or application response; query an
// envelope; view an invoice or fetch its PDF; approve an envelope's invoices; report a missing
// reference; read the registered e-invoice users; record an address-book entry.
//
// Document style, wrapped: each operation's element holds one parameter Girdi, whose first
// element Kimlik carries the credentials; every answer holds <operation>Result, which begins with
// Sonuc and Mesaj. The invoices travel in eDoksis's own model (EdokSisModel.h). The unit also
// registers the ports FaturaServiceHttpGet and FaturaServiceHttpPost, which have no operations.
namespace einvoice {

const soap::ClientDecl &WSDLEdokSis1Decl();
const soap::SoapClient &WSDLEdokSis1();

}  // namespace einvoice
