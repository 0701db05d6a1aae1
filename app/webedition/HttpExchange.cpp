#include "webedition/HttpExchange.h"

#include "webedition/HttpAnswerReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSslSocket>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The connection kept open after the last exchange.
struct KeptConnection {
    QString origin;
    QPointer<QTcpSocket> socket;
};

KeptConnection &kept()
{
    static KeptConnection k;
    return k;
}

QString originOf(const QUrl &url)
{
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':') +
           QString::number(url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80));
}

QTcpSocket *connectTo(const QUrl &url)
{
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QTcpSocket *socket = nullptr;
    if (tls) {
        auto *ssl = new QSslSocket(QCoreApplication::instance());
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        socket = ssl;
    } else {
        socket = new QTcpSocket(QCoreApplication::instance());
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    QObject::connect(socket, &QAbstractSocket::connected, socket,
                     [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    return socket;
}

QByteArray requestBytes(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, QStringView body)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    // The body is encoded straight into the request: it can be megabytes.
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray encoded(utf8.requiredSpace(body.size()), Qt::Uninitialized);
    encoded.truncate(utf8.appendToBuffer(encoded.data(), body) - encoded.data());
    QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &h : headers)
        head += h.first + ": " + h.second + "\r\n";
    head += "Content-Length: " + QByteArray::number(encoded.size()) + "\r\nConnection: keep-alive\r\n\r\n";
    encoded.prepend(head);
    return encoded;
}

// One attempt on `socket`; the socket is kept for the next exchange or dropped.
HttpAnswer attempt(QTcpSocket *socket, const QString &origin, const QByteArray &request, int timeoutMs,
                   bool &nothingArrived)
{
    HttpAnswerReader reader;
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(timeoutMs);
    bool timedOut = false;
    bool closed = false;
    const auto progress = [&] { timer.start(); };
    const auto finishIfDone = [&] {
        if (reader.done() || reader.answer.complete || closed || timedOut)
            wait.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        wait.quit();
    });
    QObject::connect(socket, &QIODevice::readyRead, &wait, [&] {
        progress();
        if (!reader.feed(socket->readAll()))
            closed = true;
        finishIfDone();
    });
    QObject::connect(socket, &QIODevice::bytesWritten, &wait, progress);
    QObject::connect(socket, &QAbstractSocket::connected, &wait, progress);
    QObject::connect(socket, &QAbstractSocket::disconnected, &wait, [&] {
        if (socket->bytesAvailable() && !reader.feed(socket->readAll()))
            closed = true;
        reader.closed();
        closed = true;
        finishIfDone();
    });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wait, [&](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnected signal follows
        closed = true;
        finishIfDone();
    });

    progress();
    socket->write(request);
    if (!reader.done() && !closed)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QObject::disconnect(socket, nullptr, &wait, nullptr);

    HttpAnswer answer = reader.answer;
    answer.misframed = !reader.framingError().isEmpty();
    answer.complete = (reader.done() || reader.answer.complete) && !answer.misframed;
    answer.timedOut = timedOut && !answer.complete;
    if (answer.misframed) {
        answer.error = reader.framingError();
    } else if (!answer.complete) {
        answer.error = timedOut ? QStringLiteral("Socket operation timed out")
                                : (socket->error() == QAbstractSocket::UnknownSocketError
                                       ? QStringLiteral("Connection closed before the answer was complete")
                                       : socket->errorString());
    }
    nothingArrived = !reader.anythingArrived() && !timedOut && !answer.misframed;
    if (answer.complete && reader.keepAlive() && socket->state() == QAbstractSocket::ConnectedState) {
        kept().origin = origin;
        kept().socket = socket;
    } else {
        socket->abort();
        socket->deleteLater();
    }
    return answer;
}

} // namespace

HttpAnswer httpPost(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, QStringView body,
                    int timeoutMs)
{
    const QString origin = originOf(url);
    const QByteArray request = requestBytes(url, headers, body);
    QTcpSocket *socket = nullptr;
    bool reused = false;
    if (kept().socket && kept().origin == origin && kept().socket->state() == QAbstractSocket::ConnectedState) {
        socket = kept().socket;
        reused = true;
    } else if (kept().socket) {
        kept().socket->abort();
        kept().socket->deleteLater();
    }
    kept().socket.clear();
    if (!socket)
        socket = connectTo(url);
    bool nothingArrived = false;
    HttpAnswer answer = attempt(socket, origin, request, timeoutMs, nothingArrived);
    // A kept connection that the server had closed meanwhile fails without a byte of
    // answer: the request goes once more on a new connection.
    if (!answer.complete && reused && nothingArrived)
        answer = attempt(connectTo(url), origin, request, timeoutMs, nothingArrived);
    if (answer.misframed)
        answer.error += QStringLiteral(" (") + url.toDisplayString() + QLatin1Char(')');
    return answer;
}
