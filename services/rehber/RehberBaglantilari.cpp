/*
 * Turns the web and mail texts of a record into links for the desktop. The web path settles the
 * scheme first and then lets QUrl judge the whole address, while the mail path parses the field
 * into addresses and encodes each one by itself. The functions keep no record state and report a
 * refusal through their result, leaving messages to the caller.
 */
#include "rehber/RehberBaglantilari.h"

#include "mail/MailAddress.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

QString AcilacakWebAdresi(const QString &field, QString *neden)
{
    const QString value = field.trimmed();
    // A scheme is a word and a colon; "host:8080" is a host with its port.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9])"));
    const QRegularExpressionMatch m = scheme.match(value);
    const QString address = m.hasMatch() ? value : QStringLiteral("http://") + value;
    const QString name = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("http");
    if (name != QLatin1String("http") && name != QLatin1String("https")) {
        *neden = QStringLiteral("Yalnızca http ve https adresleri açılır: ") + value;
        return {};
    }
    const QUrl url(address);
    if (value.isEmpty() || !url.isValid() || url.host().isEmpty()) {
        *neden = QStringLiteral("Geçerli bir web adresi değil: ") + value;
        return {};
    }
    return url.toString(QUrl::FullyEncoded);
}

bool MailAdresleri(const QString &field, QString *encoded)
{
    QList<MailAddress> addresses;
    QString error;
    // One bad address fails the whole field, and `encoded` is then left untouched.
    if (!parseMailAddresses(field, &addresses, &error) || addresses.isEmpty())
        return false;
    QStringList parts;
    // Only "@" is exempt from the encoding besides the unreserved characters: a "?" becomes "%3F"
    // and a ";" becomes "%3B", so an address cannot begin the link's parameters or split into two.
    for (const MailAddress &a : addresses)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(a.address, "@"));
    *encoded = parts.join(QLatin1Char(';'));
    return true;
}

QString MailLinkiDegeri(const QString &text)
{
    // An "&" becomes "%26" and a space "%20", so the text stays one value of the link.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
