/*
 * Runs formatDisplayValue() over two tables of values and formats and compares each result with
 * the text it must show. The first table covers numbers under patterns and C-style formats, the
 * second dates and values without a format. The expected texts use the program's Turkish
 * conventions: comma for decimals, dot for thousands.
 */
#include "engine/DisplayFormat.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace report;

// Sections are split by semicolons for positive, negative and zero values. The negative section
// brings its own marks, so -5 shows "(5,00)" without a minus; an empty one falls back on the first
// section with the sign.
TEST(DisplayFormat, NumbersUnderPatternsAndCStyleFormats)
{
    const struct {
        const char *what;
        // In a pattern 0 is a required digit and # an optional one: 42 under "00000" gives
        // "00042", while 0 under "###,###.##" gives nothing at all.
        const char *format;
        // Text is read as a number with the decimal comma where possible: "1234,5" is formatted
        // like 1234.5, "yok" stays as it is.
        QVariant value;
        // Empty separators mean the program's own. In the format itself the dot and comma only
        // mark positions; these two fields decide which characters are shown.
        const char *decimal;
        const char *thousands;
        // Ties round away from zero: 2.25 under "%5.1f" becomes "2,3", padded to five characters
        // with two blanks.
        const char *shown;
    } cases[] = {
        {"grouping with the program's separators", "#,##0.00", 1234.5, "", "", "1.234,50"},
        {"grouping with the object's separators", "#,##0.00", 1234.5, ".", ",", "1,234.50"},
        {"millions", "#,##0", 1234567.0, "", "", "1.234.567"},
        {"three whole digits take no separator", "#,##0.00", 123.5, "", "", "123,50"},
        {"six whole digits, no separator in front", "#,##0", 123456.0, "", "", "123.456"},
        {"nine whole digits, no separator in front", "#,##0", -123456789.0, "", "", "-123.456.789"},
        {"optional decimals", "###,###.##", 1234.5, "", "", "1.234,5"},
        {"optional digits of a zero show nothing", "###,###.##", 0.0, "", "", ""},
        {"no leading zero without a required digit", "###,###.##", 0.5, "", "", ",5"},
        {"required digits pad", "00000", qint64(42), "", "", "00042"},
        {"rounding to the pattern", "0.00", 2.006, "", "", "2,01"},
        {"a negative that rounds to zero has no sign", "0.00", -0.001, "", "", "0,00"},
        {"negative section", "0.00;(0.00);'Sıfır'", -5.0, "", "", "(5,00)"},
        {"zero section", "0.00;(0.00);'Sıfır'", 0.0, "", "", "Sıfır"},
        {"positive section", "0.00;(0.00);'Sıfır'", 5.0, "", "", "5,00"},
        {"empty negative section takes the sign", "#,##0.00;;'yok'", -1234.0, "", "", "-1.234,00"},
        {"quoted literals", "'TL '#,##0\" net\"", 1500.0, "", "", "TL 1.500 net"},
        {"literal between digits", "00-00", qint64(1234), "", "", "12-34"},
        {"C-style with grouping", "%2.2n", 1234567.891, "", "", "1.234.567,89"},
        {"C-style, three whole digits take no separator", "%2.2n", 999.5, "", "", "999,50"},
        {"C-style, six whole digits, no separator in front", "%2.2n", -123456.0, "", "", "-123.456,00"},
        {"C-style, nine whole digits, no separator in front", "%2.0n", 123456789.0, "", "", "123.456.789"},
        {"C-style fixed, no decimals", "%2.0f", 1234.6, "", "", "1235"},
        {"C-style fixed", "%2.2f", 3.14159, "", "", "3,14"},
        {"C-style negative", "%2.2n", -1234.5, "", "", "-1.234,50"},
        {"C-style integer", "%d", qint64(42), "", "", "42"},
        {"C-style width", "%5.1f", 2.25, "", "", "  2,3"},
        {"C-style within text", "Toplam: %2.2n TL", qint64(10), "", "", "Toplam: 10,00 TL"},
        {"a number held as text", "#,##0.00", QStringLiteral("1234,5"), "", "", "1.234,50"},
        {"a text that is no number shows as it is", "#,##0.00", QStringLiteral("yok"), "", "", "yok"},
        {"null shows nothing", "#,##0.00", QVariant(), "", "", ""},
    };
    // The literals hold Turkish letters in UTF-8, hence fromUtf8 for the formats and texts.
    for (const auto &c : cases) {
        const DisplayFormat f{FormatKind::Numeric, QString::fromUtf8(c.format), QString::fromUtf8(c.decimal),
                              QString::fromUtf8(c.thousands)};
        EXPECT_EQ(formatDisplayValue(c.value, f), QString::fromUtf8(c.shown)) << c.what;
    }
}

TEST(DisplayFormat, DatesUnderPatternsAndValuesWithoutAFormat)
{
    // Month 3 and minute 7 differ, so that "HH:MM" giving "14:07" proves MM after the hours is
    // read as minutes, not as the month. The single digits tell "d" (5) from "dd" (05).
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct {
        const char *what;
        FormatKind kind;
        // A slash stands for the date separator and not for itself: "dd/mm/yy" shows "31.12.23".
        const char *format;
        // Without a format a date shows its time only when that is not midnight, so the same day
        // appears once with 14:07:09 and once alone.
        QVariant value;
        const char *shown;
    } cases[] = {
        {"HH:MM is hours and minutes", FormatKind::DateTime, "HH:MM", at, "14:07"},
        {"day, month and year", FormatKind::DateTime, "dd.mm.yyyy", at, "05.03.2024"},
        {"Turkish month name", FormatKind::DateTime, "d mmmm yyyy", at, "5 Mart 2024"},
        {"Turkish day name", FormatKind::DateTime, "dddd", at, "Salı"},
        {"a date field's date", FormatKind::DateTime, "dd/mm/yy", QDate(2023, 12, 31), "31.12.23"},
        {"a text under a date format shows as it is", FormatKind::DateTime, "dd.mm.yyyy", QStringLiteral("yok"), "yok"},
        {"date and time without a format", FormatKind::Text, "", at, "05.03.2024 14:07:09"},
        {"a date at midnight without a format", FormatKind::Text, "", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05.03.2024"},
        {"a number without a format", FormatKind::Text, "", 1234.5, "1234,5"},
        {"a Boolean without a format", FormatKind::Text, "", true, "True"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDisplayValue(c.value, {c.kind, QString::fromUtf8(c.format), {}, {}}), QString::fromUtf8(c.shown)) << c.what;
}
