/*
 * Checks how a grid's filter and sorting become SQL, first as text and then on a running query.
 * Helpers build filter trees by hand; the GridSql fixture fills a SQLite table with four rows, and
 * its tests compare a filter's SQL Server text with the expected string and run its SQLite text to
 * see which ids remain. GridModeRun puts a grid and a binder on the same query, where a change in
 * the grid rewrites the command text and runs the query again. That run finishes after the change
 * has returned, so a test waits for it before reading rows.
 */
#include "TestProgram.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/FilterSql.h"
#include "sdm/TFSDM.h"
#include "tool/GridFilterSql.h"
#include "tool/GridModeBinder.h"
#include "tool/GridRoutines.h"
#include "tool/ReportQuery.h"
#include "tool/ReportingTool.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The form follows from the operator through filterValueForm, so a case states just the operator
// and its values. Blank tests pass an empty list; ranges and lists pass two values.
FilterCondition condition(const QString &field, FilterOperator op, const QVariantList &values)
{
    FilterCondition c;
    c.fieldName = field;
    c.op = op;
    c.form = filterValueForm(op);
    c.values = values;
    return c;
}

// A FilterNode takes a condition or another group, which is how the nested cases are built. The
// items come by value and are moved into the tree.
FilterGroup group(FilterGroupOperator op, std::vector<FilterNode> items)
{
    FilterGroup g;
    g.op = op;
    g.items = std::move(items);
    return g;
}

// Leaves active at its default, and the tests count on that being on: the one case that switches
// it off expects an empty text.
GridFilter filterOf(FilterGroup root)
{
    GridFilter f;
    f.root = std::move(root);
    return f;
}

GridFilter all(std::vector<FilterNode> items)
{
    return filterOf(group(FilterGroupOperator::And, std::move(items)));
}

// Both fall on the same day, so a date condition writes '2024-03-01' for either one, while a time
// condition writes '14:35' for the first and nothing for the second.
const QDateTime kAfternoon(QDate(2024, 3, 1), QTime(14, 35));
const QDateTime kMidnight(QDate(2024, 3, 1), QTime(0, 0));

} // namespace

// A sales table on the program's SQLite database, read through a report query so that its
// fields carry the kinds the grid's conditions are written by. SAAT is shown as "HH:MM".
class GridSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        sdm->DB->Execute(QStringLiteral(
            "CREATE TABLE SATIS (ID INT, ADI NVARCHAR(20), TUTAR FLOAT, AKTIF BIT, TARIH DATETIME, SAAT DATETIME, "
            "NOTU NVARCHAR(20), [BIRIM FIYAT] FLOAT)"));
        // The values sit on the edges the cases test. 10.5 is exactly the bound of TUTAR > 10.5,
        // rows 1 and 2 share a TARIH day but differ in time, rows 1 and 3 share a SAAT time on
        // different days, and three NOTU texts begin with the word False. Row 4 brings a quote in
        // the name, a NULL and a SAAT at midnight.
        sdm->DB->Execute(QStringLiteral(
            "INSERT INTO SATIS VALUES "
            "(1, 'Kadir', 10.5, 1, '2024-03-01 00:00:00.000', '2024-03-01 14:35:00.000', 'Falsetto', 2), "
            "(2, 'Kaan', 20, 0, '2024-03-01 14:35:00.000', '2024-03-01 09:00:00.000', 'FALSE_X', 4), "
            "(3, 'Ali', 5, 1, '2024-03-02 00:00:00.000', '2024-03-02 14:35:00.000', 'False', 6), "
            "(4, 'O''Brien', 15, 0, '2024-02-28 00:00:00.000', '2024-02-28 00:00:00.000', NULL, 8)"));
        query.setConnection(sdm->DB);
        query.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY ID"));
        query.Open();
        // TARIH and SAAT are both DATETIME. This format is what sets SAAT apart, so that a
        // condition on it compares hours and minutes instead of the date.
        query.setFieldDisplayFormat(query.fieldIndex(QStringLiteral("SAAT")), QStringLiteral("HH:MM"));
    }

    // Writes the text without contacting a SQL Server. The field kinds come from the SQLite query,
    // so both dialects work from the same ones.
    QString sqlServerText(const GridFilter &filter) const
    {
        return GridFilterCondition(filter, {filterSqlFieldsOf(&query), &SqlDialect::forEngine(DbEngine::SqlServer)});
    }

    // The ids of the rows the filter's SQLite text keeps.
    QList<int> sqliteIds(const GridFilter &filter) const
    {
        const QString condition =
            GridFilterCondition(filter, {filterSqlFieldsOf(&query), &SqlDialect::forEngine(DbEngine::Sqlite)});
        // The condition goes straight after AND, as in the binder's own statement, so it must not
        // be empty: AND would then be followed by ORDER BY. The order by ID lets the result be
        // compared as a list.
        QSqlQuery q = sdm->DB->Execute(QStringLiteral("SELECT ID FROM (SELECT * FROM SATIS) T WHERE 1=1 AND ") + condition +
                                       QStringLiteral(" ORDER BY ID"));
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    // Members are destroyed in reverse order, so the query goes before the program whose database
    // it reads.
    TestProgram program;
    TFSDM *sdm = nullptr;
    ReportQuery query;
};

