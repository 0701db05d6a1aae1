/*
 * Converts between the platform's date-time number, solar calendar dates and text. Going out, the
 * number is split into a day number and milliseconds, decoded into calendar parts and written by
 * Formatter according to a format string. Coming in, a text or a year, month and day is checked
 * and counted into a day number, which is then laid onto a Gregorian date. Both directions meet in
 * the day number and in IsSolarLeapYear, so a change to the leap rule or the epoch constant moves
 * them together.
 */
#include "solar/SolarCalendar.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kMsPerDay = 86400000;
// The day number of 30 December 1899, the platform's day 0.
constexpr int kPlatformEpoch = 466699;

const QDate &platformEpoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

int yearLength(int year)
{
    return IsSolarLeapYear(year) ? 366 : 365;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Writes one format into the result; expansions of the settings' formats recurse once.
class Formatter {
public:
    // Both arguments are kept by reference and must outlive the formatter.
    Formatter(const TSolarDateTime &t, const TFormatSettings &s) : m_t(t), m_s(s) {}

    // The output and the parsing state are never reset, so one formatter serves one run.
    QString run(const QString &format)
    {
        append(format.isEmpty() ? QStringLiteral("c") : format, 0);
        return m_out;
    }

private:
    void append(const QString &f, int level)
    {
        // Level 0 is the caller's format and level 1 a format taken from the settings; anything
        // deeper writes nothing. Without this limit a ShortDateFormat that itself contains "ddddd"
        // would expand without end.
        if (level > 1)
            return;
        qsizetype i = 0;
        const qsizetype n = f.size();
        // Measures the run of one letter in either case and moves i past it. It starts at 1
        // because the caller has already matched the character at i.
        auto count = [&](QChar letter) {
            qsizetype c = 1;
            while (i + c < n && f[i + c].toUpper() == letter)
                ++c;
            i += c;
            return int(c);
        };
        auto startsWith = [&](const char *word) { return f.mid(i).startsWith(QLatin1String(word), Qt::CaseInsensitive); };
        while (i < n) {
            const QChar ch = f[i];
            // Either quote character toggles the quoted state, and neither is written out. Text
            // between them is copied as it is, so letters there are not taken for format elements.
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
                m_quoted = !m_quoted;
                ++i;
                continue;
            }
            if (m_quoted) {
                m_out += ch;
                ++i;
                continue;
            }
            const QChar up = ch.toUpper();
            if (up == QLatin1Char('A')) {
                if (startsWith("am/pm")) {
                    // The marker is copied from the format itself and so keeps its case: "AM/PM"
                    // gives PM and "am/pm" gives pm. The "a/p" form does the same with one letter,
                    // while "ampm" takes its text from the settings.
                    m_out += m_t.Hour < 12 ? f.mid(i, 2) : f.mid(i + 3, 2);
                    i += 5;
                    twelveHour();
                } else if (startsWith("a/p")) {
                    m_out += m_t.Hour < 12 ? f.mid(i, 1) : f.mid(i + 2, 1);
                    i += 3;
                    twelveHour();
                } else if (startsWith("ampm")) {
                    m_out += m_t.Hour < 12 ? m_s.TimeAMString : m_s.TimePMString;
                    i += 4;
                    twelveHour();
                } else {
                    m_out += ch;
                    ++i;
                }
                continue;
            }
            if (up == QLatin1Char('C')) {
                count(up);
                append(m_s.ShortDateFormat, level + 1);
                if (m_t.Hour != 0 && m_t.Minute != 0 && m_t.Second != 0) {
                    m_out += QLatin1Char(' ');
                    append(m_s.LongTimeFormat, level + 1);
                }
                continue;
            }
            if (up == QLatin1Char('D')) {
                const int c = count(up);
                m_afterHour = false;
                // One or two letters give the day number, three or four a weekday name; five
                // expand to the short date format and more to the long one.
                if (c <= 2)
                    m_out += c == 1 ? QString::number(m_t.Day) : twoDigits(m_t.Day);
                else if (c == 3)
                    m_out += m_s.ShortDayNames[m_t.DayOfWeek];
                else if (c == 4)
                    m_out += m_s.LongDayNames[m_t.DayOfWeek];
                else if (c == 5)
                    append(m_s.ShortDateFormat, level + 1);
                else
                    append(m_s.LongDateFormat, level + 1);
                continue;
            }
            if (up == QLatin1Char('M')) {
                const int c = count(up);
                // Letters are compared without case, so "MM" and "mm" look alike and the position
                // decides: in "hh:mm" the run follows an hour and means minutes, in "yyyy/MM" it
                // means the month. Separators leave the flag alone, other date and time elements
                // clear it. Three or more letters give a month name even after an hour.
                if (m_afterHour && c <= 2) {
                    m_out += c == 1 ? QString::number(m_t.Minute) : twoDigits(m_t.Minute);
                } else if (c <= 2) {
                    m_out += c == 1 ? QString::number(m_t.Month) : twoDigits(m_t.Month);
                } else {
                    m_out += c == 3 ? m_s.ShortMonthNames[m_t.Month - 1] : m_s.LongMonthNames[m_t.Month - 1];
                }
                m_afterHour = false;
                continue;
            }
            if (up == QLatin1Char('N')) {
                const int c = count(up);
                m_afterHour = false;
                m_out += c == 1 ? QString::number(m_t.Minute) : twoDigits(m_t.Minute);
                continue;
            }
            if (up == QLatin1Char('H')) {
                const int c = count(up);
                // Where the hour stands, and with how many digits, is remembered because an am/pm
                // marker is met only later and then has to rewrite it.
                m_hourPos = m_out.size();
                m_hourTwoDigits = c >= 2;
                m_out += m_hourTwoDigits ? twoDigits(m_t.Hour) : QString::number(m_t.Hour);
                m_hourLen = m_out.size() - m_hourPos;
                m_afterHour = true;
                continue;
            }
            if (up == QLatin1Char('S')) {
                const int c = count(up);
                m_afterHour = false;
                m_out += c == 1 ? QString::number(m_t.Second) : twoDigits(m_t.Second);
                continue;
            }
            if (up == QLatin1Char('Z')) {
                const int c = count(up);
                m_afterHour = false;
                m_out += c >= 3 ? QStringLiteral("%1").arg(m_t.MilliSecond, 3, 10, QLatin1Char('0'))
                                : QString::number(m_t.MilliSecond);
                continue;
            }
            if (up == QLatin1Char('Y')) {
                const int c = count(up);
                m_afterHour = false;
                // One or two letters give the last two digits, so 1402 becomes "02"; longer runs
                // give the year padded to four digits.
                m_out += c <= 2 ? twoDigits(m_t.Year % 100) : QStringLiteral("%1").arg(m_t.Year, 4, 10, QLatin1Char('0'));
                continue;
            }
            if (up == QLatin1Char('T')) {
                const int c = count(up);
                m_afterHour = false;
                append(c == 1 ? m_s.ShortTimeFormat : m_s.LongTimeFormat, level + 1);
                continue;
            }
            // The two separators are placeholders for those in the settings; other characters are
            // copied unchanged.
            if (ch == QLatin1Char('/'))
                m_out += m_s.DateSeparator;
            else if (ch == QLatin1Char(':'))
                m_out += m_s.TimeSeparator;
            else
                m_out += ch;
            ++i;
        }
    }

    // An am/pm element turns the hour written before it into the 12-hour form.
    void twelveHour()
    {
        if (m_hourPos < 0)
            return;
        int h = m_t.Hour;
        // Hour 0 becomes 12, 1 to 12 stay, and 13 to 23 lose 12: with "hh" 15 turns into "03",
        // with "h" into "3".
        if (h == 0)
            h = 12;
        else if (h > 12)
            h -= 12;
        m_out.replace(m_hourPos, m_hourLen, m_hourTwoDigits ? twoDigits(h) : QString::number(h));
        // Forgetting the position keeps a second marker from rewriting the same hour, whose length
        // may have changed.
        m_hourPos = -1;
    }

    const TSolarDateTime &m_t;
    const TFormatSettings &m_s;
    QString m_out;
    bool m_quoted = false;
    bool m_afterHour = false;
    qsizetype m_hourPos = -1;
    qsizetype m_hourLen = 0;
    bool m_hourTwoDigits = false;
};

