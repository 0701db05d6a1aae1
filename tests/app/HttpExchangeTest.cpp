#include "webedition/HttpExchange.h"

#include "webedition/HttpAnswerReader.h"

#include "HttpWire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A server on 127.0.0.1 that answers each complete request with a scripted raw answer,
// written in pieces when asked, and counts its connections.
class ScriptedServer : public QTcpServer {
public:
    struct Answer {
        QList<QByteArray> pieces;  // written one after the other, a few milliseconds apart
        bool closeAfter = false;
        bool silent = false;       // never answers
    };
    std::function<Answer(int request)> script;
    int connections = 0;
    int requests = 0;
    QList<QByteArray> bodies;

    ScriptedServer() { listen(QHostAddress::LocalHost, 0); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(serverPort())); }

protected:
    void incomingConnection(qintptr handle) override
    {
        ++connections;
        auto *s = new QTcpSocket(this);
        s->setSocketDescriptor(handle);
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            const std::optional<HttpRequest> request = takeHttpRequest(*buffer);
            if (!request)
                return;
            bodies << request->body;
            const Answer a = script(++requests);
            if (a.silent)
                return;
            int delay = 0;
            for (const QByteArray &piece : a.pieces)
                QTimer::singleShot(delay += 5, s, [s, piece] { s->write(piece); });
            if (a.closeAfter)
                QTimer::singleShot(delay + 5, s, [s] { s->disconnectFromHost(); });
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
};

HttpAnswer post(ScriptedServer &server, const QString &body = QStringLiteral("{\"a\":1}"), int timeoutMs = 3000)
{
    return httpPost(server.url(), {{"Accept", "application/json"}}, body, timeoutMs);
}

ScriptedServer::Answer whole(const QByteArray &raw, bool closeAfter = false)
{
    return {{raw}, closeAfter, false};
}

} // namespace

TEST(HttpExchange, AnswersOfEveryFramingAreReadWhole)
{
    const struct {
        const char *fault;
        ScriptedServer::Answer answer;
        int status;
        const char *body;
    } cases[] = {
        {"content length", whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]"), 200, "[]"},
        {"chunked", whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\n[{}\r\n1\r\n]\r\n0\r\n\r\n"), 200,
         "[{}]"},
        {"until close", whole("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n\r\nyok", true), 404, "yok"},
        {"interim answer first", whole("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nx"),
         201, "x"},
        {"trickled in pieces",
         {{"HTTP/1.1 500 Internal", " Server Error\r\nContent-Len", "gth: 5\r\n\r\nab", "cde"}, false, false}, 500,
         "abcde"},
        {"Turkish body", whole("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n\xc5\x9f\xc3\xbc\xc4\xb1"), 200, "şüı"},
    };
    for (const auto &c : cases) {
        ScriptedServer server;
        server.script = [&](int) { return c.answer; };
        const HttpAnswer a = post(server);
        EXPECT_TRUE(a.complete) << c.fault << ": " << a.error.toStdString();
        EXPECT_EQ(a.status, c.status) << c.fault;
        EXPECT_EQ(QString::fromUtf8(a.body), QString::fromUtf8(c.body)) << c.fault;
    }
}

TEST(HttpExchange, TheRequestIsSentAsUtf8AndTheConnectionIsReused)
{
    ScriptedServer server;
    server.script = [](int) { return whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]"); };
    const QString body = QStringLiteral("{\"Password\":\"şifre\\\"\"}");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(post(server, body).complete);
    EXPECT_EQ(server.connections, 1) << "one connection for the three";
    EXPECT_EQ(server.bodies.value(0), body.toUtf8());

    server.script = [](int) { return whole("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n[]"); };
    for (int i = 0; i < 3; ++i)
        post(server);
    EXPECT_EQ(server.connections, 3) << "an HTTP/1.0 answer closes its connection: the first of these three went "
                                        "on the kept connection, the next two on new ones";
}

TEST(HttpExchange, AKeptConnectionTheServerClosedIsReplacedOnce)
{
    ScriptedServer server;
    server.script = [](int) { return whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]"); };
    EXPECT_TRUE(post(server).complete);
    for (QTcpSocket *s : server.findChildren<QTcpSocket *>())
        s->disconnectFromHost();
    QCoreApplication::processEvents();
    EXPECT_TRUE(post(server).complete) << "sent again on a new connection";
    EXPECT_EQ(server.connections, 2);
}

