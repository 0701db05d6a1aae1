/*
 * Exercises httpPost against a small local server that answers with raw, scripted bytes, so that
 * framing, connection reuse, time-outs and certificate checks can be tested down to the byte.
 * Client and server share the test's thread, so the server can answer only while httpPost runs the
 * event loop. Each test sets a script, posts, and then compares the returned answer with the
 * server's counters of connections and requests. Connections are kept between posts to the same
 * server, which is why several tests count connections rather than look only at the answers.
 */
#include "webedition/HttpExchange.h"

#include "webedition/HttpAnswerReader.h"

#include "HttpWire.h"
#include "TestTls.h"

#include <QCoreApplication>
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
    // Built by position in the tests, so the order of the fields matters. An answer without pieces
    // but with closeAfter hangs up without a word, whereas a silent one leaves the connection
    // open.
    struct Answer {
        QList<QByteArray> pieces;  // written one after the other, a few milliseconds apart
        bool closeAfter = false;
        bool silent = false;       // never answers
    };
    // Receives the number of the request, counted from 1 over all connections. It has to be set
    // before the first post, since calling an empty std::function throws, and it may be replaced
    // between posts.
    std::function<Answer(int request)> script;
    int connections = 0;
    // Counts complete requests only and isn't reset when the script changes, so a request that the
    // client sends again gets the next number.
    int requests = 0;
    QList<QByteArray> bodies;

    // Port 0 lets the system pick a free port, so url() has to be asked for after construction.
    explicit ScriptedServer(std::optional<QSslConfiguration> tls = {}) : m_tls(std::move(tls))
    {
        listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/api/").arg(m_tls ? "https" : "http").arg(serverPort()));
    }

protected:
    // Takes over the raw socket handle instead of letting QTcpServer queue a plain socket, so that
    // the same path serves both plain and TLS connections.
    void incomingConnection(qintptr handle) override
    {
        ++connections;
        QTcpSocket *s = acceptLocalConnection(handle, m_tls, this);
        // Held by the handler's copy of the pointer, so the collected bytes last as long as the
        // connection and each connection has its own.
        auto buffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            buffer->append(s->readAll());
            // A request may arrive in several reads; until it is complete the bytes wait in the
            // buffer for the next one.
            const std::optional<HttpRequest> request = takeHttpRequest(*buffer);
            if (!request)
                return;
            // Recorded before the script decides, so a request that is never answered is counted
            // and kept too.
            bodies << request->body;
            const Answer a = script(++requests);
            if (a.silent)
                return;
            // The delay adds up so that the pieces leave in order: two pieces go out after 5 and
            // 10 ms, and the close follows at 15 ms. With the socket as context object, a timer is
            // dropped if the socket is deleted first.
            int delay = 0;
            for (const QByteArray &piece : a.pieces)
                QTimer::singleShot(delay += 5, s, [s, piece] { s->write(piece); });
            if (a.closeAfter)
                QTimer::singleShot(delay + 5, s, [s] { s->disconnectFromHost(); });
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

private:
    std::optional<QSslConfiguration> m_tls;
};

HttpAnswer post(ScriptedServer &server, const QString &body = QStringLiteral("{\"a\":1}"), int timeoutMs = 3000)
{
    return httpPost(server.url(), {{"Accept", "application/json"}}, body.toUtf8(), timeoutMs);
}

// Sends the whole answer in one write; the connection stays open unless closeAfter is set.
ScriptedServer::Answer whole(const QByteArray &raw, bool closeAfter = false)
{
    return {{raw}, closeAfter, false};
}

} // namespace

TEST(HttpExchange, AnswersOfEveryFramingAreReadWhole)
{
    // Each row frames its body differently. In the chunked one, a chunk of 3 bytes and one of 1
    // byte join to "[{}]". The answer without a length ends only when the server closes, so it
    // needs closeAfter. The Turkish body is 6 bytes long but 3 characters, as the length counts
    // bytes.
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
    // Holds letters outside ASCII and an escaped quote, so a wrong encoding or a second escaping
    // would show in the received bytes.
    const QString body = QStringLiteral("{\"Password\":\"şifre\\\"\"}");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(post(server, body).complete);
    EXPECT_EQ(server.connections, 1) << "one connection for the three";
    EXPECT_EQ(server.bodies.value(0), body.toUtf8());

    // The server doesn't close here, so it is the client that must give up the connection because
    // of the version in the status line.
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
    // Finds the accepted sockets as children of the server, which relies on the parent passed to
    // acceptLocalConnection.
    for (QTcpSocket *s : server.findChildren<QTcpSocket *>())
        s->disconnectFromHost();
    // Lets the event loop handle the disconnect before the next post tries the kept connection.
    QCoreApplication::processEvents();
    EXPECT_TRUE(post(server).complete) << "sent again on a new connection";
    EXPECT_EQ(server.connections, 2);
}

