#pragma once

#include "soap/SoapDecl.h"

#include <vector>

// The data contracts of eLogo's post-box service: the document and element containers that carry
// files, the login record, the common result record of the generic document interface, document
// statuses, the tax authority's user records with their labels, mail-delivery results, the
// e-archive reconciliation entry, the service's version record and its diagnosis tree; with their
// enumerations and array types.
namespace einvoice::elogo {

// The elements of an eLogo message type or data contract, in the notation of soap::Members (names
// and types in wire order). Every element is optional; texts, bytes, objects and arrays are
// nillable as well, a value (int, long, boolean, dateTime, an enumeration) only where marked "?".
// The session and the password are secrets.
std::vector<soap::MemberDecl> elements(const char *notation);

// Each data contract as two types under one XML name: the type with the elements ("DocumentType2"),
// registered first so that a lookup by the name finds it, then its derived type without elements
// ("DocumentType"). Then the array types and the enumerations.
std::vector<soap::TypeDecl> dataContracts();

}  // namespace einvoice::elogo
