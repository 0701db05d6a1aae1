#pragma once

#include "soap/SoapDecl.h"

#include <vector>

// The UBL 2.1 invoice model in the Turkish customisation: the declarations of its types, in
// the order a client unit registers them. Every type is a plain data holder; every element
// of every type is optional with a presence flag, and a repeated element is an array member
// written without a wrapper, except the invoice's UBLExtensions.
//
//   core component and unqualified data types  the text of a basic element with its attributes
//   basic components                           one memberless type per basic element, and the
//                                              element classes of the basic elements in use
//   extension and XML Signature types          the signature an invoice carries in an extension
//   aggregate components                       the aggregate types, and the element classes of
//                                              the aggregate elements the invoice refers to
//   InvoiceType                                the invoice document
//
// The model refers to `ArrayOfString` (X509DataType's subject names), which the declaring unit
// provides in its own namespace.
namespace einvoice::ubl {

std::vector<soap::TypeDecl> invoiceModelTypes();

}  // namespace einvoice::ubl
