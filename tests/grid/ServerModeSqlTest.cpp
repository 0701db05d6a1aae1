/*
 * Checks the SQL text and bound values that ServerModeSql and filterCondition produce for the SQL
 * Server dialect against literals, without a database. The first two tests build statements from
 * one shared builder and hand them to check() as a table of cases; the third turns filter trees
 * into conditions and compares those directly. Values are compared as ordered lists because the
 * question marks are positional: a right text with two values swapped would still ask for the
 * wrong rows.
 */
#include "FilterConditions.h"

#include "db/DataSet.h"
#include "db/SqlDialect.h"
#include "grid/ServerModeSql.h"

#include <QDateTime>
#include <gtest/gtest.h>

// The SQL Server text of the server mode's statements, written out exactly: what the
// program sends to the server cannot be run here, so every form is pinned.

namespace {

const SqlDialect &server()
{
    return SqlDialect::forEngine(DbEngine::SqlServer);
}

// Built on the first call and then shared as a const object, so a case passes its filter, order
// and row values as arguments. The base query ends in a table hint, which means a WHERE or ORDER
// BY cannot simply be appended; the expected texts therefore wrap it as a derived table.
const ServerModeSql &sql()
{
    static const ServerModeSql s(server(), QStringLiteral("SELECT * FROM CARI WITH (NOLOCK)"));
    return s;
}

// The types here decide how filterCondition converts a value: as a float field TUTAR turns the
// text "50,5" into 50.5, and as a date and time field TARIH turns a plain date into midnight of
// that day. Changing a type changes the expected parameters below.
QList<FieldDef> fields()
{
    QList<FieldDef> out;
    const auto add = [&out](const char *name, TFieldType type) {
        FieldDef f;
        f.name = QString::fromLatin1(name);
        f.dataType = type;
        out << f;
    };
    add("CARIID", TFieldType::ftInteger);
    add("ADI", TFieldType::ftWideString);
    add("SEHIR", TFieldType::ftWideString);
    add("TUTAR", TFieldType::ftFloat);
    add("ADET", TFieldType::ftInteger);
    add("TARIH", TFieldType::ftDateTime);
    add("AKTIF", TFieldType::ftBoolean);
    return out;
}

// SQL Server requires an alias on a derived table, hence the T. The inner text must stay the same
// as the query given to sql(), or the expected statements no longer match.
const QString T = QStringLiteral("(SELECT * FROM CARI WITH (NOLOCK)) T");

// The parameters are listed in the order of the question marks, and a value used by several marks
// is listed once for each.
struct Golden {
    const char *name;
    ServerModeSql::Statement statement;
    QString sql;
    QVariantList params;
};

// Uses EXPECT and not ASSERT, so one differing statement does not hide the cases after it; the
// name tells them apart in the output.
void check(const QList<Golden> &cases)
{
    for (const Golden &g : cases) {
        EXPECT_EQ(g.statement.sql, g.sql) << g.name;
        EXPECT_EQ(g.statement.params, g.params) << g.name;
    }
}

} // namespace

