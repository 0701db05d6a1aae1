/*
 * Checks the SQL text a report definition produces and the queries that run it. The text goes
 * through stages: the stored statement gets its business date word replaced, a filter wraps it in
 * an outer SELECT, and the grid's sorting wraps that once more. The later tests follow the query
 * objects the designer makes, by name and for the report itself, as the connection or the stored
 * text changes. The fixture adds nothing to the report site it derives from.
 */
#include "ReportSite.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TDataSource.h"
#include "engine/DataSetLink.h"
#include "grid/DataGrid.h"
#include "tool/ReportFilterFrame.h"
#include "tool/ReportQuery.h"
#include "tool/SqlHelper.h"

namespace {

// The subquery that the word BUGUN is expected to turn into.
const QString kDate = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");

// One replacement case; fault labels the case in a failure message.
struct MacroCase {
    const char *fault;
    const char *sql;
    QString expected;
};

// Returns a fixed condition without the word WHERE, so the wrapping can be tested with no filter
// controls. An empty text stands for no filter.
class FixedFilter : public ReportFilterFrame {
public:
    explicit FixedFilter(QString where) : m_where(std::move(where)) {}
    QString GetWhere() override { return m_where; }

private:
    QString m_where;
};

// Runs a statement through the program's own DataSet and collects the first column in row order,
// as text.
QStringList rowsOf(TCorvanaDB &db, const QString &sql)
{
    DataSet ds;
    ds.setConnection(&db);
    ds.setCommandText(sql);
    ds.Open();
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.Fields(0).AsString();
    return out;
}

} // namespace

class ReportSql : public ReportSite {};

TEST_F(ReportSql, TheBusinessDateWordIsReplacedInItsEightForms)
{
    // The replacement depends on the characters next to the word. In "TARIH<=BUGUN" the equals
    // sign stands directly before it and it is replaced, while the blank in "TARIH = BUGUN" leaves
    // it alone. After a comma it counts when a closing parenthesis follows, as in "-1,BUGUN)", and
    // not when a blank does. The quoted form loses its quotes too.
    const MacroCase cases[] = {
        {"equals", "WHERE TARIH=BUGUN", QStringLiteral("WHERE TARIH=") + kDate},
        {"at_most_taken_apart", "WHERE TARIH<=BUGUN", QStringLiteral("WHERE TARIH<=") + kDate},
        {"at_least_taken_apart", "WHERE TARIH>=BUGUN", QStringLiteral("WHERE TARIH>=") + kDate},
        {"last_argument", "DATEADD(d,-1,BUGUN)", QStringLiteral("DATEADD(d,-1,") + kDate + QStringLiteral(")")},
        {"in_parentheses", "(BUGUN)", QStringLiteral("(") + kDate + QStringLiteral(")")},
        {"quoted", "TARIH = \"BUGUN\"", QStringLiteral("TARIH = ") + kDate},
        {"after_a_blank_untouched", "TARIH = BUGUN", QStringLiteral("TARIH = BUGUN")},
        {"lower_case_untouched", "TARIH=bugun", QStringLiteral("TARIH=bugun")},
        {"after_a_comma_untouched", "SELECT A,BUGUN FROM T", QStringLiteral("SELECT A,BUGUN FROM T")},
    };
    for (const MacroCase &c : cases) {
        TCvnReportDesigner d;
        d.SetReportSql(QString::fromLatin1(c.sql));
        // GetSql ends the statement with a line break even though the text was set without one.
        EXPECT_EQ(d.GetSql(), c.expected + QStringLiteral("\r\n")) << c.fault;
    }
    EXPECT_EQ(TCvnReportDesigner().GetSql(), QString()) << "no SQL gives no SQL";
}

