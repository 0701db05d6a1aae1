#pragma once

#include "soap/SoapSchema.h"

// The client of UyumSoft's integration service, port IIntegration: e-invoice users and their
// aliases, XSLT views, validation, the inbox and the outbox (invoices as UBL objects, lists,
// raw data, views, PDFs and statuses), answers to received invoices, drafts, sending, cloning
// and the e-archive's cancellation and archive marks.
//
// Invoices travel as the UBL model (ubl/UblModel.h). A received invoice is a `UyumInv`: an
// InvoiceType that also keeps, in `OzgunXML`, the XML text of the element it was read from.
// OzgunXML is never sent: an invoice goes out as its UBL elements only.
//
// No header is registered; a caller attaches the WS-Security and WS-Addressing headers of
// EntUyumSoft to a call where the service asks for them.
namespace einvoice {

const soap::ClientDecl &WSDLUyumSoftDecl();
const soap::SoapClient &WSDLUyumSoft();

}  // namespace einvoice