TEST(HttpExchange, ARequestSentAgainOnANewConnectionSaysWhy)
{
    ScriptedServer server;
    // One post uses up two request numbers here: request 2 is dropped on the kept connection and
    // the same post comes back as request 3 on a new one. That gives three requests on two
    // connections.
    server.script = [](int request) {
        // The second request finds the kept connection closed without an answer.
        return request == 2 ? ScriptedServer::Answer{{}, true, false}
                            : whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]");
    };
    HttpAnswer a = post(server);
    EXPECT_TRUE(a.resent.isEmpty());
    a = post(server);
    EXPECT_TRUE(a.complete);
    EXPECT_EQ(server.connections, 2);
    // The note starts with scheme, host and port followed by a space, without the path.
    EXPECT_TRUE(a.resent.startsWith(QStringLiteral("http://127.0.0.1:%1 ").arg(server.serverPort())))
        << a.resent.toStdString();
}

TEST(HttpExchange, NoAnswerIsAFailureThatSaysWhy)
{
    ScriptedServer server;
    server.script = [](int) { return ScriptedServer::Answer{{}, false, true}; };
    HttpAnswer a = post(server, QStringLiteral("{}"), 200);
    EXPECT_FALSE(a.complete);
    EXPECT_TRUE(a.timedOut);
    // A status of 0 means that no status line was received.
    EXPECT_EQ(a.status, 0);

    // The body "kısa" is 5 bytes in UTF-8, half of the 10 announced. The close reveals the gap, so
    // this isn't a time-out, and the status that was already read is kept.
    server.script = [](int) { return whole("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nkısa", true); };
    a = post(server);
    EXPECT_FALSE(a.complete) << "a body cut short";
    EXPECT_FALSE(a.timedOut);
    EXPECT_EQ(a.status, 200);
    EXPECT_FALSE(a.error.isEmpty());

    server.script = [](int) { return whole("SSH-2.0-OpenSSH\r\n\r\n", true); };
    a = post(server);
    EXPECT_FALSE(a.complete) << "not an HTTP answer";

    // Relies on nothing listening on port 1 of the local machine.
    a = httpPost(QUrl(QStringLiteral("http://127.0.0.1:1/")), {}, "{}", 2000);
    EXPECT_FALSE(a.complete);
    EXPECT_FALSE(a.error.isEmpty()) << "connection refused";
}

TEST(HttpExchange, AMisframedAnswerIsRefusedAtOnceNamingTheAddress)
{
    const char *chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Three kinds of bad framing: chunk sizes that are negative, huge, too big for 64 bits, not
    // hex, missing or smaller than their data; lengths that are negative, not numeric or
    // contradictory; and a head that is malformed or goes 10 or more bytes past the reader's limit
    // without ending.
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
        // The server keeps the connection open: only the refusal ends the wait before the time-out.
        ScriptedServer server;
        server.script = [&](int) { return whole(c.raw); };
        // The long time-out of 10 seconds keeps a prompt refusal clearly apart from an exchange
        // that merely ran out of time.
        const HttpAnswer a = post(server, QStringLiteral("{}"), 10000);
        EXPECT_FALSE(a.timedOut) << c.fault << ": refused without waiting for the time-out";
        EXPECT_FALSE(a.complete) << c.fault;
        EXPECT_TRUE(a.misframed) << c.fault << ": " << a.error.toStdString();
        EXPECT_TRUE(a.error.contains(server.url().toDisplayString())) << c.fault << ": " << a.error.toStdString();
        // A refused answer must not hand its filler bytes on as a body, even where the server sent
        // far more than this.
        EXPECT_LT(a.body.size(), 1024) << c.fault;
    }
}

