#pragma once

#include "soap/SoapSchema.h"

// The client of Izibiz's e-archive service, port EFaturaArchivePort: write, read and copy
// archived invoices, archive generic documents (ledger files) and read them back, list and read
// e-archive reports, query e-archive invoice status and page through the archive, cancel
// e-archive invoices and e-ledger submissions, and fetch archive documents by period or status.
//
// The port has no login: every request names a session of the e-invoice service's Login in its
// REQUEST_HEADER. A response reports its outcome in REQUEST_RETURN and ERROR_TYPE; errors may
// also arrive as the fault RequestFault, which holds the error record as RequestFaultResponse.
namespace einvoice {

const soap::ClientDecl &WSDLIziBizArsivDecl();
const soap::SoapClient &WSDLIziBizArsiv();

}  // namespace einvoice
