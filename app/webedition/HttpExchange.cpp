/*
 * Sends a POST over a plain or TLS socket and waits for the answer in a local event loop, keeping
 * one connection open for the next call. httpPost() takes the kept socket if it is still connected
 * to the same origin, or lets connectTo() start a new one. attempt() writes the request, feeds the
 * arriving bytes to an HttpAnswerReader, turns the outcome into an HttpAnswer and then keeps or
 * drops the socket. A reused connection that dies unanswered gets one second attempt. The kept
 * connection is shared without a lock and the sockets are children of the application object, so
 * calls belong on that object's thread.
 */
#include "webedition/HttpExchange.h"

#include "sdm/Messages.h"
#include "webedition/HttpAnswerReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace {

// The connection kept open after the last exchange.
struct KeptConnection {
    QString origin;
    // Becomes null by itself when the socket is destroyed, so no dangling pointer is left here.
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

// The certificate authorities of the system, read once.
const QList<QSslCertificate> &systemAuthorities()
{
    static const QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    return authorities;
}

// A new connection to the URL's host; null with `error` set when it cannot be tried.
QTcpSocket *connectTo(const QUrl &url, const QString &caFile, QString &error)
{
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QTcpSocket *socket = nullptr;
    if (tls) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        if (!caFile.isEmpty()) {
            // PEM is tried first and DER only when that gives no certificate. A file that yields
            // none either way ends the request here, before a connection is tried.
            QList<QSslCertificate> own = QSslCertificate::fromPath(caFile, QSsl::Pem);
            if (own.isEmpty())
                own = QSslCertificate::fromPath(caFile, QSsl::Der);
            if (own.isEmpty()) {
                error = QStringLiteral("Güvenilen sertifika dosyası okunamadı: %1").arg(caFile);
                return nullptr;
            }
            // setCaCertificates() replaces the list, so the system's authorities are put in again
            // beside the file's.
            config.setCaCertificates(systemAuthorities() + own);
        }
        auto *ssl = new QSslSocket(QCoreApplication::instance());
        ssl->setSslConfiguration(config);
        // This returns before the connection stands; success or failure reaches attempt() as
        // signals of the socket.
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        socket = ssl;
    } else {
        socket = new QTcpSocket(QCoreApplication::instance());
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    // The option needs a native socket to act on, so it is set once the connection stands.
    QObject::connect(socket, &QAbstractSocket::connected, socket,
                     [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    return socket;
}

// What is wrong with a certificate, in the user's words.
QString certificateProblem(const QSslError &e)
{
    switch (e.error()) {
    case QSslError::HostNameMismatch:
        return QStringLiteral("sertifika bu adres için verilmemiş");
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return QStringLiteral("sertifikayı veren kuruluş güvenilir değil");
    case QSslError::CertificateExpired:
        return QStringLiteral("sertifikanın süresi dolmuş");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("sertifika henüz geçerli değil");
    case QSslError::CertificateRevoked:
        return QStringLiteral("sertifika iptal edilmiş");
    default:
        return QStringLiteral("sertifika doğrulanamadı");
    }
}

QString certificateRefusal(const QString &origin, const QList<QSslError> &errors)
{
    // One line of the chain's errors per problem, with the first one's own words.
    QStringList problems;
    // An unknown issuer is often reported as several errors, such as
    // UnableToGetLocalIssuerCertificate and UnableToVerifyFirstCertificate. Both give the same
    // problem text, so the user sees it once, with the first error's detail.
    QStringList shown;
    for (const QSslError &e : errors) {
        const QString problem = certificateProblem(e);
        if (!problems.contains(problem)) {
            problems << problem;
            shown << problem + QStringLiteral(" (") + e.errorString() + QLatin1Char(')');
        }
    }
    return origin + QStringLiteral(" sertifikası kabul edilmedi: ") + shown.join(QStringLiteral("; "));
}

// Why a connection gave no answer, in the user's words.
QString socketFailureReason(const QAbstractSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return MetniCevir(QStringLiteral("bağlantı reddedildi; bu adreste çalışan bir web sürümü yok"));
    case QAbstractSocket::HostNotFoundError:
        return MetniCevir(QStringLiteral("sunucunun adı bulunamadı"));
    case QAbstractSocket::NetworkError:
        return MetniCevir(QStringLiteral("ağa ulaşılamıyor"));
    case QAbstractSocket::SslHandshakeFailedError:
        return MetniCevir(QStringLiteral("güvenli bağlantı kurulamadı")) + QStringLiteral(" (") + socket.errorString() +
               QLatin1Char(')');
    case QAbstractSocket::RemoteHostClosedError:
    // UnknownSocketError is also what error() gives when no error was recorded, as after an
    // orderly close by this side of the socket's signals.
    case QAbstractSocket::UnknownSocketError:
        return MetniCevir(QStringLiteral("web sürümü bağlantıyı cevap vermeden kapattı"));
    default:
        return socket.errorString();
    }
}

// The request's head; the body follows it as it is.
QByteArray requestHead(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, qsizetype bodySize)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    if (url.hasQuery())
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // port() is -1 when the URL names none; the Host header then leaves it to the scheme's
    // default.
    if (url.port() > 0)
        host += ':' + QByteArray::number(url.port());
    QByteArray head = "POST " + path + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto &h : headers)
        head += h.first + ": " + h.second + "\r\n";
    // The length counts bytes and must match what attempt() writes after the head, or the server
    // would misjudge where the request ends.
    head += "Content-Length: " + QByteArray::number(bodySize) + "\r\nConnection: keep-alive\r\n\r\n";
    return head;
}

