/*
 * Pins down how money amounts are written out in Turkish words. A table of amounts runs through
 * TutariYaziyaCevir, one test per row, and a separate test calls GroupToTurkishWords and
 * AmountToTurkishWords directly.
 */
#include "sdm/AmountInWords.h"
#include "text/TurkishNumberWords.h"

#include <gtest/gtest.h>

namespace {

struct AmountCase {
    // Doubles as the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *fault;
    double amount;
    const char *words;
};

// GoogleTest finds this by its name and argument type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << c.fault;
}

// Rounding to kuruş can reach the lira: 99.999 becomes 100.00. 0.125 is exactly 12.5 kuruş and
// goes to the even 12.
const AmountCase kAmounts[] = {
    {"thousands_group_of_one_is_Bin_with_kurus", 1234.56, "Bin ikiyüz otuz dört TL- elli altı KR"},
    {"hundreds_digit_of_one_is_yuz_alone", 100, "Yüz TL"},
    {"Bin_runs_into_the_hundreds", 1100, "Binyüz TL"},
    {"thousands_group_above_one_takes_bin", 5000, "Beş bin TL"},
    {"no_lira_leaves_TL_first", 0.50, "TL- elli KR"},
    {"zero_is_TL_alone", 0, "TL"},
    {"negative_amount_writes_no_words", -1234.56, "TL"},
    {"trillions", 5e12, "Beş trilyon TL"},
    {"one_trillion_is_bir_not_Bin", 1e12, "Bir trilyon TL"},
    {"kurus_rounding_to_100_carries_into_lira", 99.999, "Yüz TL"},
    {"thousands_of_one_after_millions_has_no_blank", 1001000, "Bir milyonBin TL"},
    {"dotted_capital_I_for_iki", 2, "İki TL"},
    {"dotted_capital_I_for_ikiyuz", 200, "İkiyüz TL"},
    {"half_kurus_rounds_to_even", 0.125, "TL- on iki KR"},
    {"every_scale_at_once", 123456789012.34, "Yüz yirmi üç milyar dörtyüz elli altı milyon yediyüz seksen dokuz bin on iki TL- otuz dört KR"},
};

class AmountInWords : public ::testing::TestWithParam<AmountCase> {};

} // namespace

TEST_P(AmountInWords, Writes)
{
    EXPECT_EQ(TutariYaziyaCevir(GetParam().amount), QString::fromUtf8(GetParam().words));
}

INSTANTIATE_TEST_SUITE_P(Amounts, AmountInWords, ::testing::ValuesIn(kAmounts),
                         [](const auto &info) { return std::string(info.param.fault); });

// 2000000000000005 has sixteen digits and is still exact as a double; without its leading 2 only
// the 5 is left to write.
TEST(TurkishNumberWords, GroupsAndTheFifteenDigitLimit)
{
    EXPECT_EQ(GroupToTurkishWords(QStringLiteral("000")), QString());
    EXPECT_EQ(GroupToTurkishWords(QStringLiteral("907")), QStringLiteral(" dokuzyüz yedi"));
    EXPECT_EQ(GroupToTurkishWords(QStringLiteral("110")), QStringLiteral("yüz on"));
    // The sixteenth digit from the right is dropped.
    EXPECT_EQ(AmountToTurkishWords(2000000000000005.0), QStringLiteral(" beş"));
    EXPECT_EQ(AmountToTurkishWords(-3), QString());
}
