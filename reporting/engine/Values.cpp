/*
 * Converts, calculates with, compares and formats the QVariant values of report expressions. The
 * type tests look for exact type ids, so a value from outside has to pass through normalized
 * first: a plain int would not count as a number here. The operators settle null, text and dates
 * before they fall back to numbers, and dates take part in arithmetic as serial day numbers. What
 * cannot be converted or calculated is thrown as an EvaluationError.
 */
#include "engine/Values.h"

#include "engine/ReportError.h"

#include "text/Formats.h"

#include <QCollator>
#include <QLocale>

#include <cmath>
#include <limits>

namespace report::values {
namespace {

// Day 0 of the serial numbers, so 1 January 1900 is day 2. It is also the date carried by a value
// that is only a time.
const QDate kSerialEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;

QString quoted(const QVariant &v)
{
    return QLatin1Char('"') + toText(v) + QLatin1Char('"');
}

bool textToNumber(const QString &text, double *out)
{
    // The order matters for a text both conversions accept: the first one's reading counts. The
    // second takes a dot as decimal sign and exponents such as 1e3.
    if (MetniSayiyaCevir(text, out))
        return true;
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

QDateTime textToDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const QString date = Formatlar().kisaTarih;
    const QString time = Formatlar().uzunSaat;
    // Each format must match the whole text, so a date with a time is not taken for a date alone.
    for (const QString &format : {date + QLatin1Char(' ') + time, date + QStringLiteral(" HH:mm"), date}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    for (const QString &format : {time, QStringLiteral("HH:mm")}) {
        const QTime tm = QTime::fromString(t, format);
        if (tm.isValid())
            return QDateTime(kSerialEpoch, tm);
    }
    // The result may be invalid; the caller has to test it.
    return QDateTime::fromString(t, Qt::ISODate);
}

const QCollator &turkishCollator()
{
    // One collator for each thread, as a QCollator must not be shared between threads without
    // locking.
    static thread_local const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
        c.setCaseSensitivity(Qt::CaseSensitive);
        return c;
    }();
    return collator;
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

QVariant integerOrNumber(qint64 a, qint64 b, bool (*op)(qint64, qint64, qint64 *), double exact)
{
    qint64 r = 0;
    if (op(a, b, &r))
        return exact;
    return r;
}

bool addOverflow(qint64 a, qint64 b, qint64 *r) { return __builtin_add_overflow(a, b, r); }
bool subOverflow(qint64 a, qint64 b, qint64 *r) { return __builtin_sub_overflow(a, b, r); }
bool mulOverflow(qint64 a, qint64 b, qint64 *r) { return __builtin_mul_overflow(a, b, r); }

// The operands of div and mod as integers; false when either is null. Throws on a zero divisor.
bool integerDivision(const QVariant &a, const QVariant &b, qint64 *dividend, qint64 *divisor)
{
    if (isNull(a) || isNull(b))
        return false;
    *divisor = toInteger(b);
    *dividend = toInteger(a);
    // Tested after rounding, so a divisor of 0.4 counts as zero too. Null was settled earlier:
    // null divided by 0 is null, not an error.
    if (*divisor == 0)
        throw EvaluationError(QStringLiteral("division by zero"));
    return true;
}

} // namespace

// Brings a value to the few types the other functions know: smaller integers become LongLong, a
// float Double, a date gets midnight and a time gets day 0. An invalid or null value becomes an
// invalid QVariant, and an unlisted type its text.
QVariant normalized(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QDateTime:
    case QMetaType::Double:
    case QMetaType::LongLong:
        return v;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QVariant(v.toLongLong());
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return QDateTime(kSerialEpoch, v.toTime());
    case QMetaType::QByteArray:
        return v;
    default:
        return v.toString();
    }
}

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }
bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }
bool isInteger(const QVariant &v) { return v.typeId() == QMetaType::LongLong; }
bool isNumber(const QVariant &v) { return isInteger(v) || v.typeId() == QMetaType::Double; }
bool isDateTime(const QVariant &v) { return v.typeId() == QMetaType::QDateTime; }
bool isBoolean(const QVariant &v) { return v.typeId() == QMetaType::Bool; }

// Whole days since day 0 plus the part of the day gone by: 1 January 1900 18:00 is 2.75.
double toSerial(const QDateTime &dt)
{
    return double(dt.date().toJulianDay() - kSerialEpoch.toJulianDay()) + dt.time().msecsSinceStartOfDay() / kMsecsPerDay;
}

