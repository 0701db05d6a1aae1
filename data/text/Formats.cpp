/*
 * Formats dates, times and numbers as text, and reads numbers back, by the one settings object
 * that Formatlar hands out. The object is built on first use and returned by a mutable reference,
 * so a change to it shows in the next conversion.
 */
#include "text/Formats.h"

#include <cmath>

ProgramFormatlari &Formatlar()
{
    static ProgramFormatlari f;
    return f;
}

QChar TarihAyiraci()
{
    for (const QChar c : Formatlar().kisaTarih)
        if (!c.isLetter())
            return c;
    return QLatin1Char('/');
}

QString KisaTarihMetni(const QDate &d)
{
    return d.toString(Formatlar().kisaTarih);
}

QString UzunSaatMetni(const QTime &t)
{
    return t.toString(Formatlar().uzunSaat);
}

QString TarihSaatMetni(const QDateTime &dt)
{
    return KisaTarihMetni(dt.date()) + QLatin1Char(' ') + UzunSaatMetni(dt.time());
}

bool MetniSayiyaCevir(const QString &text, double *out)
{
    QString t = text.trimmed();
    const QChar dec = Formatlar().ondalikAyirac;
    // Only the program's decimal separator counts; a point under a comma format is an error,
    // as the conversion of the original does.
    if (dec != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.')))
            return false;
        t.replace(dec, QLatin1Char('.'));
    } else if (t.contains(QLatin1Char(','))) {
        return false;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

QString SayiBicimle(double x, int digits)
{
    const QString plain = QString::number(std::fabs(x), 'f', digits);
    QString whole = plain.section(QLatin1Char('.'), 0, 0);
    const QString frac = plain.section(QLatin1Char('.'), 1);
    // Works from the right, so earlier insertions never shift later positions: "1234567" gets
    // separators at 4, then 1, giving "1.234.567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, Formatlar().binlikAyirac);
    QString out = whole;
    if (digits > 0)
        out += Formatlar().ondalikAyirac + frac;
    // -0.001 with two digits has rounded to "0.00", so it gets no minus sign.
    return x < 0 && plain.toDouble() != 0 ? QLatin1Char('-') + out : out;
}
