#include "PageDecoder.h"

namespace {

template <typename Char>
int hexDigit(Char c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;  // lower case is not what SQL Server writes
}

template <typename Char>
QString utf16FromHex(const Char *in, qsizetype size)
{
    if (size % 4 != 0)
        throw PageDecodeError(QStringLiteral("HEXBIN length %1 is not a whole number of UTF-16 units").arg(size));
    QString out(size / 4, Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < size; i += 4) {
        const int a = hexDigit(in[i]), b = hexDigit(in[i + 1]), c = hexDigit(in[i + 2]), d = hexDigit(in[i + 3]);
        if ((a | b | c | d) < 0)
            throw PageDecodeError(QStringLiteral("HEXBIN holds a character that is not an upper-case hex digit"));
        *o++ = char16_t((c << 12) | (d << 8) | (a << 4) | b);
    }
    return out;
}

// A strict reader of what FOR XML AUTO, ELEMENTS writes: <TBL> elements, each holding
// elements with text only; the five predefined entities and character references.
class PageReader {
public:
    explicit PageReader(const QString &xml) : m_s(xml) {}

    QStringList keys(const QString &keyColumn)
    {
        const QString open = QLatin1Char('<') + keyColumn + QLatin1Char('>');
        const QString close = QLatin1String("</") + keyColumn + QLatin1Char('>');
        QStringList out;
        qsizetype rows = 0;
        for (qsizetype at = m_s.indexOf(QLatin1String("<TBL>")); at >= 0;
             at = m_s.indexOf(QLatin1String("<TBL>"), at + 5))
            ++rows;
        for (qsizetype at = m_s.indexOf(open); at >= 0; at = m_s.indexOf(open, m_i)) {
            m_i = at + open.size();
            out << text();
            expect(close);
        }
        if (out.size() != rows)
            fail(QStringLiteral("%1 rows but %2 keys").arg(rows).arg(out.size()));
        return out;
    }

    QList<PeerRow> rows()
    {
        QList<PeerRow> out;
        while (m_i < m_s.size()) {
            expect(u"<TBL>");
            PeerRow row;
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
        const QStringView raw = QStringView(m_s).mid(m_i, end - m_i);
        if (raw.contains(QLatin1Char('>')))
            fail(QStringLiteral("a bare '>' in a value"));
        if (!raw.contains(QLatin1Char('&'))) {
            m_i = end;
            return raw.toString();
        }
        QString out;
        while (m_i < end) {
            const QChar c = m_s[m_i];
            if (c != QLatin1Char('&')) {
                out += c;
                ++m_i;
                continue;
            }
            const qsizetype semi = m_s.indexOf(QLatin1Char(';'), m_i);
            if (semi < 0)
                fail(QStringLiteral("unclosed entity"));
            const QStringView entity = QStringView(m_s).mid(m_i + 1, semi - m_i - 1);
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
            else
                fail(QStringLiteral("unknown entity &%1;").arg(entity.toString()));
            m_i = semi + 1;
        }
        return out;
    }

    [[noreturn]] void fail(const QString &what) const
    {
        throw PageDecodeError(QStringLiteral("XML at %1: %2").arg(m_i).arg(what));
    }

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

QStringList decodeHexBinKeys(QByteArrayView hexBin, const QString &keyColumn)
{
    const QString xml = utf16FromHex(hexBin.data(), hexBin.size());
    return PageReader(xml).keys(keyColumn);
}
