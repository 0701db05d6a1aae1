#pragma once

#include "soap/SoapDecl.h"

#include <vector>

namespace einvoice {

// What the TurkBelge e-archive port's messages carry: the Izibiz e-archive content types with
// TurkBelge's session header (with its API key), the e-invoice status and error records, the
// changed contents and status headers, and the new invoice list, mark and e-ledger types, with
// the unit's enumerations and arrays.
std::vector<soap::TypeDecl> TurkBelgeArsivContentTypes();

}  // namespace einvoice