// One case of the table below: name labels a failure, and sqliteIds counts when sqlServer is not
// empty.
struct FilterRow {
    const char *name;
    GridFilter filter;
    QString sqlServer;
    QList<int> sqliteIds;
};

TEST_F(GridSql, FiltersBecomeTheirSqlServerTextAndKeepTheSameRowsOnSqlite)
{
    using Op = FilterOperator;
    // Equal on a text column is written as a prefix match, so this keeps both Kadir and Kaan.
    const FilterCondition ka = condition(QStringLiteral("ADI"), Op::Equal, {QStringLiteral("Ka")});
    // The bound is row 1's own amount, which the strict comparison leaves out: 20 and 15 pass,
    // 10.5 and 5 do not.
    const FilterCondition over = condition(QStringLiteral("TUTAR"), Op::Greater, {10.5});
    const FilterCondition ali = condition(QStringLiteral("ADI"), Op::Equal, {QStringLiteral("Ali")});
    const FilterCondition midnight = condition(QStringLiteral("SAAT"), Op::Equal, {kMidnight});
    // The ids follow from the four rows. Ka with TUTAR > 10.5 leaves Kaan, since Kadir has exactly
    // 10.5; the negated root drops Ali and the amounts 20 and 15, leaving Kadir. NotEqual keeps
    // all four because no name is just Ka, whereas NotLike adds the % and drops two. The range
    // typed as 5,5 to 15 includes its upper bound, so row 4 stays. A midnight time disappears
    // together with its AND, whether it stands first or last. The doubled blanks are part of the
    // expected text.
    const std::vector<FilterRow> rows = {
        {"text_prefix_and_float", all({ka, over}), QStringLiteral(" (ADI  LIKE  'Ka%') AND  (TUTAR > 10.5)"), {2}},
        {"wildcard_not_added_twice", all({condition(QStringLiteral("ADI"), Op::Like, {QStringLiteral("Ka%")})}),
         QStringLiteral(" (ADI  LIKE  'Ka%')"), {1, 2}},
        {"not_equal_compares_the_text_as_typed", all({condition(QStringLiteral("ADI"), Op::NotEqual, {QStringLiteral("Ka")})}),
         QStringLiteral(" (ADI <> 'Ka')"), {1, 2, 3, 4}},
        {"not_like_keeps_its_operator", all({condition(QStringLiteral("ADI"), Op::NotLike, {QStringLiteral("Ka")})}),
         QStringLiteral(" (ADI NOT LIKE 'Ka%')"), {3, 4}},
        {"true_is_not_zero", all({condition(QStringLiteral("AKTIF"), Op::Equal, {true})}),
         QStringLiteral(" (AKTIF <> 0 )"), {1, 3}},
        {"false_is_a_quoted_zero", all({condition(QStringLiteral("AKTIF"), Op::Equal, {false})}),
         QStringLiteral(" (AKTIF = '0')"), {2, 4}},
        {"false_inside_a_text_is_left_alone", all({condition(QStringLiteral("NOTU"), Op::Equal, {QStringLiteral("Falsetto")})}),
         QStringLiteral(" (NOTU  LIKE  'Falsetto%')"), {1}},
        {"false_prefix_of_a_text_is_left_alone", all({condition(QStringLiteral("NOTU"), Op::Equal, {QStringLiteral("FALSE_X")})}),
         QStringLiteral(" (NOTU  LIKE  'FALSE_X%')"), {2}},
        {"a_date_compares_its_whole_day", all({condition(QStringLiteral("TARIH"), Op::Equal, {kAfternoon})}),
         QStringLiteral(" (TARIH= '2024-03-01')"), {1}},
        {"a_time_of_midnight_writes_nothing_first", all({midnight, ali}), QStringLiteral(" (ADI  LIKE  'Ali%')"), {3}},
        {"a_time_of_midnight_writes_nothing_last", all({ali, midnight}), QStringLiteral(" (ADI  LIKE  'Ali%')"), {3}},
        {"a_time_compares_hours_and_minutes", all({condition(QStringLiteral("SAAT"), Op::Equal, {kAfternoon})}),
         QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '14:35')"), {1, 3}},
        {"a_negated_root", filterOf(group(FilterGroupOperator::NotOr, {ali, over})),
         QStringLiteral("NOT ( (ADI  LIKE  'Ali%') OR  (TUTAR > 10.5))"), {1}},
        {"a_negated_nested_group", all({ka, group(FilterGroupOperator::NotAnd, {over})}),
         QStringLiteral(" (ADI  LIKE  'Ka%') AND  NOT ( (TUTAR > 10.5))"), {1}},
        {"a_list_of_texts", all({condition(QStringLiteral("ADI"), Op::InList, {QStringLiteral("Ali"), QStringLiteral("Kaan")})}),
         QStringLiteral(" (ADI IN ('Ali','Kaan'))"), {2, 3}},
        {"a_list_of_numbers", all({condition(QStringLiteral("TUTAR"), Op::NotInList, {10.5, 20.0})}),
         QStringLiteral(" (TUTAR NOT IN (10.5,20))"), {3, 4}},
        {"a_list_of_dates", all({condition(QStringLiteral("TARIH"), Op::InList, {kMidnight, QDateTime(QDate(2024, 2, 28), QTime(0, 0))})}),
         QStringLiteral(" (TARIH IN ('2024-03-01','2024-02-28'))"), {1, 4}},
        {"a_blank_test", all({condition(QStringLiteral("NOTU"), Op::Blank, {})}), QStringLiteral(" (NOTU IS NULL)"), {4}},
        {"a_non_blank_test", all({condition(QStringLiteral("NOTU"), Op::NonBlank, {})}),
         QStringLiteral(" (NOTU IS NOT NULL)"), {1, 2, 3}},
        {"a_text_range", all({condition(QStringLiteral("ADI"), Op::Between, {QStringLiteral("B"), QStringLiteral("Kb")})}),
         QStringLiteral(" (ADI BETWEEN 'B' AND 'Kb')"), {1, 2}},
        {"a_range_typed_with_decimal_commas", all({condition(QStringLiteral("TUTAR"), Op::Between, {QStringLiteral("5,5"), QStringLiteral("15")})}),
         QStringLiteral(" (TUTAR BETWEEN 5.5 AND 15)"), {1, 4}},
        {"a_quote_in_a_text_is_doubled", all({condition(QStringLiteral("ADI"), Op::Equal, {QStringLiteral("O'B")})}),
         QStringLiteral(" (ADI  LIKE  'O''B%')"), {4}},
        {"a_name_that_needs_brackets", all({condition(QStringLiteral("BIRIM FIYAT"), Op::Greater, {5.0})}),
         QStringLiteral(" ([BIRIM FIYAT] > 5)"), {3, 4}},
        {"an_empty_nested_group_writes_nothing", all({ka, FilterGroup()}), QStringLiteral(" (ADI  LIKE  'Ka%')"), {1, 2}},
        {"contains", all({condition(QStringLiteral("ADI"), Op::Contains, {QStringLiteral("ri")})}),
         QStringLiteral(" (ADI  LIKE  '%ri%')"), {4}},
        {"an_inactive_filter", [&] {
             // The condition by itself would keep two rows, so the empty text comes from active
             // alone. The ids given for this case are not compared.
             GridFilter f = all({ka});
             f.active = false;
             return f;
         }(),
         QString(), {1, 2, 3, 4}},
    };
    for (const FilterRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sqlServerText(row.filter), row.sqlServer);
        // An empty text cannot be run by sqliteIds, so such a case is checked by its text alone.
        if (!row.sqlServer.isEmpty())
            EXPECT_EQ(sqliteIds(row.filter), row.sqliteIds);
    }
    // The table holds SQL Server text, so the SQLite form of a time is checked here. Both cut to
    // hours and minutes: style 8 gives 14:35:00, whose first five characters equal what '%H:%M'
    // gives.
    EXPECT_EQ(GridFilterCondition(all({condition(QStringLiteral("SAAT"), Op::Equal, {kAfternoon})}),
                                  {filterSqlFieldsOf(&query), &SqlDialect::forEngine(DbEngine::Sqlite)}),
              QStringLiteral(" ( strftime('%H:%M', SAAT)= '14:35')"));
}

