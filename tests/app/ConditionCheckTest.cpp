// The table list's where-condition is used only when it is one condition.
#include "migration/ConditionCheck.h"

#include <gtest/gtest.h>

namespace {

// Runs conditionRefusal over a table of where-conditions and over a few control characters. An
// empty result means that the condition is accepted; other text is the refusal, which is also
// printed when an expectation fails. Each table row becomes a test of its own through the
// parameterised Condition fixture, named after the row.
struct ConditionCase {
    const char *name;
    const char *condition;  // quotes already single
    bool accepted;
};

// Totals are not enough for parentheses: in " AND KOD = 'K1') OR (1=1" one opens and one closes,
// yet the closing one comes first and would end the parenthesis placed around the condition.
// Quoting matters as well: a reader that ignores backticks takes the apostrophe in `'` as the
// start of a string running to the last apostrophe, and so overlooks the DELETE between them.
const ConditionCase kConditions[] = {
    {"empty", "", true},
    {"and_comparison", " AND DURUM = 'A'", true},
    {"or_inside_parentheses", " AND (TIP = 1 OR TIP = 2)", true},
    {"quoted_date", " AND [DATE] >= '2024-01-01'", true},
    {"in_list", " AND KOD IN ('A','B', N'Ç')", true},
    {"like_pattern", " AND ADI LIKE '%Otel%'", true},
    {"subquery_that_reads", " AND KOD IN (SELECT KOD FROM ACENTA WHERE AKTIF = 1)", true},
    {"keywords_inside_literals", " AND NOTLAR <> 'DELETE; DROP TABLE X -- ) ('", true},
    {"keyword_inside_a_longer_name", " AND DELETED_AT IS NULL AND UPDATEDBY = 'x'", true},
    {"bracketed_name", " AND [INSERT TARIHI] > '2024-01-01'", true},
    {"statement_after_closing_the_parentheses", ");DELETE FROM X;SELECT (1", false},
    {"or_that_escapes_the_guard", " AND KOD = 'K1') OR (1=1", false},
    {"unclosed_parenthesis", " AND ((KOD = 1)", false},
    {"separator_alone", " AND 1=1; ", false},
    {"line_comment", " AND 1=1 --", false},
    {"block_comment", " AND 1=1 /* x */", false},
    {"unclosed_string", " AND KOD = 'abc", false},
    {"unclosed_bracket", " AND [KOD = 1", false},
    {"delete_inside_parentheses", " AND (DELETE FROM X)", false},
    {"select_into", " AND KOD IN (SELECT KOD INTO YEDEK FROM X)", false},
    {"exec_lower_case", " AND 1 = (exec('x'))", false},
    {"extended_procedure", " AND 1 = (SELECT 1 FROM xp_cmdshell)", false},
    {"system_procedure", " AND sp_configure = 1", false},
    {"openrowset", " AND KOD IN (SELECT KOD FROM OPENROWSET('a','b','c'))", false},
    {"backtick_hides_a_quote_from_sqlite", " AND `'` = 1 ;DELETE FROM X;-- '", false},
    {"drop", " AND DROP = 1", false},
    {"doubled_bracket_that_sqlite_reads_as_an_end", " AND [x]];DELETE FROM T;--] = 1", false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConditionCase; otherwise a failure shows the row as raw bytes.
void PrintTo(const ConditionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Condition : public ::testing::TestWithParam<ConditionCase> {};

} // namespace

TEST_P(Condition, IsUsedOnlyWhenItIsOneCondition)
{
    const QString refusal = conditionRefusal(QString::fromUtf8(GetParam().condition));
    EXPECT_EQ(refusal.isEmpty(), GetParam().accepted) << refusal.toStdString();
}

TEST(ConditionCheck, AControlCharacterIsRefused)
{
    // SQLite's reader stops at a NUL: what follows it would never be read.
    EXPECT_FALSE(conditionRefusal(QStringLiteral(" AND (TIP") + QChar(0) + QStringLiteral(" = 1)")).isEmpty());
    EXPECT_FALSE(conditionRefusal(QStringLiteral(" AND TIP = 1\x1b")).isEmpty());
    // Carriage return, line feed and tab are the control characters that must still pass, since a
    // condition may be written over several lines.
    EXPECT_TRUE(conditionRefusal(QStringLiteral("\r\n AND\tTIP = 1\r\n")).isEmpty()) << "line breaks and tabs are blanks";
}

// The name of a row becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Condition, ::testing::ValuesIn(kConditions),
                         [](const auto &info) { return std::string(info.param.name); });
