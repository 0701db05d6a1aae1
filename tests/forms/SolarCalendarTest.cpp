/*
 * Checks the conversion between Gregorian dates and the solar calendar in both directions, along
 * with leap years, time of day, format strings and rejected input. Most tests turn a QDate into a
 * day number with PlatformTarihi, whose fraction carries the time of day, and then decode or
 * format that number. The reverse path, through SolarStrToDate and SolarToGregorian, must lead
 * back to the same date.
 */
#include "solar/SolarCalendar.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

struct SolarCase {
    const char *fault;
    QDate gregorian;
    const char *solar;
    // 0 stands for Saturday, the weekday of 2023-10-07; -1 leaves the weekday unchecked.
    int dayOfWeek;
};

// The first six months have 31 days, hence "1402/06/31" directly before "1402/07/01". Year 1403
// counts as common here, so 365 days after 2024-03-20 the year 1404 begins on 2025-03-20; a
// 33-year leap table would break that row.
const SolarCase kDates[] = {
    {"mid_year_month_and_weekday", QDate(2023, 10, 7), "1402/07/15", 0},
    {"platform_day_zero", QDate(1899, 12, 30), "1278/10/09", -1},
    {"last_day_of_common_year", QDate(2024, 3, 19), "1402/12/29", -1},
    {"first_day_after_common_year", QDate(2024, 3, 20), "1403/01/01", -1},
    {"leap_rule_not_the_33_year_table", QDate(2025, 3, 20), "1404/01/01", -1},
    {"first_day_of_second_half", QDate(2023, 9, 23), "1402/07/01", -1},
    {"last_day_of_first_half", QDate(2023, 9, 22), "1402/06/31", -1},
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SolarCase &c, std::ostream *os)
{
    *os << c.fault;
}

class SolarDates : public ::testing::TestWithParam<SolarCase> {};

} // namespace

TEST_P(SolarDates, ConvertBothWays)
{
    const SolarCase &c = GetParam();
    const double x = PlatformTarihi(c.gregorian);
    EXPECT_EQ(SolarDateToStr(x), QString::fromLatin1(c.solar));
    if (c.dayOfWeek >= 0) {
        EXPECT_EQ(DecodeSolarDateTime(x).DayOfWeek, c.dayOfWeek);
    }
    EXPECT_EQ(SolarStrToDate(QString::fromLatin1(c.solar)), c.gregorian);
}

INSTANTIATE_TEST_SUITE_P(Examples, SolarDates, ::testing::ValuesIn(kDates),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(SolarCalendar, LeapYearEndsOnEsfand30AndEveryDayRoundTrips)
{
    int leap = 0;
    for (int y = 1390; y <= 1420; ++y) {
        if (!IsSolarLeapYear(y))
            continue;
        ++leap;
        const QDate last = SolarToGregorian(y, 12, 30);
        ASSERT_TRUE(last.isValid());
        const TSolarDateTime t = DecodeSolarDateTime(PlatformTarihi(last));
        EXPECT_EQ(t.Month, 12);
        EXPECT_EQ(t.Day, 30);
        EXPECT_EQ(SolarToGregorian(y + 1, 1, 1), last.addDays(1));
    }
    // Keeps the loop from passing emptily if no year between 1390 and 1420 were reported as leap.
    EXPECT_GE(leap, 6);
    EXPECT_FALSE(IsSolarLeapYear(1403));
    EXPECT_FALSE(SolarToGregorian(1402, 12, 30).isValid()) << "1402 is a common year";

    // Covers each day of the six years 1990 to 1995 and stops at the first that does not come back
    // unchanged.
    for (QDate d(1990, 1, 1); d < QDate(1996, 1, 1); d = d.addDays(1)) {
        const TSolarDateTime t = DecodeSolarDateTime(PlatformTarihi(d));
        ASSERT_EQ(SolarToGregorian(t.Year, t.Month, t.Day), d) << d.toString(Qt::ISODate).toStdString();
    }
}

TEST(SolarCalendar, TimeOfDayAndFormats)
{
    const double base = PlatformTarihi(QDate(2023, 10, 7));
    // 13:05:09.045
    const double x = base + (13 * 3600000.0 + 5 * 60000.0 + 9000 + 45) / 86400000.0;
    const TSolarDateTime t = DecodeSolarDateTime(x);
    EXPECT_EQ(t.Hour, 13);
    EXPECT_EQ(t.Minute, 5);
    EXPECT_EQ(t.Second, 9);
    EXPECT_EQ(t.MilliSecond, 45);

    const TFormatSettings &s = PersianFormatSettings;
    // After an hour, mm means minutes; standing alone, as in the next check, it means the month.
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("hh:mm"), x, s), QStringLiteral("13:05"));
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("mm"), x, s), QStringLiteral("07")) << "mm alone is the month";
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("yy/m/d"), x, s), QStringLiteral("02/7/15"));
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("h:nn:ss.zzz"), x, s), QStringLiteral("13:05:09.045"));
    // An am/pm marker anywhere in the format switches the hour to the 12-hour clock, so 13 is
    // already written as 01 before the marker is reached.
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("hh:nn am/pm"), x, s), QStringLiteral("01:05 pm"));
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("h A/P"), x, s), QStringLiteral("1 P"));
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("hh ampm"), x, s), QStringLiteral("01 ") + s.TimePMString);
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("'yyyy' yyyy"), x, s), QStringLiteral("yyyy 1402"));
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("dddd mmmm"), x, s), s.LongDayNames[0] + QLatin1Char(' ') + s.LongMonthNames[6]);
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("ddddd"), x, s), QStringLiteral("1402/07/15"));
    EXPECT_EQ(FormatSolarDateTime(QString(), base, s), QStringLiteral("1402/07/15")) << "empty format is c; midnight adds no time";
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("c"), x, s),
              QStringLiteral("1402/07/15 01:05:09 ") + s.TimePMString);

    const double midnight = base + 0.0;
    EXPECT_EQ(FormatSolarDateTime(QStringLiteral("h am/pm"), midnight, s), QStringLiteral("12 am"));
}

TEST(SolarCalendar, TimeRoundingUpToMidnightStaysOnTheSameDay)
{
    const double base = PlatformTarihi(QDate(2023, 10, 7));
    // 86399999.6 ms rounds to 86400000, a full day. The time wraps to 00:00 while the day stays at
    // 15 and does not move on to 16.
    const double almost = base + 86399999.6 / 86400000.0;
    const TSolarDateTime t = DecodeSolarDateTime(almost);
    EXPECT_EQ(t.Day, 15);
    EXPECT_EQ(t.Hour, 0);
    EXPECT_EQ(t.Minute, 0);
    EXPECT_EQ(t.MilliSecond, 0);
}

TEST(SolarCalendar, DatesBeforeTheEpochRaiseTheConversionError)
{
    try {
        DecodeSolarTimeStamp(TSolarTimeStamp{0, 0});
        FAIL() << "no error";
    } catch (const SolarConvertError &e) {
        EXPECT_EQ(e.text(), QStringLiteral("'0.0' is not a valid timestamp"));
    }
    // The second value is valid here, so the negative first value alone must cause the error.
    EXPECT_THROW(DecodeSolarTimeStamp(TSolarTimeStamp{-1, 5}), SolarConvertError);
    EXPECT_EQ(DecodeSolarTimeStamp(TSolarTimeStamp{0, 1}).Year, 1);
}
