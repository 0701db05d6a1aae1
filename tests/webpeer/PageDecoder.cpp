/*
 * Reads a HEXBIN page back in two ways. The full reading turns the digits into UTF-16 text and
 * moves a cursor over it, building one map per row. The key reading stays on the hex digits, finds
 * the tags by their digit patterns and decodes nothing but the key texts. Both share the digit
 * decoding and the entity rules, and both throw PageDecodeError at the first thing they do not
 * accept, so a caller gets a whole page or none of it.
 */
#include "PageDecoder.h"

namespace {

// A template because the digits come as UTF-16 units from a QString and as plain chars from bytes;
// -1 marks a character that is no digit.
template <typename Char>
int hexDigit(Char c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;  // lower case is not what SQL Server writes
}

// Four digits make one code unit, low byte first: "3C00" gives a=3, b=12, c=0, d=0, which is put
// together as 0x003C, the '<'.
template <typename Char>
QString utf16FromHex(const Char *in, qsizetype size)
{
    if (size % 4 != 0)
        throw PageDecodeError(QStringLiteral("HEXBIN length %1 is not a whole number of UTF-16 units").arg(size));
    QString out(size / 4, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; i += 4) {
        const int a = hexDigit(in[i]), b = hexDigit(in[i + 1]), c = hexDigit(in[i + 2]), d = hexDigit(in[i + 3]);
        // -1 has all its bits set, so the OR is negative as soon as one of the four digits is bad.
        if ((a | b | c | d) < 0)
            throw PageDecodeError(QStringLiteral("HEXBIN holds a character that is not an upper-case hex digit"));
        *o++ = char16_t((c << 12) | (d << 8) | (a << 4) | b);
    }
    return out;
}

// The text of a value as written between its tags, with the five predefined entities and
// character references resolved; false, with `out` saying why, for what cannot stand there.
bool resolveEntities(QStringView raw, QString &out)
{
    if (raw.contains(QLatin1Char('>'))) {
        out = QStringLiteral("a bare '>' in a value");
        return false;
    }
    if (!raw.contains(QLatin1Char('&'))) {
        out = raw.toString();
        return true;
    }
    out.clear();
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw[i];
        if (c != QLatin1Char('&')) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = raw.indexOf(QLatin1Char(';'), i);
        if (semi < 0) {
            out = QStringLiteral("unclosed entity");
            return false;
        }
        const QStringView entity = raw.mid(i + 1, semi - i - 1);
        if (entity == u"amp")
            out += QLatin1Char('&');
        else if (entity == u"lt")
            out += QLatin1Char('<');
        else if (entity == u"gt")
            out += QLatin1Char('>');
        else if (entity == u"quot")
            out += QLatin1Char('"');
        else if (entity == u"apos")
            out += QLatin1Char('\'');
        else if (entity.startsWith(u"#x"))
            out += QChar(char16_t(entity.mid(2).toUInt(nullptr, 16)));
        else if (entity.startsWith(u"#"))
            out += QChar(char16_t(entity.mid(1).toUInt()));
        else {
            out = QStringLiteral("unknown entity &%1;").arg(entity.toString());
            return false;
        }
        // Goes on behind the semicolon, so a resolved character is not read again: "&amp;lt;"
        // becomes the text "&lt;", not '<'.
        i = semi + 1;
    }
    return true;
}

// A strict reader of what FOR XML AUTO, ELEMENTS writes: <TBL> elements, each holding
// elements with text only; the five predefined entities and character references.
class PageReader {
public:
    explicit PageReader(const QString &xml) : m_s(xml) {}

    QList<PeerRow> rows()
    {
        QList<PeerRow> out;
        while (m_i < m_s.size()) {
            expect(u"<TBL>");
            PeerRow row;
            // Input that ends inside a row also leaves this loop: at() is false at the end, and
            // openTag() then throws.
            while (!at(u"</TBL>")) {
                const QString name = openTag();
                const QString value = text();
                expect(u"</");
                expect(name);
                expect(u">");
                if (row.contains(name))
                    fail(QStringLiteral("column %1 twice in a row").arg(name));
                row.insert(name, value);
            }
            // Steps over the six characters of "</TBL>", which the loop condition has just
            // matched.
            m_i += 6;
            out.append(row);
        }
        return out;
    }

private:
    bool at(QStringView s) const { return QStringView(m_s).mid(m_i).startsWith(s); }

    void expect(QStringView s)
    {
        if (!at(s))
            fail(QStringLiteral("expected %1").arg(s.toString()));
        m_i += s.size();
    }

