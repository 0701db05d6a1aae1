/*
 * Compares what a server-mode grid shows, read block by block, with the same statement read in one
 * query. SetUp fills a table, wraps the report's SQL into finalSql and hands that to the source
 * behind the grid. The test then goes through each mix of grouping, filter and sort, where
 * pagedIds collects the ids from the source and unpagedIds builds the expected list from finalSql.
 * The source may still be loading after a change, so waitForIdle comes before its rows are read.
 */
#include "ReportSite.h"

#include "grid/DataGrid.h"
#include "grid/ServerModeSource.h"
#include "grid/ServerModeSql.h"
#include "tool/GridRoutines.h"
#include "tool/SqlHelper.h"

#include <QSqlQuery>

namespace {

FilterCondition condition(const QString &field, FilterOperator op, const QVariant &value)
{
    FilterCondition c;
    c.fieldName = field;
    c.op = op;
    c.values = {value};
    return c;
}

} // namespace

// A report whose statement (with the business-date word, a comment on its last line, the
// design's own sort order and a key field named in another case) is bound to a server-mode
// grid: 1,000 rows in ten blocks, stored out of key order, with ties and empty values in
// the sorted columns.
class ServerModeReport : public ReportSite {
protected:
    void SetUp() override
    {
        ReportSite::SetUp();
        sdm->DB->Execute(QStringLiteral("INSERT INTO PTARIH VALUES ('2024-03-31 00:00:00.000')"));
        sdm->DB->Execute(QStringLiteral("CREATE TABLE SATIS (ID INT, BOLGE NVARCHAR(20), ADI NVARCHAR(30), TUTAR FLOAT, "
                                        "TARIH DATETIME)"));
        // 617 shares no factor with 1000, so the ids are the numbers 1 to 1000 once each but
        // scattered: i = 1 gives 618 and i = 2 gives 235. The 37 names, 7 amounts and 4 BOLGE
        // values repeat to make ties, every 13th name and 11th amount is NULL, and the dates run
        // no later than 31 March 2024, the date put in PTARIH.
        sdm->DB->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO SATIS SELECT (i * 617) % 1000 + 1, 'Bölge ' || (i % 4), "
            "CASE WHEN i % 13 = 0 THEN NULL ELSE 'Kişi ' || (i % 37) END, "
            "CASE WHEN i % 11 = 0 THEN NULL ELSE (i % 7) * 10.5 END, '2024-03-' || printf('%02d', 1 + i % 31) || ' 00:00:00.000' "
            "FROM n"));
        designer = newReport();
        // Text joined to the closing comment on the same line would become part of it, so whatever
        // wraps this statement must start a new line first.
        designer->SetReportSql(QStringLiteral("SELECT ID, BOLGE, ADI, TUTAR FROM SATIS\r\nWHERE TARIH<=BUGUN\r\n"
                                              "-- bölge satışları"));
        designer->setKeyFields(QStringLiteral("id"));
        finalSql = WrapOrderBy(ApplyFilterToSql(designer->GetSql(), nullptr), QStringLiteral("ADI DESC"));
        source.setConnection(*designer->Cnn());
        source.setSql(finalSql);
        source.setKeyFieldNames(designer->KeyFields());
        grid = CreateServerModeView(&host, source);
        source.open();
        EXPECT_TRUE(source.waitForIdle());
        // A failed ASSERT in SetUp keeps the test body from running on a source that did not open.
        ASSERT_TRUE(source.isActive()) << source.errorText().toStdString();
        SyncGridColumns(grid);
    }

    // The ids of the data rows as the grid reads them a block at a time, every group open;
    // backwards from the last row when asked.
    QList<int> pagedIds(bool backwards)
    {
        EXPECT_TRUE(source.waitForIdle());
        source.setAllExpanded(true);
        EXPECT_TRUE(source.waitForIdle());
        const int id = source.fieldIndex(QStringLiteral("ID"));
        QList<int> ids;
        // The count is taken after expanding because group rows and data rows share one numbering,
        // and opening the groups changes it.
        const int count = source.count();
        for (int n = 0; n < count; ++n) {
            const int r = backwards ? count - 1 - n : n;
            if (source.kind(r) != DisplayRowKind::Data)
                continue;
            // A row that has not arrived yet is waited for, and its value is read only afterwards.
            if (!source.hasRow(r))
                EXPECT_TRUE(source.waitForIdle());
            ids << source.value(r, id).toInt();
        }
        if (backwards)
            std::reverse(ids.begin(), ids.end());
        return ids;
    }

    // The ids of the whole statement read at once, under the grid's condition (as server
    // mode writes it), in the order.
    QList<int> unpagedIds(const GridFilter &filter, const QString &order)
    {
        const SqlCondition condition = filterCondition(filter, source.fields(), designer->Cnn()->dialect());
        // The statement becomes the derived table T, and only the outer ORDER BY fixes the result
        // order; the design's ADI DESC inside does not. An empty filter leaves the WHERE out
        // altogether.
        QSqlQuery q = designer->Cnn()->Execute(QStringLiteral("SELECT ID FROM (") + finalSql + QStringLiteral(") T ") +
                                                   (condition.isEmpty() ? QString() : QStringLiteral("WHERE ") + condition.text) +
                                                   QStringLiteral(" ORDER BY ") + order,
                                               condition.params);
        QList<int> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }

    QWidget host;
    std::unique_ptr<TCvnReportDesigner> designer;
    QString finalSql;
    ServerModeSource source;
    DataGrid *grid = nullptr;
};