TEST_F(GridSql, AFloatValueThatIsNoNumberStaysAValue)
{
    // Typed into a float column's condition, the text went into the statement as SQL of
    // its own: " (TUTAR  LIKE  0 OR 1=1)" kept every row.
    const GridFilter filter = all({condition(QStringLiteral("TUTAR"), FilterOperator::Equal, {QStringLiteral("0 OR 1=1")})});
    // A typed text that reads as a number goes in bare, as 5,5 does in the range case. This one
    // does not, so it is written as a quoted literal, and LIKE gets no added % on a float column.
    EXPECT_EQ(sqlServerText(filter), QStringLiteral(" (TUTAR  LIKE  '0 OR 1=1')"));
    EXPECT_EQ(sqliteIds(filter), QList<int>());
}

TEST_F(GridSql, DateLiteralsAreTheToolsQuotedDates)
{
    // One minute before midnight still gives the same day: the time is cut off, not rounded.
    EXPECT_EQ(QuotedSqlDate(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), QStringLiteral("'2024-03-05'"));
    // MM after HH stands for minutes here: the result is 14:30, not 14:03, and the date is
    // dropped.
    EXPECT_EQ(QuotedSqlDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QStringLiteral("HH:MM")), QStringLiteral("'14:30'"));
    EXPECT_EQ(SqlDialect::forEngine(DbEngine::SqlServer).dateLiteral(QDate(2024, 3, 5)),
              QuotedSqlDate(QDateTime(QDate(2024, 3, 5), QTime(23, 59))))
        << "the SQL Server text of a condition's date is the tool's quoted date";
}

