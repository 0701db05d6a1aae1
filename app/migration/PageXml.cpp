#include "migration/PageXml.h"

#include "db/FieldType.h"
#include "db/SqliteExtensions.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

using Kind = PageValueFormat::Kind;

void appendEscaped(QString &out, const QString &text, const QString &columnName)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x3F || (u != u'&' && u != u'<' && u != u'>' && u >= 0x20)) {
            out += c;
            continue;
        }
        switch (u) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'\r': out += QLatin1String("&#x0D;"); break;
        case u'\n':
        case u'\t': out += c; break;
        default:
            throw PageXmlError(
                QStringLiteral("FOR XML could not serialize the data for node '%1' because it contains a character "
                               "(0x%2) which is not allowed in XML. To retrieve this data using FOR XML, convert it "
                               "to binary, varbinary or image data type and use the BINARY BASE64 directive.")
                    .arg(columnName)
                    .arg(int(u), 4, 16, QLatin1Char('0')));
        }
    }
}

// SQL Server's scientific form of a float: `digits` decimals, a three-digit exponent.
void appendScientific(QString &out, double d, int digits)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, digits);
    const std::string_view s(buf, size_t(r.ptr - buf));
    const size_t e = s.find('e');
    if (e == std::string_view::npos) {
        out += QLatin1String(s.data(), qsizetype(s.size()));
        return;
    }
    out += QLatin1String(s.data(), qsizetype(e + 2));  // mantissa, 'e' and the sign
    for (size_t n = s.size() - e - 2; n < 3; ++n)
        out += QLatin1Char('0');
    out += QLatin1String(s.data() + e + 2, qsizetype(s.size() - e - 2));
}

void appendInteger(QString &out, qlonglong n)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out += QLatin1String(buf, qsizetype(r.ptr - buf));
}

void appendFixed(QString &out, double d, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    out += QLatin1String(buf, qsizetype(r.ptr - buf));
}

QString timeText(const QTime &t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

bool digitsAt(const QString &s, std::initializer_list<int> positions)
{
    for (int i : positions)
        if (!s[i].isDigit())
            return false;
    return true;
}

// "yyyy-mm-dd" at the start of a stored text.
bool isStoredDate(const QString &s)
{
    return s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') && digitsAt(s, {0, 1, 2, 3, 5, 6, 8, 9}) &&
           (s.size() == 10 || s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T'));
}

// The date-times the program stores on SQLite ("yyyy-mm-dd hh:mi:ss" with or without
// ".mmm") written without parsing them; false for any other text.
bool appendStoredDateTime(QString &out, const QString &s, Kind kind)
{
    const bool seconds = s.size() == 19 || (s.size() == 23 && s[19] == QLatin1Char('.') && digitsAt(s, {20, 21, 22}));
    if (!seconds || !isStoredDate(s) || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':') ||
        !digitsAt(s, {11, 12, 14, 15, 17, 18}))
        return false;
    out += QStringView(s).left(10);
    out += QLatin1Char('T');
    if (kind == Kind::SmallDateTime) {
        out += QStringView(s).mid(11, 5);
        out += QLatin1String(":00");
        return true;
    }
    out += QStringView(s).mid(11, 8);
    if (s.size() == 23 && QStringView(s).mid(20, 3) != u"000")
        out += QStringView(s).mid(19, 4);
    return true;
}

QDateTime dateTimeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return parseSqliteDateTime(v.toString());
}

} // namespace

