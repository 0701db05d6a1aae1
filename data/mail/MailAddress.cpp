/*
 * Turns recipient lists as users type them into checked addresses, and names and subjects into
 * text fit for mail headers. Parsing cuts the list at its separators, splits an item into name and
 * address, and stops at the first unusable one. On the way out a name is encoded when it is not
 * printable ASCII, or quoted when it holds special characters. The functions keep no state between
 * calls.
 */
#include "mail/MailAddress.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool usableAddress(const QString &address)
{
    // Exactly one "@" with text on both sides: "a@b@c" fails because the first is at 1 and the
    // last at 3. The characters refused below would end or split the address once it stands in a
    // command or header.
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@')) || at == address.size() - 1)
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('<') ||
            c == QLatin1Char('>') || c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            return false;
    return true;
}

// The items of a list: separators inside quotes or angle brackets do not count.
QStringList items(const QString &list)
{
    QStringList out;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (const QChar c : list) {
        if (c == QLatin1Char('"') && !bracket)
            quoted = !quoted;
        else if (c == QLatin1Char('<') && !quoted)
            bracket = true;
        else if (c == QLatin1Char('>') && !quoted)
            bracket = false;
        if ((c == QLatin1Char(',') || c == QLatin1Char(';')) && !quoted && !bracket) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last item has no separator after it. An empty list therefore gives one empty item, which
    // the caller skips; an unclosed quote makes the rest of the list a single item.
    out << current;
    return out;
}

QString withoutLineBreaks(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

} // namespace

bool parseMailAddresses(const QString &list, QList<MailAddress> *out, QString *error)
{
    // After a failure the list still holds the addresses read before the bad item.
    out->clear();
    for (const QString &raw : items(list)) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        MailAddress address;
        const qsizetype open = item.lastIndexOf(QLatin1Char('<'));
        if (open >= 0) {
            if (!item.endsWith(QLatin1Char('>'))) {
                *error = QStringLiteral("Geçersiz e-posta adresi: ") + item;
                return false;
            }
            address.address = item.mid(open + 1, item.size() - open - 2).trimmed();
            address.name = item.left(open).trimmed();
            if (address.name.size() >= 2 && address.name.startsWith(QLatin1Char('"')) &&
                address.name.endsWith(QLatin1Char('"')))
                address.name = address.name.mid(1, address.name.size() - 2);
        } else {
            address.address = item;
        }
        if (!usableAddress(address.address)) {
            *error = QStringLiteral("Geçersiz e-posta adresi: ") + withoutLineBreaks(item);
            return false;
        }
        address.name = withoutLineBreaks(address.name);
        *out << address;
    }
    return true;
}

QString encodedHeaderText(const QString &text)
{
    const QString plain = withoutLineBreaks(text);
    bool ascii = true;
    for (const QChar c : plain)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    if (ascii)
        return plain;
    // Encoded words of at most 45 bytes each (75 characters written), never splitting a
    // character's bytes.
    QStringList words;
    QByteArray word;
    for (qsizetype i = 0; i < plain.size();) {
        // A surrogate pair is converted as one, since its halves alone have no UTF-8 form. With 44
        // bytes in the word, a two-byte letter would make 46, so it starts the next word.
        const qsizetype length = plain.at(i).isHighSurrogate() && i + 1 < plain.size() ? 2 : 1;
        const QByteArray bytes = plain.mid(i, length).toUtf8();
        if (word.size() + bytes.size() > 45) {
            words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(word.toBase64()) + QStringLiteral("?=");
            word.clear();
        }
        word += bytes;
        i += length;
    }
    if (!word.isEmpty())
        words << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(word.toBase64()) + QStringLiteral("?=");
    // Mail readers drop the blank between neighbouring encoded words, so the text joins up again.
    return words.join(QLatin1Char(' '));
}

QString headerAddress(const MailAddress &address)
{
    if (address.name.isEmpty())
        return address.address;
    QString name = encodedHeaderText(address.name);
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    // An unchanged name was not encoded. An encoded word must stay outside quotes, where readers
    // would not decode it.
    const bool quote = name == address.name && std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        return specials.contains(c);
    });
    if (quote) {
        // Backslashes go first; otherwise those added before the quotes would be doubled too.
        name.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        name = QLatin1Char('"') + name + QLatin1Char('"');
    }
    return name + QStringLiteral(" <") + address.address + QLatin1Char('>');
}