// The inverse of toSerial, to the millisecond. The negated comparison refuses NaN as well, for
// which every comparison is false.
QDateTime fromSerial(double serial)
{
    // Far outside the years 1 to 9999 (3.7 million days), before any conversion to an integer.
    if (!(std::fabs(serial) < 1e7))
        throw EvaluationError(QStringLiteral("date out of range"));
    // Rounding down keeps the time positive before day 0: -1.25 is day -2 plus 0.75, that is 28
    // December 1899 18:00.
    double days = std::floor(serial);
    qint64 msecs = std::llround((serial - days) * kMsecsPerDay);
    // Rounding can reach a full day, which QTime cannot hold: 0.9999999999 gives 86400000 ms and
    // becomes midnight of day 1.
    if (msecs >= qint64(kMsecsPerDay)) {
        days += 1;
        msecs = 0;
    }
    return dateTimeInRange(kSerialEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

QDateTime dateTimeInRange(const QDate &date, const QTime &time)
{
    // fromSerial ends here as well, so date arithmetic keeps the same limits: a day added to 31
    // December 9999 throws.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        throw EvaluationError(QStringLiteral("date out of range"));
    return QDateTime(date, time);
}

double toNumber(const QVariant &v)
{
    // Null counts as 0 only for direct callers; the arithmetic operators and compare deal with
    // null before they get here.
    if (isNull(v))
        return 0;
    if (isNumber(v))
        return v.toDouble();
    if (isBoolean(v))
        return v.toBool() ? 1 : 0;
    if (isDateTime(v))
        return toSerial(v.toDateTime());
    double d = 0;
    if (isText(v) && textToNumber(v.toString(), &d))
        return d;
    throw EvaluationError(QStringLiteral("%1 is not a valid number").arg(quoted(v)));
}

qint64 toInteger(const QVariant &v)
{
    // Returned without going through double, which holds whole numbers exactly only up to 2^53.
    if (isInteger(v))
        return v.toLongLong();
    const double d = toNumber(v);
    // The limit lies just below 2^63 (about 9.22e18), beyond which llrint has no defined result.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        throw EvaluationError(QStringLiteral("%1 is not a valid integer").arg(quoted(v)));
    // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
    return std::llrint(d);
}

bool toBoolean(const QVariant &v)
{
    if (isNull(v))
        return false;
    if (isBoolean(v))
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    // Only the two words are accepted; the text "1" throws although the number 1 is true.
    if (isText(v)) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    throw EvaluationError(QStringLiteral("%1 is not a valid Boolean value").arg(quoted(v)));
}

QDateTime toDateTime(const QVariant &v)
{
    // Null matches none of the cases and throws, unlike in toNumber and toBoolean, which give it a
    // value.
    if (isDateTime(v))
        return v.toDateTime();
    if (isNumber(v))
        return fromSerial(v.toDouble());
    if (isText(v)) {
        const QDateTime dt = textToDateTime(v.toString());
        if (dt.isValid())
            return dt;
    }
    throw EvaluationError(QStringLiteral("%1 is not a valid date").arg(quoted(v)));
}

QString toText(const QVariant &v)
{
    if (isNull(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double: {
        // Fifteen digits hide the binary remainder: 0.1 + 0.2 shows as 0.3. From 1e15 on the text
        // has an exponent.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
        return s;
    }
    case QMetaType::QDateTime: {
        // A date without its time, a time (day 0) without its date.
        const QDateTime dt = v.toDateTime();
        if (dt.date() == kSerialEpoch)
            return UzunSaatMetni(dt.time());
        return dt.time() == QTime(0, 0) ? KisaTarihMetni(dt.date()) : TarihSaatMetni(dt);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QVariant add(const QVariant &a, const QVariant &b)
{
    // Null is empty beside a text, but makes any other sum null.
    if (isNull(a) || isNull(b)) {
        if (isText(a) || isText(b))
            return toText(a) + toText(b);
        return {};
    }
    // One text is enough to join instead of add: "1" + 2 is "12". This comes before the date case,
    // so a date beside a text is joined in its printed form.
    if (isText(a) || isText(b))
        return toText(a) + toText(b);
    if (isDateTime(a) || isDateTime(b))
        return fromSerial(toNumber(a) + toNumber(b));
    if (isInteger(a) && isInteger(b))
        return integerOrNumber(a.toLongLong(), b.toLongLong(), addOverflow, a.toDouble() + b.toDouble());
    return toNumber(a) + toNumber(b);
}

QVariant subtract(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return {};
    // The difference of two dates is a number of days, 0.5 for twelve hours; a date less a number
    // is again a date.
    if (isDateTime(a) && isDateTime(b))
        return toSerial(a.toDateTime()) - toSerial(b.toDateTime());
    if (isDateTime(a))
        return fromSerial(toSerial(a.toDateTime()) - toNumber(b));
    if (isInteger(a) && isInteger(b))
        return integerOrNumber(a.toLongLong(), b.toLongLong(), subOverflow, a.toDouble() - b.toDouble());
    return toNumber(a) - toNumber(b);
}

QVariant multiply(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return {};
    if (isInteger(a) && isInteger(b))
        return integerOrNumber(a.toLongLong(), b.toLongLong(), mulOverflow, a.toDouble() * b.toDouble());
    return toNumber(a) * toNumber(b);
}

QVariant divide(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return {};
    const double divisor = toNumber(b);
    const double dividend = toNumber(a);
    if (divisor == 0)
        throw EvaluationError(QStringLiteral("division by zero"));
    // The quotient is a Double even for two integers: 7 / 2 is 3.5.
    return dividend / divisor;
}

QVariant intDivide(const QVariant &a, const QVariant &b)
{
    qint64 dividend = 0;
    qint64 divisor = 0;
    if (!integerDivision(a, b, &dividend, &divisor))
        return {};
    // The smallest qint64 divided by -1 does not fit and would be undefined, so the division is
    // done as 0 - dividend with its overflow check. Other quotients are cut towards zero: -7 by 2
    // gives -3.
    if (divisor == -1)
        return integerOrNumber(0, dividend, subOverflow, -double(dividend));
    return dividend / divisor;
}

QVariant modulo(const QVariant &a, const QVariant &b)
{
    qint64 dividend = 0;
    qint64 divisor = 0;
    if (!integerDivision(a, b, &dividend, &divisor))
        return {};
    // The remainder by -1 is 0 anyway, and the smallest qint64 % -1 would be undefined. The sign
    // follows the dividend: -7 by 2 leaves -1.
    return divisor == -1 ? qint64(0) : dividend % divisor;
}

QVariant negate(const QVariant &a)
{
    if (isNull(a))
        return {};
    // The smallest qint64 has no positive counterpart and is negated as a Double.
    if (isInteger(a) && a.toLongLong() != std::numeric_limits<qint64>::min())
        return -a.toLongLong();
    return -toNumber(a);
}

// Returns -1, 0 or 1. The cases go from the most specific pair of types to plain numbers, so their
// order decides how a mixed pair is read.
int compare(const QVariant &a, const QVariant &b)
{
    // Two nulls are equal, and null comes before every other value.
    if (isNull(a) || isNull(b))
        return int(!isNull(a)) - int(!isNull(b));
    if (isText(a) && isText(b)) {
        const QString x = a.toString();
        const QString y = b.toString();
        if (x == y)
            return 0;
        const int c = turkishCollator().compare(x, y);
        // Different texts the collator ranks equal are ordered by their character codes, so 0
        // means identical texts.
        return c != 0 ? sign(c) : sign(x.compare(y));
    }
    // Compared as integers, since neighbours above 2^53 can become the same double.
    if (isInteger(a) && isInteger(b))
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    // In the four mixed cases from here the text must read as a Boolean or a date; otherwise the
    // conversion throws.
    if (isBoolean(a) && isText(b))
        return int(a.toBool()) - int(toBoolean(b));
    if (isText(a) && isBoolean(b))
        return int(toBoolean(a)) - int(b.toBool());
    if (isDateTime(a) && isText(b))
        return sign(toSerial(a.toDateTime()) - toSerial(toDateTime(b)));
    if (isText(a) && isDateTime(b))
        return sign(toSerial(toDateTime(a)) - toSerial(b.toDateTime()));
    if (isText(a) || isText(b)) {
        double x = 0;
        double y = 0;
        // A text that reads as a number is compared by value, so "10" is greater than 9. If it
        // does not, both sides are compared as texts, and that second call ends in the text case
        // above.
        const bool xNumber = isText(a) ? textToNumber(a.toString(), &x) : (x = toNumber(a), true);
        const bool yNumber = isText(b) ? textToNumber(b.toString(), &y) : (y = toNumber(b), true);
        if (xNumber && yNumber)
            return sign(x - y);
        return compare(toText(a), toText(b));
    }
    return sign(toNumber(a) - toNumber(b));
}

QVariant logicalAnd(const QVariant &a, const QVariant &b)
{
    // Two integers are combined bit by bit: 6 and 3 give 2. Any other pair is read as Booleans,
    // null being false, so 6 and True give True.
    if (isInteger(a) && isInteger(b))
        return a.toLongLong() & b.toLongLong();
    return toBoolean(a) && toBoolean(b);
}

QVariant logicalOr(const QVariant &a, const QVariant &b)
{
    if (isInteger(a) && isInteger(b))
        return a.toLongLong() | b.toLongLong();
    // As in logicalAnd, the second operand is not converted when the first decides, so an
    // unreadable one then goes unnoticed.
    return toBoolean(a) || toBoolean(b);
}

QVariant logicalXor(const QVariant &a, const QVariant &b)
{
    if (isInteger(a) && isInteger(b))
        return a.toLongLong() ^ b.toLongLong();
    // Both sides are always converted here, so either can throw.
    return toBoolean(a) != toBoolean(b);
}

QVariant logicalNot(const QVariant &a)
{
    // Flips all bits of an integer: 0 gives -1 and 1 gives -2, not a Boolean. Null gives True.
    if (isInteger(a))
        return ~a.toLongLong();
    return !toBoolean(a);
}

} // namespace report::values
