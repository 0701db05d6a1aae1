/*
 * Asks the online translation service for one text at a time: TranslateText checks its input and
 * settings, builds the request address with the text encoded by CeviriMetniKodla, and passes the
 * body of a status 200 reply to CeviriCevabi, which reads the translation from the JSON.
 */
#include "lang/TranslateText.h"

#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/Web2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kSection = QStringLiteral("Language");

} // namespace

QString CeviriMetniKodla(const QString &text)
{
    // The signs go before the encoding, so "50% off" is sent as "50%20off".
    QString t = text;
    t.remove(QLatin1Char('%'));
    return QString::fromLatin1(t.toUtf8().toPercentEncoding());
}

QString CeviriCevabi(const QByteArray &reply)
{
    // A reply that is not JSON, or that lacks a level, turns into empty objects on the way down
    // and ends here as an empty array.
    const QJsonArray translations =
        QJsonDocument::fromJson(reply).object().value(QStringLiteral("data")).toObject().value(QStringLiteral("translations")).toArray();
    if (translations.isEmpty())
        return {};
    return translations.first().toObject().value(QStringLiteral("translatedText")).toString();
}

QString TranslateText(const QString &source, const QString &target, const QString &text, int timeoutMs)
{
    if (source.isEmpty() || target.isEmpty() || text.trimmed().isEmpty())
        return {};
    const QString url = ParamGetir(kSection, QStringLiteral("Translate API Url"), QString());
    const QString key = GizliParamGetir(kSection, QStringLiteral("Translate API Key"), QString());
    if (url.trimmed().isEmpty())
        return {};
    const QString address = url + QStringLiteral("/language/translate/v2?format=text&key=") + key +
                            QStringLiteral("&source=") + source + QStringLiteral("&target=") + target +
                            QStringLiteral("&q=") + CeviriMetniKodla(text);
    QString traced = address;
    if (!key.isEmpty())
        traced.replace(key, QString(key.size(), QLatin1Char('*')));
    TakipYaz(traced);

    // The address is percent-encoded already, which is why it is handed over as encoded.
    const Web2Cevabi answer = Web2Get(QUrl::fromEncoded(address.toUtf8()), timeoutMs);
    if (answer.status.toInt() != 200)
        return {};
    return CeviriCevabi(answer.body);
}
