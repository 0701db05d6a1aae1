#include "db/SqlRewriter.h"

#include <gtest/gtest.h>

namespace {

struct RewriteCase {
    const char *fault;
    const char *tsql;
    const char *sqlite;
};

const RewriteCase kCases[] = {
    {"n_prefix_left_in_literal", "SELECT * FROM [USER] WHERE KODU = N'ahmet'", "SELECT * FROM [USER] WHERE KODU = 'ahmet'"},
    {"nolock_hint_kept", "SELECT  * FROM [LOG] WITH(NOLOCK )  WHERE ( (1=0) )", "SELECT  * FROM [LOG]   WHERE ( (1=0) )"},
    {"index_hint_kept", "SELECT * FROM [USER] WITH(NOLOCK , INDEX=IX1) ", "SELECT * FROM [USER]  "},
    {"bare_nolock_kept", "SELECT SIRANO FROM SAYACLAR (NOLOCK) WHERE [TABLENAME] = 'X'",
     "SELECT SIRANO FROM SAYACLAR  WHERE [TABLENAME] = 'X'"},
    {"function_parens_taken_for_hint", "SELECT COUNT(*) FROM T", "SELECT COUNT(*) FROM T"},
    {"dbo_schema_left", "SELECT * FROM dbo.CONFIG", "SELECT * FROM CONFIG"},
    {"three_part_setup_name", "INSERT INTO VESNOSETUP..TRANSACTION_LOG (UUID) VALUES ('a')",
     "INSERT INTO VESNOSETUP.TRANSACTION_LOG (UUID) VALUES ('a')"},
    {"three_part_with_dbo", "SELECT * FROM VESNOSETUP.dbo.LANGDICT", "SELECT * FROM VESNOSETUP.LANGDICT"},
    {"isnull_keyword_clash", "SELECT ISNULL(SIRANO,0) + 1 FROM S", "SELECT IFNULL(SIRANO,0) + 1 FROM S"},
    {"top_at_statement_level", "SELECT TOP 10 KODU FROM [USER] ORDER BY KODU", "SELECT KODU FROM [USER] ORDER BY KODU LIMIT 10"},
    {"top_in_subquery", "SELECT * FROM A WHERE X IN (SELECT TOP 1 Y FROM B ORDER BY Y) AND Z=1",
     "SELECT * FROM A WHERE X IN (SELECT Y FROM B ORDER BY Y LIMIT 1) AND Z=1"},
    {"distinct_top", "SELECT DISTINCT TOP (5) A FROM T", "SELECT DISTINCT A FROM T LIMIT 5"},
    {"convert_type_argument", "SELECT CONVERT(INT, '12') AS N", "SELECT TSQL_CONVERT('INT', '12') AS N"},
    {"convert_with_style", "SELECT CONVERT(VARCHAR(10), TARIH, 104) FROM P",
     "SELECT TSQL_CONVERT('VARCHAR(10)', TARIH, 104) FROM P"},
    {"cast_to_datetime_takes_the_year", "SELECT * FROM T WHERE CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME) = 'x'",
     "SELECT * FROM T WHERE TSQL_CONVERT('DATETIME',TSQL_CONVERT('NVARCHAR(10)',[TARIH],126) ) = 'x'"},
    {"cast_to_other_types_kept", "SELECT CAST(A AS INT), CAST(B AS VARCHAR(5)) FROM T",
     "SELECT CAST(A AS INT), CAST(B AS VARCHAR(5)) FROM T"},
    {"varchar_max_type", "ALTER TABLE T ADD C NVARCHAR(MAX)", "ALTER TABLE T ADD C NVARCHAR"},
    {"dateadd_part_is_a_column", "SELECT DATEADD(day, 1, GETDATE())", "SELECT DATEADD('day', 1, GETDATE())"},
    {"strings_are_not_rewritten", "SELECT 'WITH(NOLOCK) TOP 5 dbo.x ISNULL(' AS S", "SELECT 'WITH(NOLOCK) TOP 5 dbo.x ISNULL(' AS S"},
    {"brackets_are_not_rewritten", "SELECT [ISNULL] FROM [dbo.T]", "SELECT [ISNULL] FROM [dbo.T]"},
    {"bracket_name_holding_a_bracket_double_quoted", "SELECT * FROM [A]]B \"C\"]..[USER]", "SELECT * FROM \"A]B \"\"C\"\"\".[USER]"},
    {"identity_variable", "SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
    {"isolation_statement", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "PRAGMA read_uncommitted = 1"},
    {"truncate", "TRUNCATE TABLE X", "DELETE FROM X"},
    {"left_is_a_join_keyword", "SELECT LEFT(A, 2) FROM T LEFT JOIN U ON 1=1", "SELECT TSQL_LEFT(A, 2) FROM T LEFT JOIN U ON 1=1"},
};

void PrintTo(const RewriteCase &c, std::ostream *os)
{
    *os << c.fault;
}

class Rewrite : public ::testing::TestWithParam<RewriteCase> {};

} // namespace

TEST_P(Rewrite, TranslatesTsqlForSqlite)
{
    EXPECT_EQ(rewriteTsqlForSqlite(QString::fromUtf8(GetParam().tsql)), QString::fromUtf8(GetParam().sqlite));
}

INSTANTIATE_TEST_SUITE_P(Cases, Rewrite, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(SqlRewriter, SplitsScriptsButNotTriggerBodiesOrStrings)
{
    EXPECT_EQ(splitSqlStatements(QStringLiteral("A; B ;; 'x;y'; -- c;\n")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("'x;y'"), QStringLiteral("-- c;")}));
    const QString trigger = QStringLiteral("CREATE TRIGGER T AFTER INSERT ON X BEGIN UPDATE Y SET A=1; DELETE FROM Z; END");
    EXPECT_EQ(splitSqlStatements(trigger + QStringLiteral("; SELECT 1")),
              (QStringList{trigger, QStringLiteral("SELECT 1")}));
}
