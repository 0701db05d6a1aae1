/*
 * Converts between the box's text and a Gregorian date, with DateKind choosing the calendar in
 * both directions.
 */
#include "solar/TSolarDatePicker.h"

#include "solar/SolarCalendar.h"


TSolarDatePicker::TSolarDatePicker(QWidget *parent) : QLineEdit(parent) {}

QString TSolarDatePicker::SlashText() const
{
    QString t = text();
    t.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('/'));
    return t;
}

QDate TSolarDatePicker::GregorianDate() const
{
    if (DateKind == dkSolar)
        return SolarStrToDate(text());
    return QDate::fromString(SlashText().trimmed(), QStringLiteral("yyyy/M/d"));
}

void TSolarDatePicker::setGregorianDate(const QDate &date)
{
    if (!date.isValid()) {
        clear();
        return;
    }
    QString t = DateKind == dkSolar ? SolarDateToStr(PlatformTarihi(date)) : date.toString(QStringLiteral("yyyy/MM/dd"));
    // Both formats are turned to the chosen divider here; with the default one a Gregorian
    // 2024/03/05 shows as 2024.03.05.
    t.replace(QLatin1Char('/'), Divider);
    setText(t);
}
