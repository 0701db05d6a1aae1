#pragma once

#include "soap/SoapSchema.h"

#include <QString>

// The client of Link's e-invoice service, port LinkEntServSoap: a document handed over as
// base64 text or as an XML fragment, in the service's own format or as UBL, by the normal or
// the direct route, and the processing result of a document by its UUID.
namespace einvoice {

// Link's e-invoice namespace: a placeholder until the integrator's service description is at hand.
inline const QString LinkEInvoiceNs = QStringLiteral("http://link.example.com/");

const soap::ClientDecl &WSDLLinkEntDecl();
const soap::SoapClient &WSDLLinkEnt();

}  // namespace einvoice
