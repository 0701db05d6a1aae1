/*
 * Logs users in and out at a SOAP service. Both calls go through cagir, which fills a request
 * template from the settings, posts it with WebServisPost, cuts the JSON result out of the XML
 * reply and checks it. WebServisGirisYapildi changes only after cagir has returned, so a failed or
 * refused call leaves it as it was. Failures leave in two ways: an EWebServisHatasi when no HTTP
 * status arrived, and HataVer for a bad status or a refusal.
 */
#include "sdm/WebServisGiris.h"

#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

bool WebServisGirisYapildi = false;

namespace {

// Ten seconds, in milliseconds.
constexpr int kTimeoutMs = 10000;

const QString kSection = QStringLiteral("Login");

// Used for login and logout alike when the settings name no address.
const QString kVarsayilanAdres = QStringLiteral("http://localhost/MirelleService/loginService.asmx");

QString zarf(const QString &body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body>%1</soap:Body></soap:Envelope>")
        .arg(body);
}

QString varsayilanGirisIstegi()
{
    // The bracketed words are placeholders that cagir fills in; a template from the settings has
    // to use the same spelling.
    return zarf(QStringLiteral("<Login xmlns=\"http://tempuri.org/\"><kullaniciadi>[USER]</kullaniciadi>"
                               "<sifre>[PSWD]</sifre><uygulamaid>[APPID]</uygulamaid></Login>"));
}

QString varsayilanCikisIstegi()
{
    return zarf(QStringLiteral("<LogOut xmlns=\"http://tempuri.org/\"><kullaniciadi>[USER]</kullaniciadi>"
                               "<uygulamaid>[APPID]</uygulamaid></LogOut>"));
}

// Makes a value fit to stand inside an XML element. Each character is looked at once, so the "&"
// of an inserted entity is not escaped again: "a&<" becomes "a&amp;&lt;".
QString xmlKacir(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&apos;"); break;
        default: out += c;
        }
    }
    return out;
}

// The text between the first <Element> and the first </Element> (empty when either is missing).
QString elemanMetni(const QString &reply, const QString &element)
{
    // The tag is matched literally, so an element written with attributes or a prefix is not
    // found.
    const QString open = QLatin1Char('<') + element + QLatin1Char('>');
    const QString close = QStringLiteral("</") + element + QLatin1Char('>');
    const qsizetype start = reply.indexOf(open);
    const qsizetype end = reply.indexOf(close);
    // The last test turns away a closing tag that stands before the opening one ends, which would
    // give a negative length.
    if (start < 0 || end < 0 || end < start + open.size())
        return {};
    return reply.mid(start + open.size(), end - start - open.size());
}

// The value of "Description": what follows its colon and opening quote, up to the closing
// quote and comma before "Object".
QString aciklama(const QString &result)
{
    const QString name = QStringLiteral("\"Description\"");
    const qsizetype at = result.indexOf(name);
    if (at < 0)
        return {};
    // The 2 skips the colon and the opening quote. In
    // {"Success":false,"Description":"abc","Object":null} the name is at 17 and 13 long, so the
    // text starts at 32.
    const qsizetype start = at + name.size() + 2;
    const qsizetype object = result.indexOf(QStringLiteral("\"Object\""), start);
    if (object < 0)
        return result.mid(start);
    // The 2 here drops the closing quote and the comma: with "Object" at 37 the length is 37 - 2 -
    // 32 = 3, "abc". qMax keeps an empty or null description from giving a negative length, which
    // mid would take as "up to the end".
    return result.mid(start, qMax<qsizetype>(0, object - 2 - start));
}

// The service's answer says yes: a JSON object whose "Success" is true, written as the
// service writes it (no blank after the colon).
bool basarili(const QString &result)
{
    // An empty or malformed result gives a null document and so counts as a refusal.
    const QJsonDocument doc = QJsonDocument::fromJson(result.toUtf8());
    return doc.isObject() && doc.object().value(QLatin1String("Success")) == QJsonValue(true) &&
           result.contains(QStringLiteral("\"Success\":true"));
}

// What differs between login and logout: the settings keys for address and template, the fallback
// template, the reply element that holds the JSON, and the text put before the service's
// description.
struct Cagri {
    QString urlKey;
    QString requestKey;
    QString defaultRequest;
    QString resultElement;
    QString refusal;
};

// A null password means the request has none, and [PSWD] is then not looked for. The return value
// is true or nothing: a refusal leaves through HataVer.
bool cagir(const Cagri &c, const QString &userCode, const QString *password)
{
    const QString url = ParamGetir(kSection, c.urlKey, kVarsayilanAdres);
    QString request = ParamGetir(kSection, c.requestKey, c.defaultRequest);
    // Values are escaped before they go in, since the template is XML already.
    request.replace(QStringLiteral("[USER]"), xmlKacir(userCode));
    if (password)
        request.replace(QStringLiteral("[PSWD]"), xmlKacir(*password));
    request.replace(QStringLiteral("[APPID]"), xmlKacir(WebServisUygulamaId()));

    const QString result = elemanMetni(WebServisPost(url, request), c.resultElement);
    if (!basarili(result))
        HataVer(c.refusal + aciklama(result));
    return true;
}

} // namespace

QString WebServisUygulamaId()
{
    // Each kind has its own settings key and default; both KPZ kinds share one.
    switch (ProgramTuru) {
    case ProgramTuruOtel:
        return ParamGetir(kSection, QStringLiteral("Web Servis HOTEL AppId"), QStringLiteral("3"));
    case ProgramTuruPos:
        return ParamGetir(kSection, QStringLiteral("Web Servis POS AppId"), QStringLiteral("7"));
    case ProgramTuruKpz:
    case ProgramTuruKpz2:
        return ParamGetir(kSection, QStringLiteral("Web Servis KPZ AppId"), QStringLiteral("9"));
    default:
        return {};
    }
}

QString WebServisPost(const QString &url, const QString &request)
{
    QNetworkAccessManager client;
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    req.setTransferTimeout(kTimeoutMs);
    QNetworkReply *reply = client.post(req, request.toUtf8());

    // The transfer time-out runs from the start of the request, so it also ends a connect
    // that never completes; the client then reports the request as cancelled.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString body = QString::fromUtf8(reply->readAll());
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // Status, body and error are copied out first, as the checks below still need them.
    delete reply;

    // No status means no HTTP answer came at all. A cancelled request is then the time-out and
    // gets its own text with the address.
    if (!status.isValid()) {
        if (error == QNetworkReply::OperationCanceledError)
            throw EWebServisHatasi(QStringLiteral("Bağlantı zaman aşımına uğradı: ") + url);
        throw EWebServisHatasi(errorText);
    }
    // Stricter than a general success test: a 204, for one, is turned away too.
    if (status.toInt() != 200)
        HataVer(QStringLiteral("İşlem gerçekleştirilemedi. URL:") + url);
    return body;
}

bool WebServisGiris(const QString &userCode, const QString &password)
{
    cagir({QStringLiteral("Login SOAP URL"), QStringLiteral("Login Request"), varsayilanGirisIstegi(),
           QStringLiteral("LoginResult"), QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : ")},
          userCode, &password);
    WebServisGirisYapildi = true;
    return true;
}

bool WebServisCikis(const QString &userCode)
{
    cagir({QStringLiteral("Logout SOAP URL"), QStringLiteral("Logout Request"), varsayilanCikisIstegi(),
           QStringLiteral("LogOutResult"), QStringLiteral("Sisteme Çıkış Yapılamadı.\r\nWeb Servis Hata :")},
          userCode, nullptr);
    WebServisGirisYapildi = false;
    return true;
}
