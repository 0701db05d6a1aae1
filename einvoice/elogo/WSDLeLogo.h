#pragma once

#include "soap/SoapSchema.h"

// The client of eLogo's post-box service, port IPostBoxService: read the service's versions and
// diagnosis and test the connection; open and close a session; send envelopes, invoices,
// application responses and e-archive documents; receive documents and confirm them; read
// statuses, lists, users, approval flows, the e-archive XSLT and PDF data; reconcile e-archive
// invoices; and use the generic document interface, whose requests pass their options as lists
// of texts and whose responses begin with a common result record.
//
// Document/literal: each operation sends one request element named after the operation and reads
// one response element named after it with "Response". The session that Login returns travels in
// the body (sessionID). Every action is given in one list.
namespace einvoice {

const soap::ClientDecl &WSDLeLogoDecl();
const soap::SoapClient &WSDLeLogo();

}  // namespace einvoice