TFormatSettings persianSettings()
{
    TFormatSettings s;
    s.DateSeparator = QStringLiteral("/");
    s.TimeSeparator = QStringLiteral(":");
    s.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    s.LongDateFormat = QStringLiteral("yyyy/MM/dd");
    s.ShortTimeFormat = QStringLiteral("hh:mm AMPM");
    s.LongTimeFormat = QStringLiteral("hh:mm:ss AMPM");
    s.TimeAMString = QStringLiteral("ق.ظ");
    s.TimePMString = QStringLiteral("ب.ظ");
    s.CurrencyString = QStringLiteral("ريال");
    s.CurrencyFormat = 2;
    s.CurrencyDecimals = 2;
    s.LongMonthNames = {QStringLiteral("فروردين"), QStringLiteral("ارديبهشت"), QStringLiteral("خرداد"),
                        QStringLiteral("تير"),     QStringLiteral("مرداد"),    QStringLiteral("شهريور"),
                        QStringLiteral("مهر"),     QStringLiteral("آبان"),     QStringLiteral("آذر"),
                        QStringLiteral("دي"),      QStringLiteral("بهمن"),     QStringLiteral("اسفند")};
    s.ShortMonthNames = {QStringLiteral("فرو"), QStringLiteral("ارد"), QStringLiteral("خرد"), QStringLiteral("تير"),
                         QStringLiteral("مرد"), QStringLiteral("شهر"), QStringLiteral("مهر"), QStringLiteral("آبا"),
                         QStringLiteral("آذر"), QStringLiteral("دي"),  QStringLiteral("بهم"), QStringLiteral("اسف")};
    // The day names begin with Saturday to match DayOfWeek, which indexes them directly.
    s.LongDayNames = {QStringLiteral("شنبه"),    QStringLiteral("يكشنبه"),  QStringLiteral("دوشنبه"),
                      QStringLiteral("سهشنبه"),  QStringLiteral("چهارشنبه"), QStringLiteral("پنجشنبه"),
                      QStringLiteral("جمعه")};
    s.ShortDayNames = {QStringLiteral("ش"), QStringLiteral("ي"), QStringLiteral("د"), QStringLiteral("س"),
                       QStringLiteral("چ"), QStringLiteral("پ"), QStringLiteral("ج")};
    return s;
}

} // namespace

