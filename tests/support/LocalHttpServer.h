#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers each
// with the status and body the test set. It runs on the test's event loop, which the
// client under test spins while it waits.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
    };

    LocalHttpServer();
    QString url(const QString &path) const;

    void reply(int status, const QByteArray &body) { m_status = status; m_body = body; }
    // Accepts connections but never answers (a service that hangs).
    void stayQuiet() { m_quiet = true; }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    bool m_quiet = false;
    QList<Request> m_requests;
};
