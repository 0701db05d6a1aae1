#pragma once

#include "soap/SoapDecl.h"

#include <vector>

// The document/literal wrappers of the i2i family's operations, shared by the Izibiz, TurkBelge
// and EDM clients. Each is the pair X2 / X under the element's name X (soap::Pair, literal).
namespace einvoice {

// The external text of an array member whose items carry the element name `name`.
QString I2iItemName(const char *name);

// An e-invoice request "<operation>Request": a REQUEST, so it carries the session header.
std::vector<soap::TypeDecl> I2iRequestPair(const QString &ns, const QString &operation, std::vector<soap::MemberDecl> members = {});
// An e-invoice response "<operation>Response" with its members.
std::vector<soap::TypeDecl> I2iResponsePair(const QString &ns, const QString &operation, std::vector<soap::MemberDecl> members);

// An e-archive request named `element`, which opens with the session header.
std::vector<soap::TypeDecl> I2iArchiveRequestPair(const QString &element, std::vector<soap::MemberDecl> members);
// An e-archive response named `element`, which closes with its outcome (REQUEST_RETURN, ERROR_TYPE).
std::vector<soap::TypeDecl> I2iArchiveResponsePair(const QString &element, std::vector<soap::MemberDecl> members = {});

}  // namespace einvoice
