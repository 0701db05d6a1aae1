#pragma once

#include "soap/SoapDecl.h"

#include <vector>

namespace einvoice {

// What the e-archive port's messages carry: the session header, the status and error records,
// the archive contents (lists of contents, generic documents, invoice and PDF properties,
// cancellations, reports, status headers), the binary and signature types, and the unit's simple
// types, enumerations and arrays. The types the e-invoice client has alike are copied from it.
std::vector<soap::TypeDecl> IziBizArsivContentTypes();

}  // namespace einvoice