// The extern declaration in the header gives this constant external linkage. It is filled at
// program start, so static initialisers in other source files cannot count on it being ready.
const TFormatSettings PersianFormatSettings = persianSettings();

bool IsSolarLeapYear(int year)
{
    // Each year moves the remainder on by 31 modulo 128, so any 128 consecutive years contain 31
    // leap years. For 1399, 1437 * 31 = 44547 leaves 3, a leap year; 1400 leaves 34 and is a
    // common one.
    return ((year + 38) * 31) % 128 < 31;
}

TSolarTimeStamp DateTimeToSolarTimeStamp(double dateTime)
{
    TSolarTimeStamp s;
    // Truncation and the absolute fraction follow the platform's rule that the time of day counts
    // forward even for negative values: -1.25 is 06:00 on 29 December 1899, not 18:00 on the 28th.
    const double whole = std::trunc(dateTime);
    s.Date = int(whole) + kPlatformEpoch;
    s.Time = int(std::nearbyint(std::fabs(dateTime - whole) * kMsPerDay));
    return s;
}

TSolarDateTime DecodeSolarTimeStamp(TSolarTimeStamp stamp)
{
    while (stamp.Time > kMsPerDay - 1)
        stamp.Time -= kMsPerDay;
    if (stamp.Date < 1 || stamp.Time < 0)
        throw SolarConvertError(QStringLiteral("'%1.%2' is not a valid timestamp").arg(stamp.Date).arg(stamp.Time));
    int year = 1;
    int d = stamp.Date;
    // Takes whole years off until less than 366 is left. Day number 466699 ends in year 1278 with
    // d = 285.
    while (d >= 366) {
        d -= yearLength(year);
        ++year;
    }
    // The last day of a year needs care, as the loop knows only the limit 366. Day 366 of a leap
    // year arrives as 0 in the following year, so the year is stepped back; day 365 of a common
    // year is set to 0 as well. After the decrement both are -1, which stands for the last day of
    // Esfand.
    if (d == 0)
        --year;
    else if (d == 365 && !IsSolarLeapYear(year))
        d = 0;
    --d;
    TSolarDateTime t;
    t.Year = quint16(year);
    if (d == -1) {
        t.Month = 12;
        t.Day = IsSolarLeapYear(year) ? 30 : 29;
    } else if (d > 186) {
        // From here d counts from zero. Six months of 31 days make 186, then come months of 30: d
        // = 284 gives 98 / 30 + 7 = 10 and 98 % 30 + 1 = 9, the 9th of month 10. The value 186
        // itself takes the other branch, which also yields the 1st of month 7.
        t.Month = quint16((d - 186) / 30 + 7);
        t.Day = quint16((d - 186) % 30 + 1);
    } else {
        t.Month = quint16(d / 31 + 1);
        t.Day = quint16(d % 31 + 1);
    }
    // The offset 5 makes Saturday 0: 30 December 1899 was a Saturday, and 466699 + 5 is divisible
    // by 7.
    t.DayOfWeek = quint16((stamp.Date + 5) % 7);
    t.Hour = quint16(stamp.Time / 3600000);
    t.Minute = quint16((stamp.Time % 3600000) / 60000);
    t.Second = quint16((stamp.Time % 60000) / 1000);
    t.MilliSecond = quint16(stamp.Time % 1000);
    return t;
}

