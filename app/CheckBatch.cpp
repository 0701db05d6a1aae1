#include "CheckBatch.h"

#include "db/SqlDialect.h"

#include <QDateTime>

namespace {

using Kind = PageValueFormat::Kind;

// A decimal number written without sign noise, leading or trailing zeros; empty when the
// text is not a plain decimal number.
// Whether the text is a number as canonicalNumber writes it.
bool isCanonicalNumber(QStringView s)
{
    const bool negative = s.startsWith(u'-');
    if (negative)
        s = s.mid(1);
    const qsizetype point = s.indexOf(u'.');
    const QStringView whole = point < 0 ? s : s.left(point);
    if (whole.isEmpty() || (whole.size() > 1 && whole.front() == u'0'))
        return false;
    if (point >= 0 && (point + 1 == s.size() || s.back() == u'0'))
        return false;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (i != point && (s[i] < u'0' || s[i] > u'9'))
            return false;
    return !(negative && s == u"0");
}

QString canonicalNumber(const QString &text)
{
    if (isCanonicalNumber(text))
        return text;
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    const qsizetype point = s.indexOf(u'.');
    QStringView whole = point < 0 ? s : s.left(point);
    QStringView fraction = point < 0 ? QStringView() : s.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return {};
    for (const QStringView part : {whole, fraction})
        for (const QChar c : part)
            if (!c.isDigit() || c.unicode() > u'9')
                return {};
    while (!whole.isEmpty() && whole.front() == u'0')
        whole = whole.mid(1);
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString out = whole.isEmpty() ? QStringLiteral("0") : whole.toString();
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction.toString();
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

// A date or date-time written with a blank or a T between date and time, with or without
// milliseconds, as one text; empty when the text is neither.
QString canonicalDateTime(const QString &text, bool dateOnly)
{
    const QString s = text.trimmed();
    const QDate date = QDate::fromString(s.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (s.size() > 10) {
        if (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T'))
            return {};
        time = QTime::fromString(s.mid(11), Qt::ISODateWithMs);
        if (!time.isValid())
            return {};
    }
    if (dateOnly)
        return date.toString(Qt::ISODate);
    return date.toString(Qt::ISODate) + QLatin1Char('T') + time.toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

CheckBatch::CheckBatch(QVariantList keys, const PageValueFormat &format) : m_keys(std::move(keys)), m_format(format)
{
    m_texts.reserve(m_keys.size());
    m_exact.reserve(m_keys.size());
    for (int i = 0; i < m_keys.size(); ++i) {
        m_texts << pageValueText(m_keys[i], m_format);
        m_exact.insert(normalized(m_texts.last()), i);
    }
}

QString CheckBatch::ids() const
{
    // Each text quoted as TirnakEkle quotes it, written straight into the list.
    QString out;
    for (const QString &text : m_texts) {
        if (!out.isEmpty())
            out += QLatin1Char(',');
        SqlDialect::appendQuotedText(out, text);
    }
    return out;
}

int CheckBatch::find(const QString &replyKey) const
{
    const QString key = normalized(replyKey);
    if (const auto exact = m_exact.constFind(key); exact != m_exact.constEnd())
        return *exact;
    // Most replies name every key as it was asked about: the keys regardless of case are
    // only needed for one that does not.
    if (m_folded.isEmpty())
        for (auto it = m_exact.constBegin(); it != m_exact.constEnd(); ++it)
            m_folded.insert(it.key().toUpper(), it.value());
    return m_folded.value(key.toUpper(), -1);
}

QString CheckBatch::normalized(const QString &text) const
{
    QString value;
    switch (m_format.kind) {
    case Kind::Bit:
        if (text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        if (text.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        value = canonicalNumber(text);
        break;
    case Kind::Integer:
    case Kind::Decimal:
    case Kind::Money:
        value = canonicalNumber(text);
        break;
    case Kind::Float:
    case Kind::Real: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok)
            value = QString::number(d == 0 ? 0.0 : d, 'g', 17);
        break;
    }
    case Kind::DateTime:
    case Kind::SmallDateTime:
    case Kind::Date:
        value = canonicalDateTime(text, m_format.kind == Kind::Date);
        break;
    case Kind::Guid: {
        QString s = text.trimmed();
        if (s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}')))
            s = s.mid(1, s.size() - 2);
        value = s.toUpper();
        break;
    }
    case Kind::FixedText: {
        // Trailing blanks do not count in a comparison of fixed-length texts.
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == QLatin1Char(' '))
            --end;
        return text.left(end);
    }
    default:
        return text;
    }
    // A text that is no value of the column's type can still be a key as written.
    return value.isEmpty() ? text : value;
}
