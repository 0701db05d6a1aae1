#pragma once

#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <QString>

#include <memory>

// The UyumSoft client's port and its types, and messages as text with the namespaces named
// shortly: {inv} {cbc} {cac} {ext} {udt} {ds} {tmp} {xsi} in an expected text stand for the
// invoice, basic, aggregate, extension, data type, XML Signature, service and XML Schema instance
// namespaces.
const soap::PortInfo &integration();
std::unique_ptr<soap::SoapObject> create(const QString &type);

QString withNamespaces(QString text);

// An object written as the element of its type's registered name, declaring its own namespaces.
QString xmlOf(const soap::SoapObject &object);
// The content of a request's Body.
QString requestBody(const QString &operation, std::vector<soap::SoapValue> args);
// A reply's result, read from the operation's response element around `result`.
soap::SoapValue readResult(const QString &operation, const QString &result);
