#pragma once

#include "soap/SoapHeader.h"
#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <ostream>
#include <vector>

// Messages are shown as text when a comparison fails.
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '\n' << bytes.toStdString() << '\n';
}

// The envelope the writer produces around a body (and an optional header block).
QByteArray requestEnvelope(const QString &body, const QString &header = {}, const QString &encoding = QStringLiteral("utf-8"),
                           bool encoded = false);
// A reply envelope as a service would send it (its own prefixes, declarations on the root).
QByteArray replyEnvelope(const QString &body, const QString &header = {});
QByteArray faultEnvelope(const QString &code, const QString &text, const QString &detail = {});

// A canonical text of a value or an object: every member that is not unset, in member order,
// nested objects and items included; used to compare what was written with what was read.
QString describe(const soap::SoapValue &value);
QString describe(const soap::SoapObject &object);

// An object written alone, as the element of its type's registered name declaring its own
// namespaces, in the port's wire style.
QString elementXml(const soap::SoapObject &object, const soap::PortInfo &port);

QByteArray writeRequest(const soap::PortInfo &port, const QString &operation, const std::vector<soap::SoapValue> &args,
                        const std::vector<std::unique_ptr<soap::TSOAPHeader>> &headers = {}, unsigned soapOptions = 0);
soap::SoapValue readReply(const soap::PortInfo &port, const QString &operation, const QByteArray &reply);
