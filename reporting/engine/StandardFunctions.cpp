// The engine's own functions: the conversions, text, date and arithmetic routines that
// designs and default values call. Each follows the routine of the same name that report
// authors know: positions count from 1, dates are date-times, texts use the program's
// date, time and number formats.

#include "engine/DisplayFormat.h"
#include "engine/FunctionTable.h"
#include "engine/ReportError.h"
#include "engine/Values.h"

#include "sdm/DelphiDateFormat.h"
#include "text/Formats.h"

#include <QLocale>

#include <cmath>

namespace report {
namespace {

using namespace values;

// Category names, given as the third argument of the add calls below.
const QString kConversions = QStringLiteral("Conversions");
const QString kText = QStringLiteral("Text");
const QString kDates = QStringLiteral("Date and time");
const QString kArithmetic = QStringLiteral("Arithmetic");
const QString kOther = QStringLiteral("Other");

QString str(const QVariant &v) { return toText(v); }
QDate day(const QVariant &v) { return toDateTime(v).date(); }
// Puts a date at midnight unless a time is given. The functions that build a date from calendar
// parts return through here, so the range handling of dateTimeInRange applies to them all.
QDateTime at(const QDate &d, const QTime &t = QTime(0, 0)) { return dateTimeInRange(d, t); }

// A count of days, months or years to add: one that leads past the years 1 to 9999 from any
// date is out of range before the calendar has to add it.
int stepCount(const QVariant &v, qint64 mostFromAnyDate)
{
    const qint64 n = toInteger(v);
    // Checked on the 64-bit value, before the narrowing to int below. A step of 10000 years is
    // refused for any date; 9999 passes here although it may still lead too far from a particular
    // date.
    if (n > mostFromAnyDate || n < -mostFromAnyDate)
        throw EvaluationError(QStringLiteral("date out of range"));
    return int(n);
}
constexpr qint64 kMostDays = 3652058;  // from 1 January of the year 1 to 31 December 9999
// 119988 months, the whole span of years counted in months.
constexpr qint64 kMostMonths = 9999 * 12;
constexpr qint64 kMostYears = 9999;

QString asciiCase(const QString &s, bool upper)
{
    QString out = s;
    for (QChar &c : out)
        if (c.unicode() < 128)
            c = upper ? c.toUpper() : c.toLower();
    return out;
}

QDateTime encodeDate(qint64 y, qint64 m, qint64 d)
{
    // QDate refuses days such as 30 February, but it accepts years before 1 and after 9999, which
    // is why the year has its own test.
    const QDate date{int(y), int(m), int(d)};
    if (!date.isValid() || y < 1 || y > 9999)
        throw EvaluationError(QStringLiteral("%1-%2-%3 is not a valid date").arg(y).arg(m).arg(d));
    return at(date);
}

} // namespace

// Registers each function with its signature, a description, a category and the callback that
// computes it. Callbacks read their arguments by position without checking the count, so the
// indexes must follow the signature's order, and the table has to pass a full list, including
// defaults such as NumberOfMonths = 1.
void addStandardFunctions(FunctionTable &t)
{
    t.add(QStringLiteral("function IntToStr(Value: Int64): String"),
          QStringLiteral("The integer as text."), kConversions,
          [](const QVariantList &a) { return QString::number(toInteger(a[0])); });
    // Goes through toText as a number, so the result looks like any other number the engine turns
    // into text.
    t.add(QStringLiteral("function FloatToStr(Value: Extended): String"),
          QStringLiteral("The number as text."), kConversions,
          [](const QVariantList &a) { return toText(toNumber(a[0])); });
    t.add(QStringLiteral("function StrToInt(S: String): Int64"),
          QStringLiteral("The integer a text holds."), kConversions, [](const QVariantList &a) -> QVariant {
              bool ok = false;
              // Blanks around the digits are allowed, so " 42 " gives 42. An empty text, "4.5" or
              // a number beyond 64 bits fails, and the message shows the text as it was given.
              const qint64 n = str(a[0]).trimmed().toLongLong(&ok);
              if (!ok)
                  throw EvaluationError(QStringLiteral("\"%1\" is not a valid integer value").arg(str(a[0])));
              return n;
          });
    t.add(QStringLiteral("function StrToFloat(S: String): Extended"),
          QStringLiteral("The number a text holds."), kConversions, [](const QVariantList &a) -> QVariant {
              double d = 0;
              // A text that is no number raises an error instead of counting as 0.
              if (!MetniSayiyaCevir(str(a[0]), &d))
                  throw EvaluationError(QStringLiteral("\"%1\" is not a valid floating point value").arg(str(a[0])));
              return d;
          });
    // A time in the text is dropped: the result stands at midnight. StrToDateTime keeps it.
    t.add(QStringLiteral("function StrToDate(S: String): TDateTime"),
          QStringLiteral("The date a text holds."), kConversions,
          [](const QVariantList &a) { return at(day(str(a[0]))); });
    t.add(QStringLiteral("function StrToDateTime(S: String): TDateTime"),
          QStringLiteral("The date and time a text holds."), kConversions,
          [](const QVariantList &a) { return toDateTime(str(a[0])); });
    t.add(QStringLiteral("function DateToStr(Date: TDateTime): String"),
          QStringLiteral("The date as text."), kConversions,
          [](const QVariantList &a) { return KisaTarihMetni(day(a[0])); });
    // Only the time of day is used; the date part does not show.
    t.add(QStringLiteral("function TimeToStr(Time: TDateTime): String"),
          QStringLiteral("The time as text."), kConversions,
          [](const QVariantList &a) { return UzunSaatMetni(toDateTime(a[0]).time()); });
    t.add(QStringLiteral("function DateTimeToStr(DateTime: TDateTime): String"),
          QStringLiteral("The date and time as text."), kConversions,
          [](const QVariantList &a) { return toText(toDateTime(a[0])); });
    t.add(QStringLiteral("function FormatFloat(Format: String; Value: Extended): String"),
          QStringLiteral("The number under a pattern such as #,##0.00."), kConversions, [](const QVariantList &a) {
              // The separators are read from Formatlar() at each call, not fixed when the function
              // is registered. The comma and point in the pattern only mark where they go.
              return formatNumberPattern(str(a[0]), toNumber(a[1]), Formatlar().ondalikAyirac, Formatlar().binlikAyirac);
          });
    t.add(QStringLiteral("function FormatDateTime(Format: String; DateTime: TDateTime): String"),
          QStringLiteral("The date and time under a pattern such as dd.mm.yyyy hh:nn."), kConversions,
          [](const QVariantList &a) { return formatDelphiDateTime(str(a[0]), toDateTime(a[1])); });
    t.add(QStringLiteral("function VarToStr(Value: Variant): String"),
          QStringLiteral("Any value as text; a null value as empty text."), kConversions,
          [](const QVariantList &a) { return toText(a[0]); });

    t.add(QStringLiteral("function Copy(S: String; Index, Count: Integer): String"),
          QStringLiteral("Count characters of the text from position Index (1 is the first)."), kText,
          [](const QVariantList &a) {
              const QString s = str(a[0]);
              // An index below 1 counts as 1 and the count is not shortened for it: Copy("Report",
              // 0, 2) gives "Re".
              const qint64 index = qMax<qint64>(toInteger(a[1]), 1);
              const qint64 count = toInteger(a[2]);
              // Nothing to copy, or a start past the end, gives an empty text rather than an
              // error.
              if (count <= 0 || index > s.size())
                  return QString();
              // The count is capped at the text's length before it is narrowed, and mid stops at
              // the end by itself. Copy("Report", 3, 10) becomes mid(2, 6) and gives "port".
              return s.mid(index - 1, qsizetype(qMin<qint64>(count, s.size())));
          });
    // indexOf counts from 0 and returns -1 when nothing is found, so adding 1 gives both the
    // position and the 0 for none. Pos("por", "Report") is 3. The search is case-sensitive.
    t.add(QStringLiteral("function Pos(SubStr, S: String): Integer"),
          QStringLiteral("The position of the first SubStr in the text (1 is the first), 0 when none."), kText,
          [](const QVariantList &a) { return qint64(str(a[1]).indexOf(str(a[0])) + 1); });
    // Counts UTF-16 units, the same units that Copy and Pos use, so their positions fit together.
    t.add(QStringLiteral("function Length(S: String): Integer"),
          QStringLiteral("The number of characters of the text."), kText,
          [](const QVariantList &a) { return qint64(str(a[0]).size()); });
    t.add(QStringLiteral("function Trim(S: String): String"),
          QStringLiteral("The text without blanks at either end."), kText,
          [](const QVariantList &a) { return str(a[0]).trimmed(); });
    t.add(QStringLiteral("function TrimLeft(S: String): String"),
          QStringLiteral("The text without blanks at its start."), kText, [](const QVariantList &a) {
              const QString s = str(a[0]);
              qsizetype i = 0;
              // The bound is tested first, so a text of blanks alone ends the loop at its length
              // and gives an empty text.
              while (i < s.size() && s[i].isSpace())
                  ++i;
              return s.mid(i);
          });
    t.add(QStringLiteral("function TrimRight(S: String): String"),
          QStringLiteral("The text without blanks at its end."), kText, [](const QVariantList &a) {
              QString s = str(a[0]);
              // back() needs a non-empty text, hence the order of the two tests.
              while (!s.isEmpty() && s.back().isSpace())
                  s.chop(1);
              return s;
          });
    t.add(QStringLiteral("function UpperCase(S: String): String"),
          QStringLiteral("The text with the letters a to z in capitals."), kText,
          [](const QVariantList &a) { return asciiCase(str(a[0]), true); });
    t.add(QStringLiteral("function LowerCase(S: String): String"),
          QStringLiteral("The text with the letters A to Z in small letters."), kText,
          [](const QVariantList &a) { return asciiCase(str(a[0]), false); });
    // The Turkish locale is fixed, so the result does not depend on the machine's settings: i
    // becomes İ and ı becomes I. "Şişe" gives "ŞİŞE", where UpperCase gives "ŞIşE".
    t.add(QStringLiteral("function AnsiUpperCase(S: String): String"),
          QStringLiteral("The text in capitals, Turkish letters included."), kText,
          [](const QVariantList &a) { return QLocale(QLocale::Turkish).toUpper(str(a[0])); });
    t.add(QStringLiteral("function AnsiLowerCase(S: String): String"),
          QStringLiteral("The text in small letters, Turkish letters included."), kText,
          [](const QVariantList &a) { return QLocale(QLocale::Turkish).toLower(str(a[0])); });

    t.add(QStringLiteral("function Now: TDateTime"), QStringLiteral("The current date and time."), kDates,
          [](const QVariantList &) { return QDateTime::currentDateTime(); });
    t.add(QStringLiteral("function Date: TDateTime"), QStringLiteral("Today's date."), kDates,
          [](const QVariantList &) { return at(QDate::currentDate()); });
    // The time is put on the day of serial 0, not on today, so it can be compared with a result of
    // EncodeTime, which stands on the same day.
    t.add(QStringLiteral("function Time: TDateTime"), QStringLiteral("The current time."), kDates,
          [](const QVariantList &) { return fromSerial(0).addMSecs(QTime::currentTime().msecsSinceStartOfDay()); });
    t.add(QStringLiteral("function IncMonth(Date: TDateTime; NumberOfMonths: Integer = 1): TDateTime"),
          QStringLiteral("The date the given number of months later (earlier when negative); the day is kept "
                         "or becomes the month's last."),
          kDates, [](const QVariantList &a) {
              // The date and the time are handled apart, so the time of day is carried over
              // unchanged. From 31 January, one month later is 28 February, or 29 in a leap year.
              const QDateTime dt = toDateTime(a[0]);
              return at(dt.date().addMonths(stepCount(a[1], kMostMonths)), dt.time());
          });
    t.add(QStringLiteral("function IncDay(AValue: TDateTime; ANumberOfDays: Integer = 1): TDateTime"),
          QStringLiteral("The date the given number of days later."), kDates, [](const QVariantList &a) {
              // Whole days are added to the calendar date and the time of day is put back after. A
              // negative count goes back in time.
              const QDateTime dt = toDateTime(a[0]);
              return at(dt.date().addDays(stepCount(a[1], kMostDays)), dt.time());
          });
    t.add(QStringLiteral("function IncYear(AValue: TDateTime; ANumberOfYears: Integer = 1): TDateTime"),
          QStringLiteral("The date the given number of years later."), kDates, [](const QVariantList &a) {
              // 29 February moved to a year that is not a leap year becomes 28 February; the time
              // of day is kept.
              const QDateTime dt = toDateTime(a[0]);
              return at(dt.date().addYears(stepCount(a[1], kMostYears)), dt.time());
          });
    t.add(QStringLiteral("function StartOfTheMonth(AValue: TDateTime): TDateTime"),
          QStringLiteral("The first moment of the date's month."), kDates, [](const QVariantList &a) {
              const QDate d = day(a[0]);
              return at(QDate(d.year(), d.month(), 1));
          });
    t.add(QStringLiteral("function EndOfTheMonth(AValue: TDateTime): TDateTime"),
          QStringLiteral("The last moment of the date's month."), kDates, [](const QVariantList &a) {
              // daysInMonth knows leap years, so February ends on 28 or 29. The last millisecond
              // is used so that a comparison with <= takes in the whole last day.
              const QDate d = day(a[0]);
              return at(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59, 999));
          });
    t.add(QStringLiteral("function StartOfTheYear(AValue: TDateTime): TDateTime"),
          QStringLiteral("The first moment of the date's year."), kDates,
          [](const QVariantList &a) { return at(QDate(day(a[0]).year(), 1, 1)); });
    // Ends at the last millisecond, as EndOfTheMonth does, so 31 December is wholly inside the
    // year.
    t.add(QStringLiteral("function EndOfTheYear(AValue: TDateTime): TDateTime"),
          QStringLiteral("The last moment of the date's year."), kDates,
          [](const QVariantList &a) { return at(QDate(day(a[0]).year(), 12, 31), QTime(23, 59, 59, 999)); });
    t.add(QStringLiteral("function EncodeDate(Year, Month, Day: Word): TDateTime"),
          QStringLiteral("The date of the year, month and day."), kDates,
          [](const QVariantList &a) { return encodeDate(toInteger(a[0]), toInteger(a[1]), toInteger(a[2])); });
    t.add(QStringLiteral("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"),
          QStringLiteral("The time of the hour, minute, second and millisecond."), kDates, [](const QVariantList &a) {
              // QTime checks the ranges: the hour runs from 0 to 23, so 24:00 is refused rather
              // than carried into the next day.
              const QTime tm(int(toInteger(a[0])), int(toInteger(a[1])), int(toInteger(a[2])), int(toInteger(a[3])));
              if (!tm.isValid())
                  throw EvaluationError(QStringLiteral("the hour, minute, second and millisecond do not make a valid time"));
              // A serial counts days, so the milliseconds are divided by the 86400000 of one day:
              // 06:00 is 21600000 ms and gives 0.25.
              return fromSerial(tm.msecsSinceStartOfDay() / 86400000.0);
          });
    t.add(QStringLiteral("function DayOf(AValue: TDateTime): Word"), QStringLiteral("The day of the month."), kDates,
          [](const QVariantList &a) { return qint64(day(a[0]).day()); });
    t.add(QStringLiteral("function MonthOf(AValue: TDateTime): Word"), QStringLiteral("The month of the year."), kDates,
          [](const QVariantList &a) { return qint64(day(a[0]).month()); });
    t.add(QStringLiteral("function YearOf(AValue: TDateTime): Word"), QStringLiteral("The year."), kDates,
          [](const QVariantList &a) { return qint64(day(a[0]).year()); });
    // Qt numbers the days from 1 for Monday to 7 for Sunday. The remainder turns Sunday into 0,
    // and adding 1 gives Sunday 1, Monday 2 and Saturday 7.
    t.add(QStringLiteral("function DayOfWeek(Date: TDateTime): Integer"),
          QStringLiteral("The day of the week, 1 for Sunday to 7 for Saturday."), kDates,
          [](const QVariantList &a) { return qint64(day(a[0]).dayOfWeek() % 7 + 1); });
    t.add(QStringLiteral("function DaysBetween(ANow, AThen: TDateTime): Integer"),
          QStringLiteral("The number of whole days between the two dates."), kDates, [](const QVariantList &a) {
              // The order of the dates does not matter, and part days are cut off: 36 hours apart
              // gives 1, 23 hours gives 0. Serials are doubles, so an exact day can come out
              // slightly below a whole number; the added 1e-9 of a day, less than a millisecond,
              // keeps it from being cut to the day before.
              return qint64(std::floor(std::fabs(toSerial(toDateTime(a[0])) - toSerial(toDateTime(a[1]))) + 1e-9));
          });

    // nearbyint follows the current floating point rounding mode, which by default sends halves to
    // the even side: 2.5 gives 2 and 3.5 gives 4.
    t.add(QStringLiteral("function Round(X: Extended): Int64"),
          QStringLiteral("The nearest integer; halves go to the even neighbour."), kArithmetic,
          [](const QVariantList &a) { return qint64(std::nearbyint(toNumber(a[0]))); });
    // Cuts towards zero, so -2.7 gives -2, where rounding down would give -3.
    t.add(QStringLiteral("function Trunc(X: Extended): Int64"),
          QStringLiteral("The integer part of the number."), kArithmetic,
          [](const QVariantList &a) { return qint64(std::trunc(toNumber(a[0]))); });
    // Cuts as Trunc does but stays floating point, so large numbers need not fit a 64-bit integer.
    t.add(QStringLiteral("function Int(X: Extended): Extended"),
          QStringLiteral("The integer part of the number, as a number."), kArithmetic,
          [](const QVariantList &a) { return std::trunc(toNumber(a[0])); });
    t.add(QStringLiteral("function Frac(X: Extended): Extended"),
          QStringLiteral("The fraction part of the number."), kArithmetic, [](const QVariantList &a) {
              const double x = toNumber(a[0]);
              // The fraction keeps the number's sign: -2.75 gives -0.75, so Int and Frac add up to
              // the number again.
              return x - std::trunc(x);
          });
    t.add(QStringLiteral("function Abs(X: Variant): Variant"),
          QStringLiteral("The number without its sign."), kArithmetic, [](const QVariantList &a) -> QVariant {
              // Integers stay integers; going through a double would lose digits above 2 to the
              // power 53.
              if (isInteger(a[0]))
                  return a[0].toLongLong() < 0 ? negate(a[0]) : a[0];
              return std::fabs(toNumber(a[0]));
          });

    // The callback only picks from the list it is handed. Leaving the other value uncomputed has
    // to happen before this call, where the arguments are evaluated.
    t.add(QStringLiteral("function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant"),
          QStringLiteral("TrueValue when the condition holds, FalseValue otherwise; only the chosen value is computed."),
          kOther, [](const QVariantList &a) { return toBoolean(a[0]) ? a[1] : a[2]; });
}

} // namespace report
