#pragma once

#include "SoapTestHelpers.h"

#include "soap/SoapObject.h"
#include "soap/SoapSchema.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The golden tables of the i2i family's ports: requests written byte for byte, replies read by
// the declared types. Every element below the body's is unqualified, so a message is its body
// element in the port's namespace around plain content.
namespace i2i {

inline const QString SessionHeader = QStringLiteral("<REQUEST_HEADER><SESSION_ID>S-1</SESSION_ID></REQUEST_HEADER>");

// A request of the client whose header carries the session "S-1".
inline std::unique_ptr<soap::SoapObject> sessionRequest(const soap::SoapClient &client, const char *type)
{
    auto request = client.create(QLatin1String(type));
    request->create("REQUEST_HEADER").setText("SESSION_ID", "S-1");
    return request;
}

// The body element as the writer puts it, and as a service answers.
inline QString written(const QString &ns, const QString &name, const QString &content)
{
    return QStringLiteral("<NS1:%1 xmlns:NS1=\"%3\">%2</NS1:%1>").arg(name, content, ns);
}

inline QString answered(const QString &ns, const QString &name, const QString &content)
{
    return QStringLiteral("<i2i:%1 xmlns:i2i=\"%3\">%2</i2i:%1>").arg(name, content, ns);
}

// One port of the family as its golden tables use it: requests carry the session "S-1", and
// messages stand in the port's namespace unless another is named.
struct GoldenPort {
    const soap::SoapClient &(*client)();
    const char *name;

    const soap::PortInfo &port() const { return client().port(QLatin1String(name)); }
    std::unique_ptr<soap::SoapObject> sessionRequest(const char *type) const { return i2i::sessionRequest(client(), type); }
    QString element(const QString &name, const QString &content, const QString &ns = {}) const
    {
        return written(ns.isEmpty() ? port().ns : ns, name, content);
    }
    QString reply(const QString &name, const QString &content, const QString &ns = {}) const
    {
        return answered(ns.isEmpty() ? port().ns : ns, name, content);
    }
};

struct RequestCase {
    const char *fault;
    const char *operation;
    std::function<std::unique_ptr<soap::SoapObject>()> request;
    QString body;
};

struct ReplyCase {
    const char *fault;
    const char *operation;
    QString body;
    QString expected;  // describe() of the result
};

inline void expectWritten(const soap::PortInfo &port, const std::vector<RequestCase> &cases)
{
    for (const RequestCase &c : cases)
        EXPECT_EQ(writeRequest(port, c.operation, soap::soapArgs(c.request())), requestEnvelope(c.body, {}, port.encoding))
            << c.fault << " (" << c.operation << ")";
}

inline void expectRead(const soap::PortInfo &port, const std::vector<ReplyCase> &cases)
{
    for (const ReplyCase &c : cases)
        EXPECT_EQ(describe(readReply(port, c.operation, replyEnvelope(c.body))), c.expected) << c.fault << " (" << c.operation << ")";
}

}  // namespace i2i
