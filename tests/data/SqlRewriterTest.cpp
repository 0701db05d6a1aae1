/*
 * Checks the translation of T-SQL into SQLite's dialect, the splitting of scripts into statements
 * and the recognition of statements that may change columns. Most of the translation is covered by
 * a table of input and output pairs, which a parameterised test turns into one named test each.
 * Another test feeds a large generated script through the same function to bound its running time.
 * All of it works on text alone; no database is opened.
 */
#include "db/SqlRewriter.h"
#include "db/SqlTokens.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// The fault text also becomes the name of the test, so it has to be unique within the table and
// may hold only letters, digits and underscores.
struct RewriteCase {
    const char *fault;
    const char *tsql;
    const char *sqlite;
};

// Outputs are compared to the blank: a removed hint leaves the blanks around it, and a rewritten
// CAST keeps the one before its closing parenthesis. TOP n turns into LIMIT n at the end of its
// own SELECT, which inside a subquery means before the closing parenthesis. TOP 100 PERCENT is
// dropped, as it takes all rows, but 50 PERCENT is left alone because it is no row count. Several
// rows hold look-alikes that must stay unchanged, such as COUNT(*), strings, bracketed names and
// LEFT JOIN.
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
    {"top_100_percent_left_as_a_word", "SELECT TOP 100 PERCENT * FROM (SELECT A FROM T) T ORDER BY A",
     "SELECT * FROM (SELECT A FROM T) T ORDER BY A"},
    {"top_100_percent_in_parentheses", "SELECT TOP (100) PERCENT * FROM T", "SELECT * FROM T"},
    {"top_share_taken_for_a_count", "SELECT TOP 50 PERCENT * FROM T", "SELECT TOP 50 PERCENT * FROM T"},
    {"convert_type_argument", "SELECT CONVERT(INT, '12') AS N", "SELECT TSQL_CONVERT('INT', '12') AS N"},
    {"convert_with_style", "SELECT CONVERT(VARCHAR(10), TARIH, 104) FROM P",
     "SELECT TSQL_CONVERT('VARCHAR(10)', TARIH, 104) FROM P"},
    {"literal_in_a_convert_type_turned_into_code", "SELECT CONVERT('a', x)", "SELECT TSQL_CONVERT('''A''', x)"},
    {"cast_to_datetime_takes_the_year", "SELECT * FROM T WHERE CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME) = 'x'",
     "SELECT * FROM T WHERE TSQL_CONVERT('DATETIME',TSQL_CONVERT('NVARCHAR(10)',[TARIH],126) ) = 'x'"},
    {"cast_to_other_types_kept", "SELECT CAST(A AS INT), CAST(B AS VARCHAR(5)) FROM T",
     "SELECT CAST(A AS INT), CAST(B AS VARCHAR(5)) FROM T"},
    {"varchar_max_type", "ALTER TABLE T ADD C NVARCHAR(MAX)", "ALTER TABLE T ADD C NVARCHAR"},
    {"type_glued_to_the_next_word", "ALTER TABLE T ADD C NVARCHAR(MAX)NOT NULL", "ALTER TABLE T ADD C NVARCHAR NOT NULL"},
    {"dateadd_part_is_a_column", "SELECT DATEADD(day, 1, GETDATE())", "SELECT DATEADD('day', 1, GETDATE())"},
    {"strings_are_not_rewritten", "SELECT 'WITH(NOLOCK) TOP 5 dbo.x ISNULL(' AS S", "SELECT 'WITH(NOLOCK) TOP 5 dbo.x ISNULL(' AS S"},
    {"brackets_are_not_rewritten", "SELECT [ISNULL] FROM [dbo.T]", "SELECT [ISNULL] FROM [dbo.T]"},
    {"bracket_name_holding_a_bracket_double_quoted", "SELECT * FROM [A]]B \"C\"]..[USER]", "SELECT * FROM \"A]B \"\"C\"\"\".[USER]"},
    {"identity_variable", "SELECT @@IDENTITY", "SELECT last_insert_rowid()"},
    {"isolation_statement", "SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED", "PRAGMA read_uncommitted = 1"},
    {"truncate", "TRUNCATE TABLE X", "DELETE FROM X"},
    {"at_sign_inside_a_name_taken_for_a_variable", "SELECT A@@IDENTITY FROM T", "SELECT A@@IDENTITY FROM T"},
    {"left_is_a_join_keyword", "SELECT LEFT(A, 2) FROM T LEFT JOIN U ON 1=1", "SELECT TSQL_LEFT(A, 2) FROM T LEFT JOIN U ON 1=1"},
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same one as RewriteCase. Without it a failing case would be printed as raw bytes.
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

