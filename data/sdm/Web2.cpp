#include "sdm/Web2.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace {

// The reply's answer once it finished (the client that made it lives until then).
Web2Cevabi bekle(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    Web2Cevabi answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.body = reply->readAll();
    answer.error = reply->error();
    answer.errorText = reply->errorString();
    delete reply;
    return answer;
}

} // namespace

Web2Cevabi Web2Get(const QUrl &url, int timeoutMs)
{
    QNetworkAccessManager client;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    return bekle(client.get(request));
}

Web2Cevabi Web2Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, int timeoutMs)
{
    QNetworkAccessManager client;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(timeoutMs);
    return bekle(client.post(request, body));
}
