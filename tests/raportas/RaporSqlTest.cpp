/*
 * Checks the rules a report statement goes through as plain text, with no database involved.
 * Macros are replaced from the values in `RaporMakrolari`, whose flags decide which replacements
 * apply; other functions tell whether a statement is refused and whether it is a query or a
 * command. Most tests are tables of a statement and its expected result, so a new case is a new
 * row.
 */
#include "raportas/RaporSql.h"

#include <gtest/gtest.h>

namespace {

// Only the business date is set; each test adds the values and flags it needs. The date carries
// its own quotes because it is put into the statement as it stands.
RaporMakrolari makrolar()
{
    RaporMakrolari m;
    m.programTarihi = QStringLiteral("'2024-03-05'");
    return m;
}

} // namespace

TEST(RaporSql, BusinessDateMacro)
{
    // The first text names the fault that a failure would mean. Each expected result ends in one
    // more blank than the input, and a macro before ")" gets a blank after its value as well.
    // After "<", or as part of a longer word such as BUGUNKU, the name is left alone.
    const struct {
        const char *fault;
        const char *sql;
        const char *expected;
    } rows[] = {
        {"a blank-framed macro stays", "SELECT * FROM K WHERE T = BUGUN AND A=1",
         "SELECT * FROM K WHERE T = '2024-03-05' AND A=1 "},
        {"a macro at the line's end stays (no blank appended)", "SELECT * FROM K WHERE T=BUGUN",
         "SELECT * FROM K WHERE T='2024-03-05' "},
        {"a macro before a parenthesis stays", "SELECT * FROM K WHERE (T=BUGUN)", "SELECT * FROM K WHERE (T='2024-03-05' ) "},
        {"a greater-than macro stays", "SELECT * FROM K WHERE T>BUGUN AND A=1",
         "SELECT * FROM K WHERE T>'2024-03-05' AND A=1 "},
        {"every occurrence is not replaced", "SELECT BUGUN BUGUN FROM K", "SELECT '2024-03-05' '2024-03-05' FROM K "},
        {"a less-than form is replaced", "SELECT * FROM K WHERE T<BUGUN", "SELECT * FROM K WHERE T<BUGUN "},
        {"a word holding the macro is replaced", "SELECT BUGUNKU FROM K", "SELECT BUGUNKU FROM K "},
    };
    for (const auto &r : rows)
        EXPECT_EQ(RaporMakrolariniUygula(QString::fromUtf8(r.sql), makrolar()), QString::fromUtf8(r.expected)) << r.fault;
}

TEST(RaporSql, PeriodMacrosOnlyInThePersonnelKindAndInAnyCase)
{
    // The macros come in three forms here: bare names, names in square brackets and subselects.
    // The brackets vanish with the replacement, so "F=[AKTIFFIRMAID]" becomes "F=7".
    const QString sql = QStringLiteral("SELECT * FROM B WHERE AY=aktifDonemAy AND YIL=(select max(donemyil) from donem) "
                                       "AND F=[AKTIFFIRMAID] AND Y2=[AktifDonemYil] AND A2=[(SELECT MAX(DONEMAY) FROM DONEM)]");
    RaporMakrolari m = makrolar();
    m.donemAy = 3;
    m.donemYil = 2024;
    m.firmaId = 7;
    // The period values are already set, so it is the `personel` flag alone that holds the
    // replacement back.
    EXPECT_EQ(RaporMakrolariniUygula(sql, m), sql + QLatin1Char(' ')) << "another program kind has no periods";
    m.personel = true;
    EXPECT_EQ(RaporMakrolariniUygula(sql, m),
              QStringLiteral("SELECT * FROM B WHERE AY=3 AND YIL=2024 AND F=7 AND Y2=2024 AND A2=3 "));
}

TEST(RaporSql, JetQuotesTheDatePartOfDateDiff)
{
    const QString sql = QStringLiteral("SELECT DATEDIFF(d, GIRIS, CIKIS) FROM K");
    RaporMakrolari m = makrolar();
    EXPECT_EQ(RaporMakrolariniUygula(sql, m), sql + QLatin1Char(' '));
    // Only this flag changes between the two calls; the unit d is then written as a quoted string.
    m.jet = true;
    EXPECT_EQ(RaporMakrolariniUygula(sql, m), QStringLiteral("SELECT DATEDIFF(\"d\", GIRIS, CIKIS) FROM K "));
}

TEST(RaporSql, RefusedStatements)
{
    // USERID, CONFIG and PTARIH are refused even in a plain SELECT. FOLYOISL may be read but not
    // deleted from or updated, and letter case makes no difference.
    const struct {
        const char *sql;
        bool refused;
    } rows[] = {
        {"SELECT USERID FROM CARI", true},
        {"select * from config", true},
        {"SELECT * FROM PTARIH", true},
        {"DELETE FROM FOLYOISL", true},
        {"update folyoisl set A=1", true},
        {"SELECT * FROM FOLYOISL", false},
        {"SELECT * FROM CARI", false},
        {"UPDATE CARI SET ADI='X'", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(RaporSqlReddedilir(QString::fromUtf8(r.sql)), r.refused) << r.sql;
}

TEST(RaporSql, QueriesAndCommands)
{
    // Up to three leading blanks still count as a query and four do not. The last row makes sure
    // that the word SELECT inside a value does not turn a command into a query.
    const struct {
        const char *sql;
        bool query;
    } rows[] = {
        {"SELECT 1", true},
        {"select 1", true},
        {"   SELECT 1", true},
        {"    SELECT 1", false},
        {"(SELECT 1)", true},
        {"TRANSFORM SUM(A) SELECT B FROM C PIVOT D", true},
        {"EXEC SP_X", false},
        {"UPDATE CARI SET ADI='SELECT'", false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(RaporSorgusuMu(QString::fromUtf8(r.sql)), r.query) << r.sql;
    // The dotted i becomes a plain I, not the Turkish İ, and ı, ş and ğ stay as they are.
    EXPECT_EQ(AsciiBuyukHarf(QStringLiteral("select ışık iğne")), QStringLiteral("SELECT ışıK IğNE"))
        << "only a to z are upper-cased";
}