TEST_F(ReportSql, FilterAndOrderWrapTheStatementAndRunOnSqlite)
{
    sdm->DB->Execute(QStringLiteral("CREATE TABLE CARI (KODU NVARCHAR(10), ADI NVARCHAR(20))"));
    // The rows go in as B, A, C, so the final result of B, A shows both that C was filtered out
    // and that the order was applied.
    sdm->DB->Execute(QStringLiteral("INSERT INTO CARI VALUES ('B', 'Veli'), ('A', 'Ali'), ('C', 'Can')"));
    const QString sql = QStringLiteral("SELECT KODU, ADI FROM CARI\r\n");
    // Braces are needed here: with round brackets the line would declare a function.
    FixedFilter none{QString()};
    EXPECT_EQ(ApplyFilterToSql(sql, &none), sql);
    EXPECT_EQ(ApplyFilterToSql(sql, nullptr), sql);
    FixedFilter filter{QStringLiteral("KODU <> 'C'")};
    const QString filtered = ApplyFilterToSql(sql, &filter);
    // The inner statement keeps its line break, and a blank follows the condition; both are part
    // of the exact text compared.
    EXPECT_EQ(filtered, QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT KODU, ADI FROM CARI\r\n) T WHERE KODU <> 'C' "));
    EXPECT_EQ(WrapOrderBy(filtered, QString()), filtered);
    const QString ordered = WrapOrderBy(filtered, QStringLiteral("KODU DESC "));
    EXPECT_EQ(ordered, QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + filtered + QStringLiteral(") T ORDER BY KODU DESC "));
    // TOP 100 PERCENT is SQL Server syntax that SQLite does not have, so this also shows that the
    // database layer takes such statements.
    EXPECT_EQ(rowsOf(*sdm->DB, ordered), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
}

TEST_F(ReportSql, TheGridOrderListsSortedColumnsBySortIndexAndQuotesWhatNeedsIt)
{
    DataGrid grid;
    QList<GridColumn> columns;
    // Appends to columns, so the list has to be emptied before a second set is built.
    const auto sorted = [&](const char *field, GridSortOrder order, int index) {
        GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.sortOrder = order;
        c.sortIndex = index;
        columns << c;
    };
    // Added with sort indexes 10, 0, -1 and 1, the columns must come out as 0, 1, 10: KODU, AD
    // SOYAD, TUTAR. The unsorted column is left out, and the name with a blank gets square
    // brackets.
    sorted("TUTAR", GridSortOrder::Descending, 10);
    sorted("KODU", GridSortOrder::Ascending, 0);
    sorted("HİÇ", GridSortOrder::None, -1);
    sorted("AD SOYAD", GridSortOrder::Ascending, 1);
    grid.replaceColumns(columns);
    EXPECT_EQ(GetGridOrderBy(grid), QStringLiteral("KODU,[AD SOYAD],TUTAR DESC "));

    columns = {};
    sorted("ORDER", GridSortOrder::Descending, 0);
    sorted("ŞEHİR", GridSortOrder::Ascending, 1);
    grid.replaceColumns(columns);
    EXPECT_EQ(GetGridOrderBy(grid), QStringLiteral("[ORDER] DESC ,ŞEHİR")) << "a reserved word is quoted, a Turkish name is not";
    grid.replaceColumns({});
    EXPECT_EQ(GetGridOrderBy(grid), QString());
}

TEST_F(ReportSql, FieldListAndStatementTest)
{
    EXPECT_EQ(GetSqlFieldList(QStringLiteral("SELECT 1 AS A, 'x' AS [B C]"), *sdm->DB),
              (QStringList{QStringLiteral("A"), QStringLiteral("B C")}));
    // A statement that cannot run throws here, whereas TestSql answers false for one.
    EXPECT_THROW(GetSqlFieldList(QStringLiteral("SELECT * FROM YOK_TABLO"), *sdm->DB), EDatabaseError);
    EXPECT_TRUE(TestSql(QStringLiteral("SELECT 1"), *sdm->DB));
    EXPECT_FALSE(TestSql(QStringLiteral("SELEC 1"), *sdm->DB));
}

TEST_F(ReportSql, NamedDatasetsAreMadeOnceAndFollowTheDataConnection)
{
    TCvnReportDesigner d;
    d.setCnn(sdm->DB);
    ReportQuery *q = nullptr;
    TDataSource *ds = nullptr;
    // Both pointers are filled in by the call; the names are built from the given one with the
    // prefixes Q_ and DS_.
    d.CreateDataset(q, ds, QStringLiteral("CARI_3"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->objectName(), QStringLiteral("Q_CARI_3"));
    EXPECT_EQ(ds->objectName(), QStringLiteral("DS_CARI_3"));
    EXPECT_EQ(ds->dataSet(), q);
    q->setCommandText(QStringLiteral("SELECT 1 AS A"));
    q->Open();
    ASSERT_TRUE(q->Active());

    TCorvanaDB other(QStringLiteral("diger"));
    d.setCnn(&other);
    ReportQuery *again = nullptr;
    TDataSource *againSource = nullptr;
    // Asking for the same name again gives back the same pair of objects, but the query is closed
    // and moved to the designer's current connection. Code that holds the pointer keeps it and has
    // to open the query again.
    d.CreateDataset(again, againSource, QStringLiteral("CARI_3"));
    EXPECT_EQ(again, q);
    EXPECT_EQ(againSource, ds);
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(q->Connection(), &other);
    EXPECT_EQ(d.FindDataSetByName(QStringLiteral("Q_CARI_3")), q);
    EXPECT_EQ(d.FindDataSetByName(QStringLiteral("q_cari_3")), nullptr) << "names are matched exactly";
    EXPECT_EQ(d.FindDataSourceByName(QStringLiteral("DS_CARI_3")), ds);

    // QPointer becomes null when its object is deleted, which lets the test see the deletion
    // without touching the freed query.
    QPointer<ReportQuery> watched = q;
    d.FreeAllDatasets();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(d.FindDataSetByName(QStringLiteral("Q_CARI_3")), nullptr);
}

TEST_F(ReportSql, TheReportQueryFollowsTheStoredText)
{
    TCvnReportDesigner d;
    d.setCnn(sdm->DB);
    d.SetReportSql(QStringLiteral("SELECT 5 AS N"));
    // Getting the query already gives it the connection and the stored text; PrepareAdoQuery then
    // opens it.
    ReportQuery *q = d.AdoQuery();
    EXPECT_EQ(q->Connection(), sdm->DB);
    EXPECT_EQ(q->CommandText(), QStringLiteral("SELECT 5 AS N\r\n"));
    d.PrepareAdoQuery();
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName(QStringLiteral("N")).AsInteger(), 5);
    d.SetReportSql(QStringLiteral("SELECT 6 AS N"));
    // The stored text is now SELECT 6, but the query is still open with SELECT 5. A new text
    // reaches a query that is closed when it is fetched or set, as the window's query shows below.
    EXPECT_EQ(d.AdoQuery()->CommandText(), QStringLiteral("SELECT 5 AS N\r\n")) << "an open query keeps its text";
    EXPECT_EQ(d.FRDataSet()->userName(), QStringLiteral("MasterDataSet"));
    EXPECT_EQ(d.FRDataSet()->dataSet(), q);

    ReportQuery window;
    d.setAdoQuery(&window);
    EXPECT_EQ(d.FRDataSet()->dataSet(), &window) << "the link follows the query the window set";
    EXPECT_EQ(window.CommandText(), QStringLiteral("SELECT 6 AS N\r\n"));
}