// A report grid in grid mode over the report query, with the binder between them.
class GridModeRun : public GridSql {
protected:
    void SetUp() override
    {
        GridSql::SetUp();
        // The base fixture left the query open on its own ordered SELECT; it is opened again below
        // with the binder's statement.
        query.Close();
        grid = CreateDBTableView(&host, &query);
        grid->setGridMode(true);
        // The fixture deletes neither grid nor binder itself; both were given host. As a member of
        // this class, host is destroyed before the base's query that they work on.
        binder = new GridModeBinder(*grid, query, &host);
        // The final SQL is set before bind(), and the statement is read from the binder after it.
        // The columns are synced once the query is open, and the two indexes are looked up last.
        binder->setFinalSql(QStringLiteral("SELECT * FROM SATIS"));
        binder->bind();
        query.setCommandText(binder->statement());
        query.Open();
        SyncGridColumns(grid);
        adi = grid->columnOfField(QStringLiteral("ADI"));
        tutar = grid->columnOfField(QStringLiteral("TUTAR"));
    }

    // Waits for the query to run again; the error it ended with.
    QString reran()
    {
        // A spy records signals sent after it was made, so this must be called right after the
        // change, before the event loop runs again.
        QSignalSpy complete(&query, &ReportQuery::fetchComplete);
        // A timeout gets a text of its own, since an empty string means that the run succeeded.
        if (!complete.wait(20000))
            return QStringLiteral("<no answer>");
        return complete.first().first().toString();
    }

    // Reads the query's own row order, not the grid's, so the result shows what the database
    // returned. The query is left at its end.
    QStringList names()
    {
        QStringList out;
        for (query.First(); !query.Eof(); query.Next())
            out << query.FieldByName(QStringLiteral("ADI")).AsString();
        return out;
    }

    QWidget host;
    DataGrid *grid = nullptr;
    GridModeBinder *binder = nullptr;
    int adi = -1;
    int tutar = -1;
};

