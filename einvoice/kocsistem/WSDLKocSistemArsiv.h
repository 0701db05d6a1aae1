#pragma once

#include "EInvoiceNamespaces.h"

#include "soap/SoapSchema.h"

// The client of KocSistem's e-archive processing service, a WCF service with the port IProcess:
// send an e-archive invoice as a UBL-TR 1.2 file with its delivery details, fetch a document or
// its HTML view (one or several), ask a document's status and whether it can still be cancelled,
// cancel it, check and send the invoice mail, count a customer's invoices and mails per month,
// and list the e-archive reports, their details and the report information from the tax
// authority.
//
// Document style, wrapped. Every operation takes one nillable `requestInfo` record, which
// carries the service user and password (WcfUserName, WcfUserPassword), and returns the result
// record Result (Status, Date, Description, log ids, exception detail), optional and nillable:
// a nil answer reads as no result. The service's own spellings stay on the wire (InoviceId,
// MailReciverName, MailRecivereMailAddress, XstlCode, GetCustomerInvoceCounterInfo).
namespace einvoice {

namespace ns {
// The data-contract namespaces of the service's contracts, of the online-processing contract of
// SendDocument_Ubl21Tr12 and of its enumerations.
inline const QString KocSistemContract = WcfDataContract(QStringLiteral("KS_eArchive.ProcessingServiceLibrary.Contract"));
inline const QString KocSistemOnline =
    WcfDataContract(QStringLiteral("KS_eArchive.ProcessingServiceLibrary.Contract.SendDocumentInfoUbl21TR12.OnlineProcessing"));
inline const QString KocSistemEnum = WcfDataContract(QStringLiteral("KS_eArchive.Data.DataDB.Enum"));
}  // namespace ns

const soap::ClientDecl &WSDLKocSistemArsivDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLKocSistemArsiv();

}  // namespace einvoice
