/*
 * Runs a table of format strings, numbers and expected texts through formatDelphiFloat, one test
 * per row. The row's name appears in the failure message and, cleaned up, in the test's own name,
 * so covering another format takes a new row with a name of its own. The texts are read as UTF-8,
 * which lets a row hold Turkish letters.
 */
#include "sdm/DelphiNumberFormat.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *format;
    double value;
    const char *expected;
};

// The program's separators are the Turkish ones: ',' for decimals, '.' for thousands.
const Case kCases[] = {
    {"two decimals round half away", "0.00", 2.345, "2,35"},
    {"thousands switched on by a comma", ",0.00", 1234567.891, "1.234.567,89"},
    {"hash drops trailing zeros", "#,##0.##", 1234.5, "1.234,5"},
    {"hash keeps no lone decimal point", "#,##0.##", 1234, "1.234"},
    {"no integer zero shown for hash", "#.##", 0.5, ",5"},
    {"leading zeros pad", "0000", 42, "0042"},
    {"negative gets a minus", "0.00", -3.5, "-3,50"},
    {"negative section replaces the sign", "0.00;(0.00)", -3.5, "(3,50)"},
    {"zero section", "0.00;-0.00;'Yok'", 0, "Yok"},
    {"rounding to zero uses the zero section", "0.00;-0.00;'Yok'", 0.001, "Yok"},
    {"literal text around the number", "Toplam: ,0.00 TL", 1500, "Toplam: 1.500,00 TL"},
    {"quoted text is not a placeholder", "'#'0", 7, "#7"},
    {"literals between digits split them", "00-00", 1234, "12-34"},
    {"extra digits go to the first slot", "0-0", 1234, "123-4"},
    {"scientific", "0.00E+00", 12345, "1,23E+04"},
    {"empty format is the plain number", "", 12.5, "12,5"},
    {"a negative rounding to zero has no sign", "0", -0.2, "0"},
};

class DelphiNumberFormat : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(DelphiNumberFormat, FormatsAsTheSuiteWritesIt)
{
    const Case &c = GetParam();
    EXPECT_EQ(formatDelphiFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.name;
}

// GoogleTest wants parameter names that are unique and made of ASCII letters, digits and
// underscores, so every other character becomes '_': "zero section" turns into "zero_section". Two
// names that differ just in punctuation would clash. The cast is needed because isalnum is
// undefined for a negative char.
INSTANTIATE_TEST_SUITE_P(Cases, DelphiNumberFormat, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             std::string n = info.param.name;
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });
