#pragma once

#include "LocalSoapServer.h"
#include "SoapTestHelpers.h"

#include "soap/SoapErrors.h"
#include "soap/THTTPRIO.h"
#include "soap/XmlTree.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Building blocks of the local i2i services that the end-to-end tests call on 127.0.0.1 (the
// tests of the other e-invoice services use them too).
namespace i2i {

inline LocalSoapServer::Response answer(const QString &body)
{
    return {200, replyEnvelope(body), "text/xml; charset=utf-8", false};
}

// A SOAP fault sent with HTTP 500, as the services send their faults.
inline LocalSoapServer::Response fault(const QString &code, const QString &text, const QString &detail = {})
{
    return {500, faultEnvelope(code, text, detail), "text/xml; charset=utf-8", false};
}

inline QString requestFault(const QString &ns, const QString &record)
{
    return QStringLiteral("<i2i:RequestFault xmlns:i2i=\"%1\">%2</i2i:RequestFault>").arg(ns, record);
}

// The request element of a call: the first child of the envelope's body.
inline const soap::XmlNode &requestOf(const soap::XmlNode &envelope)
{
    return *envelope.child(QStringLiteral("Body"))->firstElementChild();
}

// The text of an element below the request's body element, by the names on the way.
inline QString requestField(const soap::XmlNode &request, const QStringList &path)
{
    const soap::XmlNode *node = &request;
    for (const QString &name : path)
        if (!(node = node->child(name)))
            return {};
    return node->textContent();
}

// Records what the observers of a port see.
inline void observe(soap::THTTPRIO &rio, QList<QByteArray> &seen)
{
    rio.onBeforeExecute = [&seen](const QString &, const QByteArray &message) { seen << message; };
    rio.onAfterExecute = [&seen](const QString &, const QByteArray &message) { seen << message; };
}

// No observed message holds any of the secrets (as the caller gave them or XML-escaped).
inline void expectNoSecrets(const QList<QByteArray> &seen, const QStringList &secrets)
{
    for (const QByteArray &message : seen)
        for (const QString &secret : secrets)
            for (const QString &form : {secret, soap::escapeXmlText(secret)})
                EXPECT_FALSE(message.contains(form.toUtf8())) << message.toStdString();
}

// Calls an operation of a port on a local service that answers with a fault, and returns the
// fault raised; a call that succeeds or fails otherwise is a test failure.
inline std::optional<soap::ERemotableException> faultOfCall(const LocalSoapServer::Handler &service, const soap::PortInfo &port,
                                                            const char *operation, std::unique_ptr<soap::SoapObject> request)
{
    LocalSoapServer server;
    server.setHandler(service);
    soap::THTTPRIO rio(port);
    rio.setURL(server.url());
    try {
        rio.invoke(QLatin1String(operation), soap::soapArgs(std::move(request)));
        ADD_FAILURE() << "the fault was reported as success";
    } catch (const soap::ERemotableException &e) {
        return e;
    } catch (const soap::SoapError &e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    return std::nullopt;
}

}  // namespace i2i
