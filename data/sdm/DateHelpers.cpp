/*
 * Works out the first and last day of the month or year a date falls in, and reads a date from
 * fixed text positions.
 */
#include "sdm/DateHelpers.h"

#include "sdm/EConvertError.h"

QDate AyinIlkGunu(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate AyinSonGunu(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QDate YilinIlkGunu(const QDate &d)
{
    return QDate(d.year(), 1, 1);
}

QDate YilinSonGunu(const QDate &d)
{
    return QDate(d.year(), 12, 31);
}

QDate MetniTariheCevir(const QString &text)
{
    bool dayOk = false;
    bool monthOk = false;
    bool yearOk = false;
    // Only these positions are read, so "05.03.2024 10:15" gives 5 March 2024.
    const int day = text.mid(0, 2).toInt(&dayOk);
    const int month = text.mid(3, 2).toInt(&monthOk);
    const int year = text.mid(6, 4).toInt(&yearOk);
    const QDate d(year, month, day);
    // isValid refuses days the calendar lacks, such as 31.02.
    if (!dayOk || !monthOk || !yearOk || !d.isValid())
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}