// One attempt on `socket`; the socket is kept for the next exchange or dropped.
HttpAnswer attempt(QTcpSocket *socket, const QString &origin, const QByteArray &head, const QByteArray &body,
                   int timeoutMs, bool &nothingArrived, const std::function<void()> &whileWaiting)
{
    HttpAnswerReader reader;
    QEventLoop wait;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(timeoutMs);
    bool timedOut = false;
    bool closed = false;
    // Restarting the timer at each sign of life makes the limit one for each pause, not for the
    // whole exchange: with 5000 ms, an answer that brings bytes every 4 seconds may take a minute.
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
        // After a framing error no later byte can mend the answer, so the wait ends as if the
        // connection had closed.
        if (!reader.feed(socket->readAll()))
            closed = true;
        finishIfDone();
    });
    QObject::connect(socket, &QIODevice::bytesWritten, &wait, progress);
    QObject::connect(socket, &QAbstractSocket::connected, &wait, progress);
    QObject::connect(socket, &QAbstractSocket::disconnected, &wait, [&] {
        // The remaining bytes must be fed before reader.closed(), which declares a body that runs
        // until the close to be whole.
        if (socket->bytesAvailable() && !reader.feed(socket->readAll()))
            closed = true;
        reader.closed();
        closed = true;
        finishIfDone();
    });
    QList<QSslError> certificateErrors;
    // The errors are not ignored, so the handshake fails after this signal. They are kept because
    // the socket's own error then tells only that the handshake failed.
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        QObject::connect(ssl, &QSslSocket::sslErrors, &wait,
                         [&](const QList<QSslError> &errors) { certificateErrors = errors; });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &wait, [&](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnected signal follows
        closed = true;
        finishIfDone();
    });

    progress();
    // The socket keeps the body as it is until it is sent (no copy of a page of megabytes).
    socket->write(head);
    // While the socket is still connecting or in its TLS handshake, both writes are buffered and
    // go out once it is ready.
    socket->write(body);
    // On an open connection the bytes go out now, before the caller's work while waiting.
    const auto *ssl = qobject_cast<QSslSocket *>(socket);
    if (socket->state() == QAbstractSocket::ConnectedState && (!ssl || ssl->isEncrypted()))
        socket->flush();
    if (whileWaiting)
        whileWaiting();
    // quit() has no effect on a loop that is not running yet, so an end reached during the flush
    // or the caller's work must be noticed here, or exec() would wait for signals that have
    // already come.
    if (!reader.done() && !closed)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    // The lambdas hold this function's locals by reference, while a kept socket outlives the call
    // and abort() below emits signals of its own.
    QObject::disconnect(socket, nullptr, &wait, nullptr);

    HttpAnswer answer = reader.answer;
    answer.misframed = !reader.framingError().isEmpty();
    // A framing error overrides completeness, so a refused answer is not passed on as whole.
    answer.complete = (reader.done() || reader.answer.complete) && !answer.misframed;
    answer.timedOut = timedOut && !answer.complete;
    if (answer.misframed) {
        answer.error = reader.framingError();
        answer.reason = MetniCevir(QStringLiteral("cevabı okunamadı")) + QStringLiteral(": ") + answer.error;
    } else if (!answer.complete) {
        if (!certificateErrors.isEmpty())
            answer.error = certificateRefusal(origin, certificateErrors);
        else if (socket->error() == QAbstractSocket::SslHandshakeFailedError)
            answer.error = origin + QStringLiteral(" ile güvenli bağlantı kurulamadı: ") + socket->errorString();
        else
            answer.error = timedOut ? QStringLiteral("Socket operation timed out")
                                    : (socket->error() == QAbstractSocket::UnknownSocketError
                                           ? QStringLiteral("Connection closed before the answer was complete")
                                           : socket->errorString());
        answer.reason = certificateErrors.isEmpty() ? socketFailureReason(*socket) : answer.error;
    }
    // After a time-out the server may still be working on the request, so that case does not count
    // as nothing and httpPost() does not send it again.
    nothingArrived = !reader.anythingArrived() && !timedOut && !answer.misframed;
    // Reuse needs an answer read to its exact end: leftover bytes would be taken for the start of
    // the next answer. Otherwise the socket is dropped.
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

