/*
 * Turns each character of a password into three decimal digits and back, with the groups in
 * reverse order. Sifrele has unstorablePasswordCharacters look at the whole text before it writes
 * a digit, so its arithmetic meets only codes from 7 to 1006. unstorablePasswordMessage rests on
 * the same check, so a password with an empty message encodes without an exception.
 */
#include "text/Sifre.h"
#include "text/Karakter.h"

#include <QStringList>

namespace {

bool encodable(char32_t code)
{
    // Accepts codes 7 to 1006, which become 000 to 999: 'A' has code 65 and is stored as 058.
    return code >= char32_t(SifreKaydirmaSabiti) && code - SifreKaydirmaSabiti <= 999;
}

// ASCII digits alone count, because the decoder subtracts '0'; QChar::isDigit would also let
// digits of other scripts through.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString Sifrele(const QString &text)
{
    if (!unstorablePasswordCharacters(text).isEmpty())
        throw PasswordEncodingError("The password holds a character that its stored form cannot hold.");
    // Groups in reverse character order.
    QString out(text.size() * 3, Qt::Uninitialized);
    qsizetype at = out.size();
    for (const QChar c : text) {
        const int code = c.unicode() - SifreKaydirmaSabiti;
        // Filling from the end reverses the groups: "AB" gives 058 and 059, written as "059058".
        at -= 3;
        out[at] = QLatin1Char(char('0' + code / 100));
        out[at + 1] = QLatin1Char(char('0' + code / 10 % 10));
        out[at + 2] = QLatin1Char(char('0' + code % 10));
    }
    return out;
}

QString SifreyiCoz(const QString &text)
{
    const qsizetype groups = text.size() / 3;
    QString out(groups, Qt::Uninitialized);
    for (qsizetype k = 0; k < groups; ++k) {
        const QChar a = text[k * 3], b = text[k * 3 + 1], c = text[k * 3 + 2];
        if (!isDigit(a) || !isDigit(b) || !isDigit(c))
            throw PasswordEncodingError("The stored password is damaged: it is not made of three-digit groups.");
        const int n = (a.unicode() - '0') * 100 + (b.unicode() - '0') * 10 + (c.unicode() - '0');
        out[groups - 1 - k] = QChar(char16_t(n + SifreKaydirmaSabiti));
    }
    return out;
}

QString unstorablePasswordCharacters(const QString &text)
{
    QString out;
    // Whole code points are tested, so a surrogate pair is reported as one character and not as
    // two halves.
    for (const char32_t code : text.toUcs4()) {
        const QString c = karakterMetni(code);
        if (!encodable(code) && !out.contains(c))
            out += c;
    }
    return out;
}

QString unstorablePasswordMessage(const QString &password)
{
    const QString characters = unstorablePasswordCharacters(password);
    if (characters.isEmpty())
        return {};
    QStringList shown;
    // Control characters and U+FEFF would be invisible in the message, so code 3 is shown as
    // U+0003.
    for (const char32_t code : characters.toUcs4())
        shown << (code < 0x20 || code == 0xFEFF ? QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper()
                                                : karakterMetni(code));
    return QStringLiteral("Şifre saklanamayan karakter içeriyor: %1. Bu karakterler olmadan bir şifre giriniz.")
        .arg(shown.join(QStringLiteral(" ")));
}
