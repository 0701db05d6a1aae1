#pragma once

#include "soap/SoapSchema.h"

// The client of CyberSoft's e-invoice connector, port ConnectorService: send documents, send
// them again, ask for outgoing and incoming status in all its versions, list, download and
// acknowledge incoming documents, download outgoing ones, archive invoices, read the registered
// e-invoice users and the remaining credit, preview documents and record the ERP system.
//
// Document style without literal parameters: each operation's one parameter `parametreler` is
// written as an element of that name inside the operation's element, unless its type is a
// holder class, whose members go straight into the operation's element (the status queries,
// belgeGonderExt, gelenBelgeleriAlExt, belgelerAlindi, efaturaKullanicisi). Replies of the
// holder responses are read from the response element, the others from its `return`. Faults
// arrive as Exception (ERemotableException::fault() holds its `message_`). The port registers
// no header: a caller adds WSSecHeaderMdlIsl (EntCyberSoft) where the service asks for it.
namespace einvoice {

const soap::ClientDecl &WSDLCyberSoftDecl();
// The registered client (the e-invoice clients register in link order on first use).
const soap::SoapClient &WSDLCyberSoft();

}  // namespace einvoice
