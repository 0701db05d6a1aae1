#include "migration/PageXml.h"

#include "db/SqliteExtensions.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>

namespace {

enum class Kind { ByValue, Integer, Bit, Decimal, Money, Float, Real, DateTime, SmallDateTime, Date, Time, Guid,
                  FixedText, Binary, Text };

struct TypeInfo {
    Kind kind = Kind::ByValue;
    int size = 0;   // scale of a decimal, length of a fixed text
};

TypeInfo typeInfo(const QString &declaredType)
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

QString escaped(const QString &text, const QString &columnName)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text, columnName);
    return out;
}

// SQL Server's scientific form of a float: `digits` decimals, a three-digit exponent.
QString scientific(double d, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits, d);
    QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    const QChar sign = s[e + 1];
    QString exponent = s.mid(e + 2);
    while (exponent.size() < 3)
        exponent.prepend(QLatin1Char('0'));
    return s.left(e + 1) + sign + exponent;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString integerText(const QVariant &v, const QString &column)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(qlonglong(std::trunc(v.toDouble())));
    if (isNumber(v))
        return QString::number(v.toLongLong());
    return escaped(v.toString(), column);
}

QString timeText(const QTime &t)
{
    return t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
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

QString formatXmlValue(const QVariant &value, const QString &declaredType, const QString &columnName)
{
    const TypeInfo type = typeInfo(declaredType);
    switch (type.kind) {
    case Kind::ByValue:
        if (value.typeId() == QMetaType::Double)
            return scientific(value.toDouble(), 15);
        if (isNumber(value))
            return QString::number(value.toLongLong());
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromLatin1(value.toByteArray().toBase64());
        return escaped(value.toString(), columnName);
    case Kind::Integer:
        return integerText(value, columnName);
    case Kind::Bit:
        if (isNumber(value))
            return value.toDouble() != 0 ? QStringLiteral("1") : QStringLiteral("0");
        return escaped(value.toString(), columnName);
    case Kind::Decimal:
    case Kind::Money: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return escaped(value.toString(), columnName);
        return QString::number(d, 'f', type.size);
    }
    case Kind::Float:
    case Kind::Real: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            return escaped(value.toString(), columnName);
        return scientific(d, type.kind == Kind::Float ? 15 : 7);
    }
    case Kind::DateTime:
    case Kind::SmallDateTime: {
        QDateTime dt = dateTimeOf(value);
        if (!dt.isValid())
            return escaped(value.toString(), columnName);
        if (type.kind == Kind::SmallDateTime)
            dt.setTime(QTime(dt.time().hour(), dt.time().minute()));
        return dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + timeText(dt.time());
    }
    case Kind::Date: {
        const QDateTime dt = dateTimeOf(value);
        return dt.isValid() ? dt.date().toString(QStringLiteral("yyyy-MM-dd")) : escaped(value.toString(), columnName);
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
        return t.isValid() ? timeText(t) : escaped(value.toString(), columnName);
    }
    case Kind::Guid: {
        QString s = value.toString().trimmed().toUpper();
        if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}')))
            s = s.mid(1, s.size() - 2);
        return escaped(s, columnName);
    }
    case Kind::FixedText: {
        QString s = escaped(value.toString(), columnName);
        const qsizetype pad = type.size - value.toString().size();
        if (pad > 0)
            s += QString(pad, QLatin1Char(' '));
        return s;
    }
    case Kind::Binary:
        return QString::fromLatin1(
            (value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8()).toBase64());
    case Kind::Text:
        break;
    }
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return escaped(value.toString(), columnName);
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
        m_xml += formatXmlValue(v, m_columns[i].declaredType, m_columns[i].name);
        m_xml += m_close[i];
    }
    m_xml += QLatin1String("</TBL>");
    ++m_rows;
}

QString toHexBin(const QString &xml)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out(xml.size() * 4, Qt::Uninitialized);
    QChar *p = out.data();
    for (const QChar c : xml) {
        const char16_t u = c.unicode();
        const unsigned lo = u & 0xFF;
        const unsigned hi = u >> 8;
        *p++ = QLatin1Char(digits[lo >> 4]);
        *p++ = QLatin1Char(digits[lo & 0xF]);
        *p++ = QLatin1Char(digits[hi >> 4]);
        *p++ = QLatin1Char(digits[hi & 0xF]);
    }
    return out;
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