HttpAnswer httpPost(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &body,
                    int timeoutMs, const QString &caFile, const std::function<void()> &whileWaiting)
{
    const QString origin = originOf(url);
    const QByteArray head = requestHead(url, headers, body.size());
    QTcpSocket *socket = nullptr;
    bool reused = false;
    if (kept().socket && kept().origin == origin && kept().socket->state() == QAbstractSocket::ConnectedState) {
        socket = kept().socket;
        reused = true;
    } else if (kept().socket) {
        kept().socket->abort();
        kept().socket->deleteLater();
    }
    // The slot is empty while an attempt runs, so a socket in use is not offered to a call made
    // from a timer during the wait. attempt() fills it again if the connection can be kept.
    kept().socket.clear();
    HttpAnswer refused;
    if (!socket) {
        socket = connectTo(url, caFile, refused.error);
        refused.reason = refused.error;
    }
    if (!socket) {
        // The caller's work runs even when no connection can be tried; JsonPost relies on this for
        // its request log.
        if (whileWaiting)
            whileWaiting();
        return refused;
    }
    bool nothingArrived = false;
    HttpAnswer answer = attempt(socket, origin, head, body, timeoutMs, nothingArrived, whileWaiting);
    // A kept connection that the server had closed meanwhile fails without a byte of
    // answer: the request goes once more on a new connection.
    if (!answer.complete && reused && nothingArrived) {
        const QString why =
            QStringLiteral("%1 ile açık tutulan bağlantı cevapsız kapandı (%2)").arg(origin, answer.error);
        QString error;
        // The caller's work has already run in the first attempt, so an empty function is passed.
        // If no new connection can be tried, the first attempt's answer stands.
        if (QTcpSocket *again = connectTo(url, caFile, error))
            answer = attempt(again, origin, head, body, timeoutMs, nothingArrived, {});
        answer.resent = why;
    }
    if (answer.misframed)
        answer.error += QStringLiteral(" (") + url.toDisplayString() + QLatin1Char(')');
    return answer;
}