PageValueFormat pageValueFormat(const QString &declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    const qsizetype paren = t.indexOf(QLatin1Char('('));
    QString base = (paren < 0 ? t : t.left(paren)).trimmed();
    base = base.section(QLatin1Char(' '), 0, 0);
    const QString args = paren < 0 ? QString() : t.mid(paren + 1).section(QLatin1Char(')'), 0, 0);
    if (base == u"INT" || base == u"INTEGER" || base == u"BIGINT" || base == u"SMALLINT" || base == u"TINYINT")
        return {Kind::Integer};
    if (base == u"BIT")
        return {Kind::Bit};
    if (base == u"DECIMAL" || base == u"NUMERIC")
        return {Kind::Decimal, args.contains(QLatin1Char(',')) ? args.section(QLatin1Char(','), 1).trimmed().toInt() : 0};
    if (base == u"MONEY" || base == u"SMALLMONEY")
        return {Kind::Money, 4};
    if (base == u"FLOAT" || base == u"DOUBLE")
        return {Kind::Float};
    if (base == u"REAL")
        return {Kind::Real};
    if (base == u"DATETIME" || base == u"DATETIME2")
        return {Kind::DateTime};
    if (base == u"SMALLDATETIME")
        return {Kind::SmallDateTime};
    if (base == u"DATE")
        return {Kind::Date};
    if (base == u"TIME")
        return {Kind::Time};
    if (base == u"UNIQUEIDENTIFIER")
        return {Kind::Guid};
    if (base == u"CHAR" || base == u"NCHAR")
        return {Kind::FixedText, args.isEmpty() ? 1 : args.trimmed().toInt()};
    if (base == u"BINARY" || base == u"VARBINARY" || base == u"IMAGE" || base == u"BLOB")
        return {Kind::Binary};
    return {Kind::Text};
}

QString formatXmlValue(const QVariant &value, const QString &declaredType, const QString &columnName)
{
    QString out;
    appendXmlValue(out, value, pageValueFormat(declaredType), columnName);
    return out;
}

void appendXmlValue(QString &out, const QVariant &value, const PageValueFormat &format, const QString &columnName)
{
    switch (format.kind) {
    case Kind::ByValue:
        if (isFloatingPointValue(value))
            appendScientific(out, value.toDouble(), 15);
        else if (isNumberValue(value))
            appendInteger(out, value.toLongLong());
        else if (value.typeId() == QMetaType::QByteArray)
            out += QString::fromLatin1(value.toByteArray().toBase64());
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    case Kind::Integer:
        if (isFloatingPointValue(value))
            appendInteger(out, qlonglong(std::trunc(value.toDouble())));
        else if (isNumberValue(value))
            appendInteger(out, value.toLongLong());
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    case Kind::Bit:
        if (isNumberValue(value))
            out += value.toDouble() != 0 ? QLatin1Char('1') : QLatin1Char('0');
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    case Kind::Decimal:
    case Kind::Money: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            appendFixed(out, d, format.size);
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    }
    case Kind::Float:
    case Kind::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok)
            appendScientific(out, d, format.kind == Kind::Float ? 15 : 7);
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    }
    case Kind::DateTime:
    case Kind::SmallDateTime: {
        if (value.typeId() == QMetaType::QString && appendStoredDateTime(out, value.toString(), format.kind))
            return;
        QDateTime dt = dateTimeOf(value);
        if (!dt.isValid()) {
            appendEscaped(out, value.toString(), columnName);
            return;
        }
        if (format.kind == Kind::SmallDateTime)
            dt.setTime(QTime(dt.time().hour(), dt.time().minute()));
        out += dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + timeText(dt.time());
        return;
    }
    case Kind::Date: {
        if (value.typeId() == QMetaType::QString && isStoredDate(value.toString())) {
            out += QStringView(value.toString()).left(10);
            return;
        }
        const QDateTime dt = dateTimeOf(value);
        if (dt.isValid())
            out += dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    }
    case Kind::Time: {
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime() : QTime();
        if (!t.isValid()) {
            const QString s = value.toString().trimmed();
            t = QTime::fromString(s, s.contains(QLatin1Char('.')) ? QStringLiteral("HH:mm:ss.zzz")
                                                                  : QStringLiteral("HH:mm:ss"));
            if (!t.isValid())
                t = dateTimeOf(value).time();
        }
        if (t.isValid())
            out += timeText(t);
        else
            appendEscaped(out, value.toString(), columnName);
        return;
    }
    case Kind::Guid: {
        QString s = value.toString().trimmed().toUpper();
        if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}')))
            s = s.mid(1, s.size() - 2);
        appendEscaped(out, s, columnName);
        return;
    }
    case Kind::FixedText: {
        const QString s = value.toString();
        appendEscaped(out, s, columnName);
        if (format.size > s.size())
            out += QString(format.size - s.size(), QLatin1Char(' '));
        return;
    }
    case Kind::Binary:
        out += QString::fromLatin1(
            (value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8()).toBase64());
        return;
    case Kind::Text:
        break;
    }
    if (isFloatingPointValue(value))
        out += QString::number(value.toDouble(), 'g', 15);
    else
        appendEscaped(out, value.toString(), columnName);
}

