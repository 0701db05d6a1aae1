#pragma once

#include "ServiceNamespaces.h"

#include "soap/SoapDecl.h"

#include <QStringList>

#include <vector>

// What the two tour-operator units declare alike: the namespace, the authentication header,
// operations that return the service's XML documents, and the plain-HTTP ports.
namespace services::odeon {

// Both services use the ASP.NET default namespace; the header and result types live there too.
inline const QString OdeonNs = ns::DotNetDefault;

// The header pair AuthHeader2 / AuthHeader with the optional "username" and "password".
// Each unit declares its own copy.
std::vector<soap::TypeDecl> authHeaderPair();
// The header registration of a SOAP port: element "AuthHeader", not required, both ways.
soap::HeaderDecl authHeader();

// An operation whose result is the service's XML document, as one fragment under "<op>Result".
soap::OperationDecl xmlOperation(const char *name, std::vector<soap::ParamDecl> params = {});
// The raw-XML type registered once under the result element of each of these operations.
std::vector<soap::TypeDecl> xmlResultNames(const std::vector<soap::OperationDecl> &operations);

// A plain-HTTP port (GET or POST) describing the service's SOAP operations: every argument a
// string, every result untyped but those named, which are the alias boolean_. It is registered
// with an empty SOAP action and no style, and is not meant to be called through SOAP.
soap::PortDecl httpPort(const QString &name, const QString &guid, const std::vector<soap::OperationDecl> &operations,
                        const QStringList &booleanResults = {});

}  // namespace services::odeon
