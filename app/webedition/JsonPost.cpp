/*
 * Carries out one JSON request to the web edition and logs both directions with secrets masked.
 * The QString overload converts its body and calls the QByteArray one, which builds the headers
 * and URL and hands them to httpPost() along with a callback that logs the request and then runs
 * the caller's own work. The answer is then either logged and returned or thrown as an
 * EWebIstekHatasi.
 */
#include "webedition/JsonPost.h"

#include "sdm/FileLogs.h"
#include "sdm/Messages.h"
#include "webedition/Endpoints.h"
#include "webedition/HttpExchange.h"
#include "webedition/LogClock.h"
#include "webedition/LogMasking.h"

#include <QUrl>

namespace {

QString dayStamp()
{
    return logClockNow().date().toString(QStringLiteral("dd.MM.yyyy"));
}

// A failed exchange as a person reads it: the address and why it gave no answer.
QString failureShown(const QUrl &url, const HttpAnswer &answer, int timeoutMs)
{
    const QString address = url.toDisplayString();
    // The time-out is tested first because answer.reason comes from the socket's error, which does
    // not know of the limit.
    if (answer.timedOut)
        return MetniCevir(QStringLiteral("Web sürümü zamanında cevap vermedi")) +
               QStringLiteral(" (%1; %2 ms).").arg(address).arg(timeoutMs);
    // Callers come here only with a failed exchange, so a complete answer means a status of 500 or
    // above.
    if (answer.complete)
        return MetniCevir(QStringLiteral("Web sürümü isteği işleyemedi")) +
               QStringLiteral(" (%1; HTTP %2 %3).").arg(address).arg(answer.status).arg(answer.statusText);
    return MetniCevir(QStringLiteral("Web sürümüne ulaşılamadı")) + QStringLiteral(" (%1): ").arg(address) +
           answer.reason + QLatin1Char('.');
}

} // namespace

QString JsonPost(const QString &baseUrl, const QString &resource, const QString &body, const QString &headerName,
                 const QString &headerValue, int timeoutMs, const std::function<void(const QString &why)> &onResent,
                 const std::function<void()> &whileWaiting)
{
    // The converted bytes are a temporary that lives until the inner call returns, so that call
    // may refer to them throughout.
    return JsonPost(baseUrl, resource, body.toUtf8(), headerName, headerValue, timeoutMs, onResent, whileWaiting);
}

QString JsonPost(const QString &baseUrl, const QString &resource, const QByteArray &body, const QString &headerName,
                 const QString &headerValue, int timeoutMs, const std::function<void(const QString &why)> &onResent,
                 const std::function<void()> &whileWaiting)
{
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}, {"Content-Type", "application/json"}};
    if (!headerName.isEmpty())
        headers.append({headerName.toUtf8(), headerValue.toUtf8()});

    // The request's entry is made as the request goes out, so that a page of megabytes is
    // written to the log while the web edition reads it.
    const QString requestLog = QStringLiteral("HttpIstek_") + dayStamp() + QStringLiteral(".log");
    // httpPost() runs this once even when it sends the request twice, so a resent request has one
    // log entry.
    const auto logRequest = [&] {
        DosyaLogYaz(requestLog, maskedPieces(body));
        if (whileWaiting)
            whileWaiting();
    };

    const QUrl url(baseUrl + resource);
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const HttpAnswer answer = httpPost(url, headers, body, timeoutMs, tls ? trustedCaFile() : QString(), logRequest);
    if (!answer.resent.isEmpty() && onResent)
        onResent(answer.resent);
    const QString content = QString::fromUtf8(answer.body);
    // A 404 therefore returns its body like a 200, while a 503 throws, as does an answer cut short
    // whatever its status.
    if (!answer.complete || answer.status >= 500) {
        const QString own = maskSecrets(failureShown(url, answer, timeoutMs));
        const QString lineBreak = QStringLiteral("\r\n");
        throw EWebIstekHatasi(maskSecrets(QString::number(answer.status) + QLatin1Char(' ') + answer.statusText +
                                          lineBreak + answer.error + lineBreak + content + lineBreak + own),
                              own);
    }
    // The day is taken afresh, so a reply that comes after midnight goes to the new day's file.
    DosyaLogYaz(QStringLiteral("HttpCevap_") + dayStamp() + QStringLiteral(".log"), maskedPieces(answer.body));
    return content;
}
