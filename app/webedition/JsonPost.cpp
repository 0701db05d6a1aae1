#include "webedition/JsonPost.h"

#include "sdm/FileLogs.h"
#include "webedition/LogClock.h"
#include "webedition/LogMasking.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

namespace {

QNetworkAccessManager &network()
{
    // One manager for the run, so that requests reuse their connection to the web edition.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QString dayStamp()
{
    return logClockNow().date().toString(QStringLiteral("dd.MM.yyyy"));
}

// True when the answer counts as one: a status below 500 with the body read whole.
bool completed(const QNetworkReply &reply, int status)
{
    if (status <= 0 || status >= 500)
        return false;
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    // Errors Qt derives from a 4xx status: the answer itself is whole.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError) ||
           error == QNetworkReply::ProtocolInvalidOperationError;
}

} // namespace

QString JsonPost(const QString &baseUrl, const QString &resource, const QString &body, const QString &headerName,
                 const QString &headerValue, int timeoutMs)
{
    QNetworkRequest request(QUrl(baseUrl + resource));
    request.setRawHeader("Accept", "application/json");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!headerName.isEmpty())
        request.setRawHeader(headerName.toUtf8(), headerValue.toUtf8());
    request.setTransferTimeout(timeoutMs);

    DosyaLogYaz(QStringLiteral("HttpIstek_") + dayStamp() + QStringLiteral(".log"), maskSecrets(body));

    QNetworkReply *reply = network().post(request, body.toUtf8());
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QString content = reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = error == QNetworkReply::NoError ? QString() : reply->errorString();
    const bool ok = completed(*reply, status);
    reply->deleteLater();

    if (!ok) {
        QString own;
        if (error == QNetworkReply::OperationCanceledError)
            own = QStringLiteral("Zaman aşımı: %1 ms içinde cevap alınamadı.").arg(timeoutMs);
        else if (status >= 500)
            own = QStringLiteral("Web sürümü isteği işleyemedi (HTTP %1).").arg(status);
        else
            own = QStringLiteral("Web sürümüne istek gönderilemedi.");
        const QString lineBreak = QStringLiteral("\r\n");
        throw EWebIstekHatasi(maskSecrets(QString::number(status) + QLatin1Char(' ') + statusText + lineBreak +
                                          errorText + lineBreak + content + lineBreak + own));
    }
    DosyaLogYaz(QStringLiteral("HttpCevap_") + dayStamp() + QStringLiteral(".log"), maskSecrets(content));
    return content;
}
