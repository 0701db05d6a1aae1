#pragma once

#include "soap/SoapDecl.h"

#include <initializer_list>
#include <vector>

// eDoksis's own invoice model, which its e-invoice service carries instead of UBL: the invoice
// header with its totals and its three role forms (an outgoing invoice as sent, an outgoing and an
// incoming invoice as listed), lines with sub-lines, taxes and withholdings, allowances and
// charges, exchange rates, periods, payment terms and means, attached documents, key-value
// extensions, the UBL-TR 1.2 additions (shipments, dispatch notes, parties), parties and
// addresses, and the signer's certificate. Every type lives in eDoksis's invoice namespace under
// its own name; so do the service's messages, which are declared the same way.
namespace einvoice::edoksis {

// A message type as one row: its name, the type it extends (or none) and its own elements in
// wire order, in the notation of soap::Members ("Tutar decimal!, Oran decimal?, Not_ string").
// The base's elements come first on the wire. The password of the credentials is a secret.
struct TypeRow {
    const char *name;
    const char *base;
    const char *elements;
};

std::vector<soap::TypeDecl> messageTypes(std::initializer_list<TypeRow> rows);

// Array types from their names "ArrayOf" + item type; "ArrayOfString" holds texts.
std::vector<soap::TypeDecl> arrayTypes(const char *names);

// The invoice model's array types, and its 31 types.
std::vector<soap::TypeDecl> invoiceModelArrays();
std::vector<soap::TypeDecl> invoiceModel();

}  // namespace einvoice::edoksis