TEST_F(ServerModeReport, RowsAreTheUnpagedStatementsInEverySortFilterAndGrouping)
{
    const int bolge = grid->columnOfField(QStringLiteral("BOLGE"));
    const int adi = grid->columnOfField(QStringLiteral("ADI"));
    const int tutar = grid->columnOfField(QStringLiteral("TUTAR"));
    // order is the SQL counterpart of columns, closed with ID so that ties have one fixed order;
    // without it two correct reads could differ.
    struct Sort {
        const char *name;
        QList<std::pair<int, GridSortOrder>> columns;
        QString order;
    };
    const QList<Sort> sorts = {
        {"by_key", {}, QStringLiteral("ID")},
        {"ties_in_a_text_with_empty_values", {{adi, GridSortOrder::Ascending}}, QStringLiteral("ADI, ID")},
        {"ties_in_two_columns", {{tutar, GridSortOrder::Descending}, {adi, GridSortOrder::Ascending}},
         QStringLiteral("TUTAR DESC, ADI, ID")},
    };
    // The group reads as not (TUTAR > 30 or ADI like Kişi 1%), so amounts from 31.5 up and the
    // names Kişi 1 and Kişi 10 to 19 drop out.
    FilterGroup notOr;
    notOr.op = FilterGroupOperator::NotOr;
    notOr.items = {FilterNode(condition(QStringLiteral("TUTAR"), FilterOperator::Greater, 30.0)),
                   FilterNode(condition(QStringLiteral("ADI"), FilterOperator::Like, QStringLiteral("Kişi 1%")))};
    struct Filter {
        const char *name;
        GridFilter filter;
    };
    GridFilter none;
    GridFilter names;
    names.root.items = {FilterNode(condition(QStringLiteral("ADI"), FilterOperator::Like, QStringLiteral("Kişi 2%")))};
    GridFilter negated;
    negated.root.items = {FilterNode(notOr)};
    const QList<Filter> filters = {{"no_filter", none}, {"a_text_prefix", names}, {"a_negated_group", negated}};

    for (bool grouped : {false, true}) {
        grid->clearGrouping();
        if (grouped)
            grid->groupBy(bolge);
        for (const Filter &f : filters) {
            grid->setFilter(f.filter);
            for (const Sort &s : sorts) {
                SCOPED_TRACE(std::string(grouped ? "grouped " : "") + f.name + " " + s.name);
                grid->clearSorting();
                // add is false for the first column, which starts the sort, and true after it, so
                // that later columns rank below it instead of replacing it.
                bool add = false;
                for (const auto &[column, order] : s.columns) {
                    grid->sortBy(column, order, add);
                    add = true;
                }
                const QList<int> expected =
                    unpagedIds(f.filter, (grouped ? QStringLiteral("BOLGE, ") : QString()) + s.order);
                // Two empty lists would compare equal and prove nothing.
                ASSERT_FALSE(expected.isEmpty());
                EXPECT_EQ(pagedIds(false), expected);
                EXPECT_EQ(pagedIds(true), expected) << "read backwards from the last block";
            }
        }
    }
}