TEST(HttpExchange, ATimeOutFiresWhateverArrivedBefore)
{
    // Chunks whose data is still on its way: the reader waits in the event loop, so the
    // time-out ends the exchange.
    ScriptedServer server;
    // The chunk size is hexadecimal: 100000 announces 1048576 bytes, of which only 70000 are sent.
    // The framing is valid so far, so nothing but the clock can end the wait.
    server.script = [](int) {
        return whole("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\n" + QByteArray(70000, 'x'));
    };
    const HttpAnswer a = post(server, QStringLiteral("{}"), 300);
    EXPECT_TRUE(a.timedOut);
    EXPECT_FALSE(a.complete);
    EXPECT_EQ(a.error, QStringLiteral("Socket operation timed out"));
}

TEST(HttpExchange, BytesBeyondTheAnswerCloseTheConnection)
{
    // What follows a complete answer would otherwise be read as the next request's answer.
    ScriptedServer server;
    // The surplus answer travels in the same write as the first one. If the connection were kept,
    // the second post would get "fake" instead of "real".
    server.script = [](int request) {
        return request == 1 ? whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfake")
                            : whole("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nreal");
    };
    EXPECT_EQ(post(server).body, QByteArray("[]"));
    EXPECT_EQ(post(server).body, QByteArray("real"));
    EXPECT_EQ(server.connections, 2);
}

// Three things are checked separately: who issued the certificate, which address it was issued
// for, and whether the authority file can be read at all.
TEST(HttpExchange, HttpsTrustsOnlyACertificateForTheAddressFromAKnownAuthority)
{
    TestCertificateAuthority trusted;
    TestCertificateAuthority unknown(QStringLiteral("Unknown CA"));
    // The tests connect by number, so it is the IP entry that has to match.
    const TlsIdentity right = trusted.issue({QStringLiteral("IP:127.0.0.1"), QStringLiteral("DNS:localhost")});
    const TlsIdentity stranger = unknown.issue({QStringLiteral("IP:127.0.0.1")});
    // Issued by the trusted authority, so the host name is the only thing that can make it fail.
    const TlsIdentity elsewhere = trusted.issue({QStringLiteral("DNS:baska-sunucu.example")});
    ASSERT_TRUE(trusted.error().isEmpty()) << trusted.error().toStdString();
    ASSERT_TRUE(unknown.error().isEmpty()) << unknown.error().toStdString();
    const QString missingFile = QStringLiteral("/yok/boyle/ca.pem");
    const struct {
        // Names what would have gone wrong if the row fails; for the first row it states the
        // expected behaviour.
        const char *fault;
        TlsIdentity server;
        QString caFile;
        const char *problem;  // null: the exchange completes
    } cases[] = {
        {"the authority's file is trusted", right, trusted.caFile(), nullptr},
        {"an authority nobody trusts accepted", stranger, trusted.caFile(), "sertifikayı veren kuruluş güvenilir değil"},
        {"the system store alone knows no test authority", right, QString(), "sertifikayı veren kuruluş güvenilir değil"},
        {"a certificate for another host accepted", elsewhere, trusted.caFile(), "sertifika bu adres için verilmemiş"},
        {"an unreadable authority file ignored", right, missingFile, "Güvenilen sertifika dosyası okunamadı: /yok/boyle/ca.pem"},
    };
    for (const auto &c : cases) {
        // A new server per row means a new port, so no connection kept from an earlier row can
        // skip the handshake.
        ScriptedServer server(c.server.serverConfiguration());
        server.script = [](int) { return whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]"); };
        const HttpAnswer a = httpPost(server.url(), {}, "{}", 5000, c.caFile);
        if (!c.problem) {
            EXPECT_TRUE(a.complete) << c.fault << ": " << a.error.toStdString();
            EXPECT_EQ(a.body, QByteArray("[]")) << c.fault;
            continue;
        }
        EXPECT_FALSE(a.complete) << c.fault;
        // The connection itself may be accepted, so requests are counted and not connections: the
        // check must fail during the handshake, before the post goes out.
        EXPECT_EQ(server.requests, 0) << c.fault << ": nothing was sent to the server";
        EXPECT_TRUE(a.error.contains(QString::fromUtf8(c.problem))) << c.fault << ": " << a.error.toStdString();
        // The text about an unreadable file names the file, so it isn't held to begin with the
        // address.
        if (c.caFile != missingFile) {
            EXPECT_TRUE(a.error.startsWith(QStringLiteral("https://127.0.0.1:%1 ").arg(server.serverPort())))
                << c.fault << ": the text names the address: " << a.error.toStdString();
        }
    }
}
