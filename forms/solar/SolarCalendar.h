#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <stdexcept>

// Solar Hijri (Persian) calendar arithmetic on the platform's date-time value: days since
// 30 December 1899 as the integer part, the time of day as the fraction.

// A conversion that cannot be done (a date before the solar epoch).
class SolarConvertError : public std::runtime_error {
public:
    explicit SolarConvertError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

struct TSolarTimeStamp {
    int Time = 0;  // milliseconds since midnight
    int Date = 0;  // day number; day 1 is 1 Farvardin of year 1
};

struct TSolarDateTime {
    quint16 Year = 0;
    quint16 Month = 0;
    quint16 DayOfWeek = 0;  // 0 = Saturday ... 6 = Friday
    quint16 Day = 0;
    quint16 Hour = 0;
    quint16 Minute = 0;
    quint16 Second = 0;
    quint16 MilliSecond = 0;
};

// The platform's format-settings record, as far as date and time formatting reads it.
struct TFormatSettings {
    QString DateSeparator;
    QString TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    QString TimeAMString;
    QString TimePMString;
    QString CurrencyString;
    int CurrencyFormat = 0;
    int CurrencyDecimals = 0;
    std::array<QString, 12> ShortMonthNames;  // index 0 is month 1
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;     // index 0 is Saturday
    std::array<QString, 7> LongDayNames;
};

extern const TFormatSettings PersianFormatSettings;

bool IsSolarLeapYear(int year);
TSolarTimeStamp DateTimeToSolarTimeStamp(double dateTime);
// Throws SolarConvertError for a day number below 1 or a negative time.
TSolarDateTime DecodeSolarTimeStamp(TSolarTimeStamp stamp);
TSolarDateTime DecodeSolarDateTime(double dateTime);
// The platform's date-time formatting on solar dates (format elements as the platform's).
QString FormatSolarDateTime(const QString &format, double dateTime, const TFormatSettings &settings);
QString SolarDateToStr(double dateTime, const TFormatSettings &settings = PersianFormatSettings);

// The platform date-time value of a date (its midnight).
double PlatformTarihi(const QDate &date);

// The Gregorian date of a solar date; an invalid QDate when the solar date does not exist.
QDate SolarToGregorian(int year, int month, int day);
// Reads a solar date text "yyyy/mm/dd" (also with "." or "-" between the parts).
QDate SolarStrToDate(const QString &text);