// The generator names each test after its fault instead of a running number, so a failure says
// what went wrong.
INSTANTIATE_TEST_SUITE_P(Cases, Rewrite, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(SqlRewriter, SplitsScriptsButNotTriggerBodiesOrStrings)
{
    // The empty piece between the two semicolons is dropped, pieces are trimmed, and semicolons
    // inside a string or a comment do not split.
    EXPECT_EQ(splitSqlStatements(QStringLiteral("A; B ;; 'x;y'; -- c;\n")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("'x;y'"), QStringLiteral("-- c;")}));
    const QString trigger = QStringLiteral("CREATE TRIGGER T AFTER INSERT ON X BEGIN UPDATE Y SET A=1; DELETE FROM Z; END");
    // The semicolons between BEGIN and END belong to the trigger; only the one after END starts a
    // new statement.
    EXPECT_EQ(splitSqlStatements(trigger + QStringLiteral("; SELECT 1")),
              (QStringList{trigger, QStringLiteral("SELECT 1")}));
}

TEST(SqlRewriter, CostGrowsWithTheTextNotWithItsSquare)
{
    // 650 KB holding 40,000 rewritten constructs of every kind; the rewriting used to take
    // the text's length for each one of them.
    QString tsql;
    for (int i = 0; i < 4000; ++i)
        tsql += QStringLiteral("SELECT TOP 1 dbo.A.X, ISNULL(dbo.B.Y, N'z'), CONVERT(INT, C), CAST(D AS DATE) FROM dbo.T WITH (NOLOCK) "
                               "WHERE K IN (SELECT TOP (2) K FROM dbo.U (NOLOCK));\n");
    QElapsedTimer timer;
    timer.start();
    const QString sqlite = rewriteTsqlForSqlite(tsql);
    // The limit is wide, so that a slow machine passes while a cost growing with the square of the
    // length does not.
    EXPECT_LT(timer.elapsed(), 3000) << "it took 20 s when every construct cost the whole text";
    // The semicolon in the searched text matters: the outer LIMIT has to stand at the very end of
    // its statement, behind the subquery with its own LIMIT 2. One for each of the 4000 rounds.
    EXPECT_EQ(sqlite.count(QStringLiteral("LIMIT 1;")), 4000);
    EXPECT_EQ(sqlite.count(QStringLiteral("dbo.")), 0);
    EXPECT_EQ(sqlite.count(QStringLiteral("NOLOCK")), 0);
    // A fast run proves nothing if constructs were skipped, so the results are counted too. The
    // blank after D is the one that stood before AS.
    EXPECT_EQ(sqlite.count(QStringLiteral("TSQL_CONVERT('DATE',D )")), 4000);
}

TEST(SqlTokens, StatementsThatMayChangeColumnsAreRecognised)
{
    // Words inside strings and comments do not count, and INTO counts after SELECT, where it makes
    // a table, but not after INSERT or MERGE. A procedure call counts whatever its name, with EXEC
    // or, as the first word, without it, since its text does not show what it does.
    const struct {
        const char *sql;
        bool changes;
    } cases[] = {
        {"SELECT * FROM T WHERE A = 'ALTER TABLE'", false},
        {"  -- ALTER\n INSERT INTO T (A) VALUES (1)", false},
        {"UPDATE T SET A = 1; DELETE FROM T", false},
        {"MERGE INTO T USING U ON 1=1 WHEN MATCHED THEN DELETE;", false},
        {"ALTER TABLE T ADD C INT", true},
        {"IF NOT EXISTS (SELECT 1) ALTER TABLE T ADD C INT", true},
        {"UPDATE T SET A = 1; ALTER TABLE T ADD C INT", true},
        {"SELECT A INTO YEDEK FROM T", true},
        {"EXEC SP_X 1", true},
        {"SP_RENAME 'T.A', 'B'", true},
        {"DECLARE @V INT EXEC P @V OUTPUT SELECT @V", true},
        {"drop table t", true},
    };
    // The cases share one test, so the statement is added to the message to tell which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(mayChangeSchema(QString::fromUtf8(c.sql)), c.changes) << c.sql;
}
