#pragma once

#include "HttpWire.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// A real HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers each
// on a connection of its own. It runs on the test's event loop, which the client under
// test spins while it waits.
class LocalHttpServer : public QObject {
public:
    using Request = HttpRequest;
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/xml; charset=utf-8";
        bool silent = false;  // never answer (a service that hangs)
        bool cutOff = false;  // the body breaks off halfway: its whole length announced, then the connection closed
        QByteArray headers;   // further header lines, each ending in "\r\n" ("Set-Cookie: ...")
    };
    using Handler = std::function<Response(const Request &)>;

    LocalHttpServer();
    QString url(const QString &path) const;

    // Answers every request with this status and body.
    void reply(int status, const QByteArray &body);
    // Answers every request as the handler decides.
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket, QByteArray &buffer);

    QTcpServer m_server;
    Handler m_handler;
    QList<Request> m_requests;
};