TEST(HttpExchange, NoAnswerIsAFailureThatSaysWhy)
{
    ScriptedServer server;
    server.script = [](int) { return ScriptedServer::Answer{{}, false, true}; };
    HttpAnswer a = post(server, QStringLiteral("{}"), 200);
    EXPECT_FALSE(a.complete);
    EXPECT_TRUE(a.timedOut);
    EXPECT_EQ(a.status, 0);

    server.script = [](int) { return whole("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nkısa", true); };
    a = post(server);
    EXPECT_FALSE(a.complete) << "a body cut short";
    EXPECT_FALSE(a.timedOut);
    EXPECT_EQ(a.status, 200);
    EXPECT_FALSE(a.error.isEmpty());

    server.script = [](int) { return whole("SSH-2.0-OpenSSH\r\n\r\n", true); };
    a = post(server);
    EXPECT_FALSE(a.complete) << "not an HTTP answer";

    a = httpPost(QUrl(QStringLiteral("http://127.0.0.1:1/")), {}, u"{}", 2000);
    EXPECT_FALSE(a.complete);
    EXPECT_FALSE(a.error.isEmpty()) << "connection refused";
}

TEST(HttpExchange, AMisframedAnswerIsRefusedAtOnceNamingTheAddress)
{
    const char *chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char *fault;
        QByteArray raw;
    } cases[] = {
        {"negative chunk size", QByteArray(chunked) + "-10\r\n" + QByteArray(64, 'x') + "\r\n0\r\n\r\n"},
        {"chunk size beyond any memory", QByteArray(chunked) + "7fffffffffffffff\r\nabc\r\n0\r\n\r\n"},
        {"chunk size overflowing", QByteArray(chunked) + "1ffffffffffffffff0\r\nabc\r\n"},
        {"chunk size not hex", QByteArray(chunked) + "zz\r\nabc\r\n0\r\n\r\n"},
        {"empty chunk size", QByteArray(chunked) + "\r\nabc\r\n0\r\n\r\n"},
        {"chunk data longer than its size", QByteArray(chunked) + "2\r\nabc\r\n0\r\n\r\n"},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\nabc"},
        {"two different lengths", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd"},
        {"status not a number", "HTTP/1.1 2x0 OK\r\nContent-Length: 2\r\n\r\n[]"},
        {"head that never ends", "HTTP/1.1 200 OK\r\nX: " + QByteArray(HttpAnswerReader::kLongestHead + 10, 'h')},
    };
    for (const auto &c : cases) {
        ScriptedServer server;
        server.script = [&](int) { return whole(c.raw); };
        QElapsedTimer timer;
        timer.start();
        const HttpAnswer a = post(server, QStringLiteral("{}"), 3000);
        EXPECT_LT(timer.elapsed(), 1500) << c.fault << ": refused without waiting for the time-out";
        EXPECT_FALSE(a.complete) << c.fault;
        EXPECT_TRUE(a.misframed) << c.fault << ": " << a.error.toStdString();
        EXPECT_TRUE(a.error.contains(server.url().toDisplayString())) << c.fault << ": " << a.error.toStdString();
        EXPECT_LT(a.body.size(), 1024) << c.fault;
    }
}

TEST(HttpExchange, ATimeOutFiresWhateverArrivedBefore)
{
    // Chunks whose data is still on its way: the reader waits in the event loop, so the
    // time-out ends the exchange.
    ScriptedServer server;
    server.script = [](int) {
        return whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + QByteArray(70000, 'x'));
    };
    QElapsedTimer timer;
    timer.start();
    const HttpAnswer a = post(server, QStringLiteral("{}"), 300);
    EXPECT_TRUE(a.timedOut);
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(HttpExchange, BytesBeyondTheAnswerCloseTheConnection)
{
    // What follows a complete answer would otherwise be read as the next request's answer.
    ScriptedServer server;
    server.script = [](int request) {
        return request == 1 ? whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfake")
                            : whole("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nreal");
    };
    EXPECT_EQ(post(server).body, QByteArray("[]"));
    EXPECT_EQ(post(server).body, QByteArray("real"));
    EXPECT_EQ(server.connections, 2);
}
