/*
 * Accepts connections on a free loopback port and answers one request on each through a
 * replaceable handler. Every connection has its own buffer, which serve fills until
 * takeHttpRequest finds a whole request.
 */
#include "LocalHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <memory>

LocalHttpServer::LocalHttpServer()
{
    // Sets a default handler before listening, since calling an empty std::function would throw.
    reply(200, {});
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so all of them are taken.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { serve(socket, *buffer); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LocalHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LocalHttpServer::reply(int status, const QByteArray &body)
{
    m_handler = [status, body](const Request &) { return Response{status, body}; };
}

void LocalHttpServer::serve(QTcpSocket *socket, QByteArray &buffer)
{
    buffer += socket->readAll();
    const std::optional<Request> request = takeHttpRequest(buffer);
    if (!request)
        return;
    // Recorded before the handler runs, so requests left unanswered count too.
    m_requests.append(*request);
    const Response response = m_handler(*request);
    if (response.silent)
        return;
    QByteArray answer = httpAnswer(response.status, response.contentType, response.body, false);
    // Extra headers go right after the status line.
    answer.insert(answer.indexOf("\r\n") + 2, response.headers);
    // With a 5-byte body, 5 - 2 = 3 bytes are cut and 2 sent, while Content-Length still says 5.
    if (response.cutOff)
        answer.chop(response.body.size() - response.body.size() / 2);
    socket->write(answer);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}