QString pageValueText(const QVariant &value, const PageValueFormat &format)
{
    QString xml;
    try {
        appendXmlValue(xml, value, format, QString());
    } catch (const PageXmlError &) {
        return value.toString();
    }
    if (!xml.contains(QLatin1Char('&')))
        return xml;
    // The ampersand goes last, so that an escaped entity name stays as it was written.
    return xml.replace(QLatin1String("&#x0D;"), QLatin1String("\r"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

QString xmlElementName(const QString &columnName)
{
    QString out;
    for (qsizetype i = 0; i < columnName.size(); ++i) {
        const QChar c = columnName[i];
        const bool first = i == 0;
        const bool ok = c.isLetter() || c == QLatin1Char('_') ||
                        (!first && (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
                                    c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_SpacingCombining));
        if (ok)
            out += c;
        else
            out += QLatin1String("_x") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')) +
                   QLatin1Char('_');
    }
    return out;
}

PageXmlWriter::PageXmlWriter(const QList<PageColumn> &columns) : m_columns(columns)
{
    for (const PageColumn &c : columns) {
        m_formats << pageValueFormat(c.declaredType);
        const QString name = xmlElementName(c.name);
        m_open << QLatin1Char('<') + name + QLatin1Char('>');
        m_close << QLatin1String("</") + name + QLatin1Char('>');
    }
}

void PageXmlWriter::addRow(const QVariantList &values)
{
    m_xml += QLatin1String("<TBL>");
    for (qsizetype i = 0; i < m_columns.size() && i < values.size(); ++i) {
        const QVariant &v = values[i];
        if (v.isNull())
            continue;
        m_xml += m_open[i];
        appendXmlValue(m_xml, v, m_formats[i], m_columns[i].name);
        m_xml += m_close[i];
    }
    m_xml += QLatin1String("</TBL>");
    ++m_rows;
}

QByteArray toHexBinBytes(const QString &xml)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray out(xml.size() * 4, Qt::Uninitialized);
    char *p = out.data();
    for (const QChar c : xml) {
        const char16_t u = c.unicode();
        *p++ = digits[(u >> 4) & 0xF];
        *p++ = digits[u & 0xF];
        *p++ = digits[(u >> 12) & 0xF];
        *p++ = digits[(u >> 8) & 0xF];
    }
    return out;
}

QString toHexBin(const QString &xml)
{
    return QString::fromLatin1(toHexBinBytes(xml));
}

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString fromHexBin(const QString &hex)
{
    if (hex.size() % 4 != 0)
        return {};
    QString out(hex.size() / 4, Qt::Uninitialized);
    QChar *p = out.data();
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        const int a = hexValue(hex[i]), b = hexValue(hex[i + 1]), c = hexValue(hex[i + 2]), d = hexValue(hex[i + 3]);
        if ((a | b | c | d) < 0)
            return {};
        *p++ = QChar(char16_t(((c << 4 | d) << 8) | (a << 4 | b)));
    }
    return out;
}