TSolarDateTime DecodeSolarDateTime(double dateTime)
{
    return DecodeSolarTimeStamp(DateTimeToSolarTimeStamp(dateTime));
}

QString FormatSolarDateTime(const QString &format, double dateTime, const TFormatSettings &settings)
{
    // The decoded parts are a temporary that lives until the end of this statement, long enough
    // for the formatter's reference to it.
    return Formatter(DecodeSolarDateTime(dateTime), settings).run(format);
}

QString SolarDateToStr(double dateTime, const TFormatSettings &settings)
{
    return FormatSolarDateTime(settings.ShortDateFormat, dateTime, settings);
}

double PlatformTarihi(const QDate &date)
{
    // Dates before the epoch give negative numbers. An invalid QDate gives 0, the same as the
    // epoch itself, so callers must check validity first.
    return double(platformEpoch().daysTo(date));
}

QDate SolarToGregorian(int year, int month, int day)
{
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return {};
    // Months 1 to 6 have 31 days and 7 to 11 have 30; the twelfth has 30 only in a leap year, so
    // 30 Esfand of a common year is rejected.
    const int monthLength = month <= 6 ? 31 : month <= 11 ? 30 : (IsSolarLeapYear(year) ? 30 : 29);
    if (day > monthLength)
        return {};
    int number = 0;
    for (int y = 1; y < year; ++y)
        number += yearLength(y);
    number += month <= 6 ? (month - 1) * 31 + day : 186 + (month - 7) * 30 + day;
    // The day number is turned into a distance from the epoch: 1 Farvardin 1400 is day 510975,
    // which lies 44276 days after it, on 21 March 2021.
    return platformEpoch().addDays(number - kPlatformEpoch);
}

QDate SolarStrToDate(const QString &text)
{
    // The two separators are matched independently, so "1400/1-5" is accepted too. Apart from
    // outer blanks nothing may surround the date, so a text with a time fails. The year is taken
    // literally: "99" means year 99.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,4})[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return SolarToGregorian(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}
