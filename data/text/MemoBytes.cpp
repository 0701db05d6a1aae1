/*
 * Maps bytes to characters and back, one for one, through a pair of lookup tables. Both are filled
 * together on first use and only read afterwards.
 */
#include "text/MemoBytes.h"

#include "text/CodePage.h"

#include <QHash>

#include <array>

namespace {

struct MemoTable {
    std::array<char16_t, 256> characterOf{};
    QHash<char16_t, char> byteOf;

    MemoTable()
    {
        for (int b = 0; b < 256; ++b) {
            const QString decoded = decodeWindows1254(QByteArray(1, char(b)));
            const bool defined = decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter;
            // An undefined code takes the character of its own number; if such codes shared the
            // replacement character, byteOf would keep just the last of them and the bytes could
            // not be restored.
            const char16_t c = defined ? decoded.at(0).unicode() : char16_t(b);
            characterOf[size_t(b)] = c;
            byteOf.insert(c, char(b));
        }
    }
};

const MemoTable &table()
{
    static const MemoTable t;
    return t;
}

} // namespace

QString memoTextFromBytes(const QByteArray &bytes)
{
    const MemoTable &t = table();
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const char b : bytes)
        *to++ = QChar(t.characterOf[size_t(uchar(b))]);
    return out;
}

QByteArray memoBytesFromText(const QString &text)
{
    const MemoTable &t = table();
    QByteArray out(text.size(), Qt::Uninitialized);
    char *to = out.data();
    for (const QChar c : text)
        *to++ = t.byteOf.value(c.unicode(), '?');
    return out;
}