    QString openTag()
    {
        expect(u"<");
        const qsizetype end = m_s.indexOf(QLatin1Char('>'), m_i);
        if (end < 0)
            fail(QStringLiteral("unclosed tag"));
        const QString name = m_s.mid(m_i, end - m_i);
        // Refuses self-closed elements, stray closing tags and tags with attributes, since a
        // column is a plain name between angle brackets.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(' ')))
            fail(QStringLiteral("bad tag <%1>").arg(name));
        m_i = end + 1;
        return name;
    }

    // The text of a value from here to the next tag, entities resolved.
    QString text()
    {
        const qsizetype end = m_s.indexOf(QLatin1Char('<'), m_i);
        if (end < 0)
            fail(QStringLiteral("a value without its closing tag"));
        QString out;
        if (!resolveEntities(QStringView(m_s).mid(m_i, end - m_i), out))
            fail(out);
        m_i = end;
        return out;
    }

    // The position is counted in UTF-16 units from the start of the page, the same count
    // decodeHexBinKeys reports.
    [[noreturn]] void fail(const QString &what) const
    {
        throw PageDecodeError(QStringLiteral("XML at %1: %2").arg(m_i).arg(what));
    }

    // Only a reference: the text must outlive the reader. The callers below pass a temporary,
    // which lives until rows() has returned within the same expression.
    const QString &m_s;
    qsizetype m_i = 0;
};

} // namespace

QList<PeerRow> decodeHexBinPage(const QString &hexBin)
{
    return PageReader(utf16FromHex(reinterpret_cast<const char16_t *>(hexBin.constData()), hexBin.size())).rows();
}

QList<PeerRow> decodeHexBinPage(QByteArrayView hexBin)
{
    return PageReader(utf16FromHex(hexBin.data(), hexBin.size())).rows();
}

namespace {

// The hex digits of a text's UTF-16LE code units, as a page writes them.
QByteArray hexOf(QStringView text)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += digits[(u >> 4) & 0xF];
        out += digits[u & 0xF];
        out += digits[(u >> 12) & 0xF];
        out += digits[(u >> 8) & 0xF];
    }
    return out;
}

// Whether a code unit's digits at `at` are those of '<'.
bool isTagStart(QByteArrayView hex, qsizetype at)
{
    // Reads four digits, so `at` must be at least four before the end; the callers step by four
    // through a length that is a multiple of four.
    return hex[at] == '3' && hex[at + 1] == 'C' && hex[at + 2] == '0' && hex[at + 3] == '0';
}

} // namespace

QStringList decodeHexBinKeys(QByteArrayView hexBin, const QString &keyColumn)
{
    // One walk over the code units, looking only at the tags; only the keys are decoded.
    if (hexBin.size() % 4 != 0)
        throw PageDecodeError(QStringLiteral("HEXBIN length %1 is not a whole number of UTF-16 units").arg(hexBin.size()));
    // The tags are searched for as digits, so the page itself need not be decoded: '<' becomes
    // "3C00", and the five characters of "<TBL>" become 20 digits.
    const QByteArray row = hexOf(u"<TBL>");
    const QByteArray open = hexOf(QString(QLatin1Char('<') + keyColumn + QLatin1Char('>')));
    const QByteArray close = hexOf(QString(QLatin1String("</") + keyColumn + QLatin1Char('>')));
    qsizetype rows = 0;
    QStringList keys;
    for (qsizetype at = 0; at < hexBin.size(); at += 4) {
        if (!isTagStart(hexBin, at))
            continue;
        const QByteArrayView tag = hexBin.sliced(at);
        if (tag.startsWith(row)) {
            ++rows;
            // The loop adds the last 4 itself: after the 20 digits of "<TBL>" this adds 16, and
            // the next round starts right behind the tag.
            at += row.size() - 4;
            continue;
        }
        if (!tag.startsWith(open))
            continue;
        // The key's text runs to the next tag, which must close it.
        const qsizetype from = at + open.size();
        qsizetype to = from;
        // Moves by whole code units, so the digits "3C00" lying across two units are not taken for
        // a tag.
        while (to < hexBin.size() && !isTagStart(hexBin, to))
            to += 4;
        // With no further tag, `to` is the end of the page and the slice is empty, so an unclosed
        // key is refused here too.
        if (!hexBin.sliced(to).startsWith(close))
            throw PageDecodeError(QStringLiteral("XML at %1: expected </%2>").arg(to / 4).arg(keyColumn));
        QString key;
        if (!resolveEntities(utf16FromHex(hexBin.data() + from, to - from), key))
            throw PageDecodeError(QStringLiteral("XML at %1: %2").arg(from / 4).arg(key));
        keys << key;
        at = to + close.size() - 4;
    }
    // A row without its key, or with a second one, makes the two counts differ.
    if (keys.size() != rows)
        throw PageDecodeError(QStringLiteral("XML: %1 rows but %2 keys").arg(rows).arg(keys.size()));
    return keys;
}
