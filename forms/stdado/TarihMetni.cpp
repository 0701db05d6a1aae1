/*
 * Reads typed text into dates and times. TarihSaatOku splits the text at its first blank and hands
 * the pieces to TarihOku and saatOku. TarihOku takes the meaning of each part from tarihSirasi and
 * widens a short year through tamYil. Results are written only once the whole text is accepted, so
 * a failed read leaves the caller's value as it was.
 */
#include "stdado/TarihMetni.h"

#include "text/Formats.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The positions of day, month and year in the short date format, e.g. "DMY".
QString tarihSirasi()
{
    QString order;
    for (const QChar c : Formatlar().kisaTarih.toUpper()) {
        const QChar part = c == QLatin1Char('D') ? QLatin1Char('D') : c == QLatin1Char('M') ? QLatin1Char('M')
                                                                       : c == QLatin1Char('Y') ? QLatin1Char('Y')
                                                                                               : QChar();
        if (!part.isNull() && !order.contains(part))
            order += part;
    }
    // Repeated letters count once, so "dd.MM.yyyy" gives "DMY"; a format lacking one of the three
    // falls back to that order.
    return order.size() == 3 ? order : QStringLiteral("DMY");
}

int tamYil(int year, int digits)
{
    if (digits > 2)
        return year;
    // In 2024 the pivot is 1974: 80 becomes 1980, while 24 first becomes 1924, lies before the
    // pivot and moves on to 2024.
    const int pivot = QDate::currentDate().year() - 50;
    year += pivot / 100 * 100;
    if (year < pivot)
        year += 100;
    return year;
}

bool saatOku(const QString &text, QTime *time)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return false;
    *time = t;
    return true;
}

} // namespace

bool TarihOku(const QString &text, QDate *date)
{
    static const QRegularExpression separators(QStringLiteral("[./-]"));
    const QStringList parts = text.trimmed().split(separators);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int values[3] = {0, 0, 0};
    int yearDigits = 4;
    const QString order = tarihSirasi();
    // Without a year the two parts are day and month in the format's order.
    const QString used = parts.size() == 3 ? order : QString(order).remove(QLatin1Char('Y'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        // toInt also takes a leading sign or blank; asking for a digit first refuses "+5".
        if (!ok || parts[i].isEmpty() || !parts[i].at(0).isDigit())
            return false;
        const QChar part = used[i];
        values[part == QLatin1Char('D') ? 0 : part == QLatin1Char('M') ? 1 : 2] = v;
        if (part == QLatin1Char('Y'))
            yearDigits = int(parts[i].size());
    }
    const int year = parts.size() == 3 ? tamYil(values[2], yearDigits) : QDate::currentDate().year();
    const QDate d(year, values[1], values[0]);
    if (!d.isValid())
        return false;
    *date = d;
    return true;
}

bool TarihSaatOku(const QString &text, QDateTime *dateTime)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    if (blank >= 0) {
        if (!TarihOku(t.left(blank), &date) || !saatOku(t.mid(blank + 1).trimmed(), &time))
            return false;
    } else if (!saatOku(t, &time) && !TarihOku(t, &date)) {
        return false;
    }
    *dateTime = QDateTime(date, time);
    return true;
}
