/*
 * Sends HTTP requests and turns each reply into a plain Web2Cevabi value. Web2Get and Web2Post use
 * a client for one call, while a held Web2Istemcisi carries its headers and cookies from call to
 * call. Each request ends in bekle, which returns once the reply has finished.
 */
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
    // A reply that has already finished will not signal again, and the loop would never quit.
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

bool Web2Cevabi::basarili() const
{
    // The status alone is not enough: a transfer that breaks off after a 200 still carries an
    // error.
    const int code = status.toInt();
    return status.isValid() && code >= 200 && code <= 299 && error == QNetworkReply::NoError;
}

QString Web2Cevabi::hataMetni() const
{
    if (timedOut())
        return QStringLiteral("Sunucu zamanında cevap vermedi.");
    // An error status is also reported as an error of the reply; its number says more.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        return QStringLiteral("HTTP %1").arg(status.toInt());
    if (error != QNetworkReply::NoError)
        return errorText;
    return {};
}

Web2Istemcisi::Web2Istemcisi() : m_client(std::make_unique<QNetworkAccessManager>()) {}

Web2Istemcisi::~Web2Istemcisi() = default;

void Web2Istemcisi::basligiAyarla(const QByteArray &name, const QByteArray &value)
{
    // Header names ignore case, so setting "accept" after "Accept" replaces the value and adds no
    // second entry.
    for (auto &header : m_basliklar)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    m_basliklar.append({name, value});
}

Web2Cevabi Web2Istemcisi::gonder(const QByteArray &verb, const QUrl &url, const QByteArray &contentType,
                                 const QByteArray &body, int timeoutMs)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : m_basliklar)
        request.setRawHeader(name, value);
    // Set after the stored headers, so the call's own type wins over a stored Content-Type.
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setTransferTimeout(timeoutMs);
    // get() takes no body, so a GET with one goes out through sendCustomRequest below.
    if (verb == "GET" && body.isEmpty())
        return bekle(m_client->get(request));
    if (verb == "POST")
        return bekle(m_client->post(request, body));
    return bekle(m_client->sendCustomRequest(request, verb, body));
}

Web2Cevabi Web2Get(const QUrl &url, int timeoutMs)
{
    return Web2Istemcisi().gonder("GET", url, {}, {}, timeoutMs);
}

Web2Cevabi Web2Post(const QUrl &url, const QByteArray &contentType, const QByteArray &body, int timeoutMs)
{
    return Web2Istemcisi().gonder("POST", url, contentType, body, timeoutMs);
}

QByteArray Web2FormMetni(const QList<QPair<QString, QString>> &fields)
{
    const auto encoded = [](const QString &text) {
        // A real plus is already "%2B" by now, so "a+b c" becomes "a%2Bb+c" and stays unambiguous.
        return QUrl::toPercentEncoding(text).replace("%20", "+");
    };
    QByteArray out;
    for (const auto &[name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += encoded(name) + '=' + encoded(value);
    }
    return out;
}