TEST_F(GridModeRun, FilterAndSortingRunTheStatementAgain)
{
    ASSERT_TRUE(grid->applyFilterRowText(adi, QStringLiteral("Ka")));
    EXPECT_EQ(reran(), QString());
    EXPECT_EQ(binder->FGridFilter(), QStringLiteral(" (ADI  LIKE  'Ka%')"));
    // The final SQL becomes the subquery T, and WHERE 1=1 lets the condition simply follow an AND.
    // Of the two blanks after AND, one is the condition's own first character.
    EXPECT_EQ(query.CommandText(),
              QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM SATIS) T WHERE 1=1 AND  (ADI  LIKE  'Ka%') "));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Kadir"), QStringLiteral("Kaan")}));

    // An empty text takes the column's filter off. This change and the two sorts are waited for
    // one by one, so that a later spy does not catch an earlier run.
    grid->applyFilterRowText(adi, QString());
    EXPECT_EQ(reran(), QString());
    grid->sortBy(adi, GridSortOrder::Ascending);
    EXPECT_EQ(reran(), QString());
    // The third argument adds TUTAR behind ADI instead of replacing it. The four names differ, so
    // the second key shows in the statement but not in the row order.
    grid->sortBy(tutar, GridSortOrder::Descending, true);
    EXPECT_EQ(reran(), QString());
    EXPECT_EQ(binder->FGridOrder(), QStringLiteral("ADI,TUTAR DESC"));
    EXPECT_EQ(query.CommandText(), QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM SATIS) T  ORDER BY ADI,TUTAR DESC"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ali"), QStringLiteral("Kaan"), QStringLiteral("Kadir"),
                                    QStringLiteral("O'Brien")}));

    grid->clearSorting();   // leaves the rows as they are until the next order
    EXPECT_TRUE(binder->FGridOrder().isEmpty());
    grid->sortBy(grid->columnOfField(QStringLiteral("BIRIM FIYAT")), GridSortOrder::Descending);
    EXPECT_EQ(reran(), QString());
    EXPECT_EQ(binder->FGridOrder(), QStringLiteral("[BIRIM FIYAT] DESC")) << "a name that needs them in brackets";
    // O'Brien has the highest price, 8, so the descending order puts that row first.
    EXPECT_EQ(names().first(), QStringLiteral("O'Brien"));
}

TEST_F(GridModeRun, WithGridModeOffTheSqlIsNeverTouched)
{
    // The binder stays bound; switching the mode off on the grid has to be enough to keep it from
    // acting.
    grid->setGridMode(false);
    const QString statement = query.CommandText();
    QSignalSpy complete(&query, &ReportQuery::fetchComplete);
    grid->applyFilterRowText(adi, QStringLiteral("Ka"));
    grid->sortBy(adi, GridSortOrder::Descending);
    // No signal is expected, so a passing test waits out the full 300 ms.
    EXPECT_FALSE(complete.wait(300));
    EXPECT_EQ(query.CommandText(), statement);
    EXPECT_TRUE(binder->FGridFilter().isEmpty());
    EXPECT_TRUE(binder->FGridOrder().isEmpty());
    EXPECT_EQ(grid->shownRows().dataRowCount(), 2) << "the grid filters its rows itself";
}

TEST_F(GridModeRun, AConditionTheDatabaseRefusesLeavesTheRowsAndTheNextChangeStartsAfresh)
{
    // SATIS has no field YOK, so a condition on this column gives a statement that the database
    // rejects.
    GridColumn missing = grid->newColumn(QStringLiteral("YOK"));
    const int yok = grid->addColumn(missing);
    // Taken before the failing run, to compare with the command text after it.
    const QString statement = query.CommandText();
    ASSERT_TRUE(grid->applyFilterRowText(yok, QStringLiteral("x")));
    const QString error = reran();
    EXPECT_TRUE(error.contains(QStringLiteral("YOK"))) << error.toStdString();
    // The sink holds this one error, so it was reported once and in the same words that
    // fetchComplete carried.
    EXPECT_EQ(program.sink().errors(), QStringList{error}) << "the database's own words";
    EXPECT_TRUE(query.Active());
    EXPECT_EQ(query.RecordCount(), 4) << "the rows stay";
    EXPECT_EQ(query.CommandText(), statement);

    grid->clearFilter();
    EXPECT_EQ(reran(), QString());
    EXPECT_TRUE(binder->FGridFilter().isEmpty());
    // With neither filter nor order the final SQL stands without the subquery around it; the
    // trailing blank is part of the statement.
    EXPECT_EQ(query.CommandText(), QStringLiteral("SELECT * FROM SATIS "));
}
