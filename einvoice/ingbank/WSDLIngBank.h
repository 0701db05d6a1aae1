#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client of ING Bank's e-invoice service, port ClientEInvoiceServicesPort: send a list of
// invoices, list invoices (with the last date and the number pending), send an application
// response, query statuses in bulk, fetch an invoice's view or its UBL document, store a UBL
// document and read the user list.
//
// Document/literal: each operation's one `parameter` is the service's global element of its type
// (a list too: getInvoiceStatusRequest holds InvoiceStatusRequest items, sendInvoiceListRequest
// holds Invoice items), and the reply's body element is the answer. The invoice model is the
// bank's own (InvoiceType, written "Invoice", with its parties, totals and lines), every element
// in the bank's namespace, which a reply must use exactly: elements of another namespace are not
// read. A fault whose detail is ProcessingFault is raised with it (Code, Message).
namespace einvoice {

namespace ns {
// The bank's e-invoice namespace, kept as the bank writes it, with a single slash after the
// scheme (the host is a placeholder until the bank's service description is at hand).
inline const QString IngBankEInvoice = QStringLiteral("http:/ingbank.example.com/eInvoice/");
}  // namespace ns

const soap::ClientDecl &WSDLIngBankDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLIngBank();

}  // namespace einvoice