// A seek asks for the rows beyond a known row: beyond it in the first column, or equal there and
// beyond it in the second, and so on. SQL Server sorts nulls first ascending and last descending,
// so wherever a comparison runs towards smaller values, "IS NULL" has to be added or the rows
// without a value would never be reached.
TEST(ServerModeSql, PagesAreReadFromTheStartTheEndARowNumberOrByKeySeeksWrittenAsOrChains)
{
    // The key as last column makes the order total. After ("Ali", 7) a second "Ali" with key 9 is
    // still found, by the branch that compares keys under equal names.
    const QList<OrderColumn> byName = {{QStringLiteral("ADI")}, {QStringLiteral("CARIID")}};
    // Mixed directions give each column its own sign: going forwards, SEHIR uses ">" while the
    // descending TUTAR uses "<".
    const QList<OrderColumn> byCityAndAmount = {
        {QStringLiteral("SEHIR")}, {QStringLiteral("TUTAR"), true}, {QStringLiteral("CARIID")}};
    // The filter's value comes before those of the seek. In the filtered seek below, "ANKARA"
    // therefore stands first for the filter, then once in each of the three branches, giving seven
    // values in all.
    const SqlCondition ankara{QStringLiteral("[SEHIR] = ?"), {QStringLiteral("ANKARA")}};
    // Reversed reads return the row nearest the end or the seek position first, so the caller has
    // to turn them round. Starting from nulls, the branch for TUTAR disappears, since nothing
    // follows a null in descending order, and only the key 4 is left as a parameter. The sparse
    // index numbers rows from 1 and keeps 1, 101, 201 and so on, while OFFSET 500000 skips that
    // many rows and so reads the row with zero-based number 500000.
    check({
        {"the fields only", sql().describe(), QStringLiteral("SELECT TOP (0) * FROM ") + T, {}},
        {"first page", sql().firstRows({}, byName, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T + QStringLiteral(" ORDER BY [ADI], [CARIID]"), {}},
        {"last page: the order reversed", sql().lastRows({}, byName, 34),
         QStringLiteral("SELECT TOP (34) * FROM ") + T + QStringLiteral(" ORDER BY [ADI] DESC, [CARIID] DESC"), {}},
        {"seek by one sort column and the key",
         sql().rowsAfter({}, byName, {QStringLiteral("Ali"), 7}, false, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T +
             QStringLiteral(" WHERE [ADI] > ? OR ([ADI] = ? AND [CARIID] > ?) ORDER BY [ADI], [CARIID]"),
         {QStringLiteral("Ali"), QStringLiteral("Ali"), 7}},
        {"seek by two sort columns, the second descending, and the key, under a filter",
         sql().rowsAfter(ankara, byCityAndAmount, {QStringLiteral("ANKARA"), 50.0, 3}, false, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T +
             QStringLiteral(" WHERE ([SEHIR] = ?) AND ([SEHIR] > ? OR ([SEHIR] = ? AND ([TUTAR] < ? OR [TUTAR] IS NULL))"
                            " OR ([SEHIR] = ? AND [TUTAR] = ? AND [CARIID] > ?))"
                            " ORDER BY [SEHIR], [TUTAR] DESC, [CARIID]"),
         {QStringLiteral("ANKARA"), QStringLiteral("ANKARA"), QStringLiteral("ANKARA"), 50.0, QStringLiteral("ANKARA"),
          50.0, 3}},
        {"seek backwards: nearest first, in the reversed order",
         sql().rowsBefore({}, byCityAndAmount, {QStringLiteral("BURSA"), 10.0, 6}, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T +
             QStringLiteral(" WHERE ([SEHIR] < ? OR [SEHIR] IS NULL) OR ([SEHIR] = ? AND [TUTAR] > ?)"
                            " OR ([SEHIR] = ? AND [TUTAR] = ? AND ([CARIID] < ? OR [CARIID] IS NULL))"
                            " ORDER BY [SEHIR] DESC, [TUTAR], [CARIID] DESC"),
         {QStringLiteral("BURSA"), QStringLiteral("BURSA"), 10.0, QStringLiteral("BURSA"), 10.0, 6}},
        {"seek from a row without a value: nulls come first",
         sql().rowsAfter({}, byCityAndAmount, {QVariant(), QVariant(), 4}, false, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T +
             QStringLiteral(" WHERE [SEHIR] IS NOT NULL OR ([SEHIR] IS NULL AND [TUTAR] IS NULL AND [CARIID] > ?)"
                            " ORDER BY [SEHIR], [TUTAR] DESC, [CARIID]"),
         {4}},
        {"seek from a block's first row, that row included (far jumps by the index)",
         sql().rowsAfter({}, byName, {QStringLiteral("Ali"), 7}, true, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T +
             QStringLiteral(" WHERE [ADI] > ? OR ([ADI] = ? AND [CARIID] > ?) OR ([ADI] = ? AND [CARIID] = ?)"
                            " ORDER BY [ADI], [CARIID]"),
         {QStringLiteral("Ali"), QStringLiteral("Ali"), 7, QStringLiteral("Ali"), 7}},
        {"the order values of a row by its number, the last resort", sql().orderValuesAt(ankara, byName, 500000),
         QStringLiteral("SELECT [ADI], [CARIID] FROM ") + T +
             QStringLiteral(" WHERE [SEHIR] = ? ORDER BY [ADI], [CARIID] OFFSET 500000 ROWS FETCH NEXT 1 ROWS ONLY"),
         {QStringLiteral("ANKARA")}},
        {"the order values of every block's first row, in one pass", sql().sparseIndex({}, byName, 100),
         QStringLiteral("SELECT [ADI], [CARIID] FROM (SELECT [ADI], [CARIID], ROW_NUMBER() OVER (ORDER BY [ADI], [CARIID])"
                        " AS [SEEK_ROW_NUMBER] FROM ") +
             T + QStringLiteral(") I WHERE ([SEEK_ROW_NUMBER] - 1) % 100 = 0 ORDER BY [SEEK_ROW_NUMBER]"),
         {}},
        {"every row for printing", sql().allRows(ankara, byName),
         QStringLiteral("SELECT * FROM ") + T + QStringLiteral(" WHERE [SEHIR] = ? ORDER BY [ADI], [CARIID]"),
         {QStringLiteral("ANKARA")}},
    });
}

TEST(ServerModeSql, SummariesGroupsAndDistinctValuesAreComputedByTheServer)
{
    const SqlCondition active{QStringLiteral("[AKTIF] = ?"), {true}};
    // The third member marks a sum to be widened: SQL Server adds INT values as INT and fails
    // above 2147483647, so ADET is cast to BIGINT first. The average is cast to FLOAT, because the
    // average of the integers 1 and 2 would otherwise be 1.
    const QList<SqlAggregate> footer = {{QStringLiteral("TUTAR"), SummaryKind::Sum},
                                        {QStringLiteral("ADET"), SummaryKind::Sum, true},
                                        {QStringLiteral("ADET"), SummaryKind::Count},
                                        {QStringLiteral("TUTAR"), SummaryKind::Average},
                                        {QStringLiteral("TARIH"), SummaryKind::Min},
                                        {QStringLiteral("TARIH"), SummaryKind::Max}};
    // The total count is the first result column and the aggregates follow in the order given,
    // which lets a reader pick them by position. Two joined conditions each get parentheses, so an
    // OR inside one cannot spread into the other. A null group value becomes "IS NULL" without a
    // parameter, because "= NULL" matches nothing.
    check({
        {"count and footer summaries in one pass", sql().countAndAggregates(active, footer),
         QStringLiteral("SELECT COUNT(*), SUM([TUTAR]), SUM(CAST([ADET] AS BIGINT)), COUNT([ADET]),"
                        " AVG(CAST([TUTAR] AS FLOAT)), MIN([TARIH]), MAX([TARIH]) FROM ") +
             T + QStringLiteral(" WHERE [AKTIF] = ?"),
         {true}},
        {"group rows with their counts and summaries",
         sql().groups(active, {QStringLiteral("SEHIR"), true}, {{QStringLiteral("TUTAR"), SummaryKind::Sum}}),
         QStringLiteral("SELECT [SEHIR], COUNT(*), SUM([TUTAR]) FROM ") + T +
             QStringLiteral(" WHERE [AKTIF] = ? GROUP BY [SEHIR] ORDER BY [SEHIR] DESC"),
         {true}},
        {"the rows of one group", sql().firstRows(bothConditions(active, ServerModeSql::equalTo(QStringLiteral("SEHIR"), QStringLiteral("BURSA"))),
                                                  {{QStringLiteral("CARIID")}}, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T + QStringLiteral(" WHERE ([AKTIF] = ?) AND ([SEHIR] = ?) ORDER BY [CARIID]"),
         {true, QStringLiteral("BURSA")}},
        {"the rows of the group without a value",
         sql().firstRows(ServerModeSql::equalTo(QStringLiteral("SEHIR"), QVariant()), {{QStringLiteral("CARIID")}}, 100),
         QStringLiteral("SELECT TOP (100) * FROM ") + T + QStringLiteral(" WHERE [SEHIR] IS NULL ORDER BY [CARIID]"), {}},
        {"distinct values, at most a thousand", sql().distinctValues(QStringLiteral("SEHIR"), 1000),
         QStringLiteral("SELECT DISTINCT TOP (1000) [SEHIR] FROM ") + T + QStringLiteral(" ORDER BY [SEHIR]"), {}},
    });
}

TEST(ServerModeSql, TheFilterTreeBecomesAConditionWithEveryValueAParameter)
{
    GridFilter f;
    f.root.items.push_back(condition("SEHIR", FilterOperator::Equal, {QStringLiteral("ANKARA")}));
    FilterGroup notOr;
    notOr.op = FilterGroupOperator::NotOr;
    // Below a NOT, comparisons are guarded by "IS NOT NULL". Without the guard a missing amount
    // would make the comparison unknown, NOT would leave it unknown, and the row would be lost
    // although it is not greater than 50.5.
    notOr.items.push_back(condition("TUTAR", FilterOperator::Greater, {QStringLiteral("50,5")}));
    notOr.items.push_back(condition("ADI", FilterOperator::Like, {QStringLiteral("C%")}));
    notOr.items.push_back(condition("TARIH", FilterOperator::Blank, {}));
    f.root.items.push_back(notOr);
    FilterGroup orGroup;
    orGroup.op = FilterGroupOperator::Or;
    orGroup.items.push_back(condition("ADET", FilterOperator::Between, {1, 3}));
    orGroup.items.push_back(condition("ADET", FilterOperator::InList, {4, 5, 6}));
    orGroup.items.push_back(condition("TARIH", FilterOperator::GreaterEqual, {QDate(2024, 3, 1)}));
    f.root.items.push_back(orGroup);
    // The percent sign, underscore and opening bracket are literal text here and get a backslash,
    // which the ESCAPE clause has to declare. The Like pattern "C%" above is passed on as a
    // pattern instead.
    f.root.items.push_back(condition("ADI", FilterOperator::Contains, {QStringLiteral("50%_[x]")}));
    // This field is not in fields(), so its condition leaves neither text nor parameter and the
    // others still apply.
    f.root.items.push_back(condition("YOKALAN", FilterOperator::Equal, {1}));
    f.root.items.push_back(condition("AKTIF", FilterOperator::NotEqual, {true}));

    const SqlCondition c = filterCondition(f, fields(), server());
    EXPECT_EQ(c.text, QStringLiteral(
                          "[SEHIR] = ?"
                          " AND NOT (([TUTAR] IS NOT NULL AND [TUTAR] > ?) OR ([ADI] IS NOT NULL AND [ADI] LIKE ?) OR [TARIH] IS NULL)"
                          " AND ([ADET] BETWEEN ? AND ? OR [ADET] IN (?, ?, ?) OR [TARIH] >= ?)"
                          " AND [ADI] LIKE ? ESCAPE '\\'"
                          " AND [AKTIF] <> ?"));
    EXPECT_EQ(c.params, (QVariantList{QStringLiteral("ANKARA"), 50.5, QStringLiteral("C%"), 1, 3, 4, 5, 6,
                                      QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QStringLiteral("%50\\%\\_\\[x]%"), true}));

    struct Case {
        const char *name;
        GridFilter filter;
        QString text;
        QVariantList params;
    };
    GridFilter inactive = f;
    inactive.active = false;
    GridFilter notAnd;
    notAnd.root.op = FilterGroupOperator::NotAnd;
    // The text is no number, so the condition becomes "1 = 0" and is not dropped. False AND
    // anything is false, and the negated root then accepts every row; dropping it would keep just
    // the rows without a city.
    notAnd.root.items.push_back(condition("ADET", FilterOperator::Equal, {QStringLiteral("bir")}));
    notAnd.root.items.push_back(condition("SEHIR", FilterOperator::NonBlank, {}));
    GridFilter star;
    star.wildcard = QLatin1Char('*');
    star.root.items.push_back(condition("ADI", FilterOperator::NotLike, {QStringLiteral("*Ka*")}));
    const QList<Case> cases = {
        {"an inactive filter is no condition", inactive, QString(), {}},
        {"a negated root; a value that is no number matches no row", notAnd,
         QStringLiteral("NOT (1 = 0 AND [SEHIR] IS NOT NULL)"), {}},
        {"the filter's own wildcard becomes the percent sign", star, QStringLiteral("[ADI] NOT LIKE ?"),
         {QStringLiteral("%Ka%")}},
    };
    for (const Case &k : cases) {
        const SqlCondition got = filterCondition(k.filter, fields(), server());
        EXPECT_EQ(got.text, k.text) << k.name;
        EXPECT_EQ(got.params, k.params) << k.name;
    }
}
