#pragma once

#include "soap/SoapSchema.h"

// A client declared only for the runtime's tests: one port per wire style and per SOAP-action
// rule, and types that exercise every member kind and option.
namespace fixture {

inline const QString DocNs = QStringLiteral("urn:fixture:doc");
inline const QString ANs = QStringLiteral("urn:fixture:a");
inline const QString BNs = QStringLiteral("urn:fixture:b");
inline const QString LitNs = QStringLiteral("urn:fixture:lit");
inline const QString RpcNs = QStringLiteral("urn:fixture:rpc");
inline const QString MimeNs = QStringLiteral("http://www.w3.org/2005/05/xmlmime");
inline const QString SharedGuid = QStringLiteral("{0B7F0C9E-5C1A-4E0B-9F0D-2C8E6A1B3D01}");

const soap::ClientDecl &declaration();
const soap::SoapClient &client();
// A second client that registers the same XML names with other shapes, and a port with the
// same identity as the first client's document port.
const soap::SoapClient &twin();

}  // namespace fixture
