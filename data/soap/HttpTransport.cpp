/*
 * Turns Qt's asynchronous requests into blocking calls. Both public methods go through exchange,
 * which sends a POST when it is given a body pointer, even to an empty body, and a GET when the
 * pointer is null. Each call has its own manager, so no cookies or open connections carry over to
 * the next. The finished signal ends the local event loop, and the reply is then read out into a
 * result or an exception.
 */
#include "soap/HttpTransport.h"

#include "soap/SoapErrors.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace soap {

namespace {

HttpResult exchange(const QUrl &url, const QByteArray *body, const HttpTransport::Headers &headers, int timeoutMs)
{
    if (!url.isValid() || url.scheme().isEmpty())
        throw SoapTransportError(QStringLiteral("The service address '%1' is not a valid URL").arg(url.toString()));
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = body ? manager.post(request, *body) : manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Set before the abort, because abort() itself makes the reply emit finished, which ends
        // the loop.
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished will not signal again, so the loop would never be told to
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    HttpResult result;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reply->isOpen())
        result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    delete reply;

    // Tested first: an aborted reply also carries an error, usually with status 0, and would be
    // reported as unreachable. A timeoutMs of 1500 reads as 1.5 seconds.
    if (timedOut)
        throw SoapTransportError(
            QStringLiteral("The service at %1 did not answer within %2 seconds").arg(url.toDisplayString()).arg(timeoutMs / 1000.0));
    // An HTTP error status is the caller's to judge (a SOAP fault travels with status 500).
    if (error != QNetworkReply::NoError && result.status == 0)
        throw SoapTransportError(QStringLiteral("The service at %1 cannot be reached: %2").arg(url.toDisplayString(), errorText));
    return result;
}

}  // namespace

HttpResult HttpTransport::post(const QUrl &url, const QByteArray &body, const Headers &headers, int timeoutMs)
{
    return exchange(url, &body, headers, timeoutMs);
}

HttpResult HttpTransport::get(const QUrl &url, int timeoutMs)
{
    return exchange(url, nullptr, {}, timeoutMs);
}

}  // namespace soap
