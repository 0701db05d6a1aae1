#pragma once

#include "soap/SoapSchema.h"

// The client of KocSistem's e-invoice connector, port ConnectorSoap, in the tax authority's
// e-invoice namespace: send a document, ask for application responses and document status,
// fetch incoming documents (the next one or one by its UUID) and confirm their receipt, answer
// an incoming invoice with an acceptance status, list the registered users, query taxpayers by
// tax numbers and call the test operation.
//
// Document style, wrapped. Every call carries the user name and password in the UserCredentials
// header, which the caller adds once to its THTTPRIO:
//
//   auto credentials = std::make_unique<soap::SoapObjectHeader>(WSDLKocSistem().create("UserCredentials"));
//   credentials->object().setText("UserName", user);
//   credentials->object().setText("Password", password);
//   rio.addHeader(std::move(credentials));
//
// The tax authority's document types are those of the integration service (WSDLEntegrasyon),
// registered again in this unit.
namespace einvoice {

const soap::ClientDecl &WSDLKocSistemDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLKocSistem();

}  // namespace einvoice
