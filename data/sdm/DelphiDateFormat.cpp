/*
 * Renders a date-time by walking the format once from left to right. Quoted text is copied first;
 * otherwise runLength measures the run of one repeated character, whose letter picks the value and
 * whose length picks its form. The walk carries one piece of state between runs: whether an hour
 * came last, which decides the meaning of "m".
 */
#include "sdm/DelphiDateFormat.h"

#include "text/Formats.h"


namespace {

// Needs a valid index i. The result is at least 1, so the caller's walk moves forward each time.
qsizetype runLength(const QString &s, qsizetype i)
{
    const QChar c = s[i].toLower();
    qsizetype n = 1;
    while (i + n < s.size() && s[i + n].toLower() == c)
        ++n;
    return n;
}

QString padded(int value, qsizetype width)
{
    // The width is a minimum: 12 at width 1 stays "12".
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

} // namespace

QString formatDelphiDateTime(const QString &format, const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            // A quote that is not closed takes the rest of the format as literal text.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const qsizetype n = runLength(format, i);
        if (lc == QLatin1Char('d')) {
            if (n <= 2)
                out += padded(d.day(), n);
            else if (n == 3)
                out += Formatlar().adlar.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += Formatlar().adlar.dayName(d.dayOfWeek(), QLocale::LongFormat);
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Separators and quoted text leave afterHour set, so in "hh:mm dd.mm" the first "mm"
            // is minutes; printing them clears the flag and the second is the month.
            if (afterHour)
                out += padded(t.minute(), qMin<qsizetype>(n, 2));
            else if (n <= 2)
                out += padded(d.month(), n);
            else if (n == 3)
                out += Formatlar().adlar.monthName(d.month(), QLocale::ShortFormat);
            else
                out += Formatlar().adlar.monthName(d.month(), QLocale::LongFormat);
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // 2024 gives "24" for one or two letters and "2024" for more.
            out += n <= 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4);
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += padded(t.hour(), qMin<qsizetype>(n, 2));
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += padded(t.minute(), qMin<qsizetype>(n, 2));
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += padded(t.second(), qMin<qsizetype>(n, 2));
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += n >= 3 ? padded(t.msec(), 3) : QString::number(t.msec());
            afterHour = false;
        } else if (c == QLatin1Char('/')) {
            out += QString(n, TarihAyiraci());
        } else {
            out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}
