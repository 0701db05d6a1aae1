/*
 * Runs ServerModeSource and DataGrid on the generated SQLite table and compares what they deliver
 * with direct queries, or in one test with a second grid that reads the table through a TDDSet. A
 * source is opened and left to settle before a plan naming its fields is set, and it has to settle
 * again before counts and groups are read. Rows arrive in blocks, so the helpers wait when a row
 * is not there yet. A log of the statements run also shows how the rows were found, not just that
 * they are right.
 */
#include "FilterConditions.h"
#include "ServerModeFixture.h"

#include "dataset/TDDSet.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Names the field by text because its position is known only from an opened source. The same list
// feeds planFor() and orderBy(), which keeps the plan and the query it is checked against in step.
struct Sort {
    const char *field;
    bool descending;
};

// Call this once the source has opened, as the plan holds field positions. The key is not added
// here: the source has to break ties by its key field on its own.
DisplayRowsPlan planFor(const ServerModeSource &s, const QList<Sort> &sort, const GridFilter &filter = {})
{
    DisplayRowsPlan plan;
    plan.filter = filter;
    for (const Sort &k : sort)
        plan.sort.push_back({s.fieldIndex(QString::fromLatin1(k.field)), k.descending});
    return plan;
}

// The key goes last and ascending, whatever the direction of the other columns. SEHIR ascending
// and TUTAR descending give "[SEHIR], [TUTAR] DESC, [ID]", and an empty list gives "[ID]".
QString orderBy(const QList<Sort> &sort)
{
    QStringList parts;
    for (const Sort &k : sort)
        parts << QStringLiteral("[%1]%2").arg(QString::fromLatin1(k.field), k.descending ? QStringLiteral(" DESC") : QString());
    parts << QStringLiteral("[ID]");
    return parts.join(QStringLiteral(", "));
}

// The statements a source runs, kept as they are reported.
struct StatementLog {
    // Attach the log before open(), so that the opening statements are counted too. The connection
    // keeps the address of this very object; a copy would receive nothing.
    explicit StatementLog(ServerModeSource &s)
    {
        QObject::connect(&s, &ServerModeSource::statementRun, [this](const QString &sql, qint64) { statements << sql; });
    }
    // Counts statements and not occurrences, so a text that appears twice in one statement adds
    // one.
    int containing(const QString &text) const
    {
        int n = 0;
        for (const QString &s : statements)
            n += s.contains(text) ? 1 : 0;
        return n;
    }
    QStringList statements;
};

// Takes a display row, in which group rows count as well. Nothing but hasRow() names the row
// before the wait, so the test relies on that call to request a missing block. The check is an
// EXPECT because ASSERT cannot be used in a function that returns a value.
qint64 idAt(ServerModeSource &s, int row)
{
    if (!s.hasRow(row))
        s.waitForIdle();
    EXPECT_TRUE(s.hasRow(row)) << row;
    return s.value(row, s.fieldIndex(QStringLiteral("ID"))).toLongLong();
}

} // namespace

// Every case uses three fresh sources, so the blocks read while scrolling one way cannot serve the
// next check.
TEST_F(ServerModeFixture, ScrollingMeetsEveryRowOnceForwardsBackwardsAndAfterFarJumps)
{
    // Keeps the rows that have a city and whose amount is not above 30. Row 13 has a city but no
    // amount and must stay; row 11 has no city and must go.
    GridFilter notOr;
    FilterGroup group;
    group.op = FilterGroupOperator::NotOr;
    group.items.push_back(condition("TUTAR", FilterOperator::Greater, {30}));
    group.items.push_back(condition("SEHIR", FilterOperator::Blank, {}));
    notOr.root.items.push_back(group);
    // The where text says by hand in SQL what the filter says as a tree; change both together,
    // since the expected IDs come from the text.
    struct Case {
        const char *name;
        QList<Sort> sort;
        GridFilter filter;
        const char *where;
    };
    const QList<Case> cases = {
        {"the key alone", {}, {}, ""},
        {"a name in many spellings: ties go by the key", {{"ADI", false}}, {}, ""},
        {"two columns, the second descending, both with missing values", {{"SEHIR", false}, {"TUTAR", true}}, {}, ""},
        {"descending amounts, missing ones last", {{"TUTAR", true}}, {}, ""},
        {"under a NOT filter, by name descending", {{"ADI", true}}, notOr,
         " WHERE NOT (([TUTAR] IS NOT NULL AND [TUTAR] > 30) OR [SEHIR] IS NULL)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> truth = ids(QStringLiteral("SELECT ID FROM HESAP") + QString::fromLatin1(c.where) +
                                        QStringLiteral(" ORDER BY ") + orderBy(c.sort));
        // More than three blocks are needed so that the jumps below land on rows which are neither
        // in the first block nor right behind it.
        ASSERT_GT(truth.size(), 3 * ServerModeSource::kBlockRows);

        auto forward = source();
        StatementLog forwardLog(*forward);
        forward->open();
        ASSERT_TRUE(forward->waitForIdle());
        forward->setPlan(planFor(*forward, c.sort, c.filter));
        ASSERT_TRUE(forward->waitForIdle());
        ASSERT_EQ(forward->count(), truth.size());
        QList<qint64> seen;
        for (int r = 0; r < forward->count(); ++r)
            seen << idAt(*forward, r);
        // Comparing whole lists catches a row skipped, repeated or swapped at the border of two
        // blocks, which is where a wrong seek condition would show.
        EXPECT_EQ(seen, truth);
        EXPECT_EQ(forwardLog.containing(QStringLiteral("OFFSET")), 0) << "scrolling seeks by key";

        // Starts at the last row, so the end has to be reached without OFFSET as well. IDs are put
        // in front of the list, which brings them back into forward order.
        auto backward = source();
        StatementLog backwardLog(*backward);
        backward->open();
        ASSERT_TRUE(backward->waitForIdle());
        backward->setPlan(planFor(*backward, c.sort, c.filter));
        ASSERT_TRUE(backward->waitForIdle());
        seen.clear();
        for (int r = backward->count() - 1; r >= 0; --r)
            seen.prepend(idAt(*backward, r));
        EXPECT_EQ(seen, truth);
        EXPECT_EQ(backwardLog.containing(QStringLiteral("OFFSET")), 0);

        // A far jump finds its first row by its number once (the last resort) and reads the
        // index of the blocks' first rows; the next far jump seeks by that index.
        auto jumps = source();
        StatementLog jumpLog(*jumps);
        jumps->open();
        ASSERT_TRUE(jumps->waitForIdle());
        jumps->setPlan(planFor(*jumps, c.sort, c.filter));
        ASSERT_TRUE(jumps->waitForIdle());
        // With blocks of 100 this is row 217, in the third block, too far for a seek that
        // continues from the first rows.
        const int far = 2 * ServerModeSource::kBlockRows + 17;
        EXPECT_EQ(idAt(*jumps, far), truth[far]);
        EXPECT_EQ(jumpLog.containing(QStringLiteral("OFFSET")), 1);
        EXPECT_EQ(jumpLog.containing(QStringLiteral("ROW_NUMBER()")), 1);
        // The index must have arrived before the next jump, or that jump would also have to find
        // its row by number.
        ASSERT_TRUE(jumps->waitForIdle());
        // For 1234 rows and blocks of 100 this is 1131, and the loop reads rows 1126 to 1135. They
        // lie in the block before the last, so reading from the end does not deliver them directly
        // either.
        const int farther = int(truth.size()) - ServerModeSource::kBlockRows - 3;
        for (int r = farther - 5; r < farther + 5; ++r)
            EXPECT_EQ(idAt(*jumps, r), truth[r]) << r;
        EXPECT_EQ(jumpLog.containing(QStringLiteral("OFFSET")), 1) << "the index serves the next jump";
    }
}

TEST_F(ServerModeFixture, GroupRowsCountAndSumByGroupByAndAGroupsRowsFollowItsKey)
{
    auto s = source();
    s->open();
    ASSERT_TRUE(s->waitForIdle());
    DisplayRowsPlan plan;
    plan.groups.push_back({2, s->fieldIndex(QStringLiteral("SEHIR")), true});
    plan.sort.push_back({s->fieldIndex(QStringLiteral("TUTAR")), false});
    // The first number of a summary is what the results are asked by later: 3 for TUTAR and 4 for
    // ADET. Number 3 is used twice and told apart by its position, in the group row or in the
    // footer.
    plan.summaries.push_back({3, s->fieldIndex(QStringLiteral("TUTAR")), SummaryPosition::GroupRow, SummaryKind::Sum});
    plan.summaries.push_back({3, s->fieldIndex(QStringLiteral("TUTAR")), SummaryPosition::Footer, SummaryKind::Sum});
    plan.summaries.push_back({4, s->fieldIndex(QStringLiteral("ADET")), SummaryPosition::GroupFooter, SummaryKind::Count});
    // Footers belong to expanded groups only, so while the groups are collapsed each takes up a
    // single display row.
    plan.groupFooters = GroupFooterMode::WhenExpanded;
    s->setPlan(plan);
    ASSERT_TRUE(s->waitForIdle());

    // Uses the same descending order as the plan, so the n-th result row can be held against group
    // n.
    QSqlQuery truth = db().Execute(QStringLiteral(
        "SELECT SEHIR, COUNT(*), SUM(TUTAR), COUNT(ADET) FROM HESAP GROUP BY SEHIR ORDER BY SEHIR DESC"));
    int g = 0;
    while (truth.next()) {
        // Has to stop the test, because the calls below would otherwise ask for a group that does
        // not exist.
        ASSERT_LT(g, s->groupCount());
        // Null is compared apart from the text, since a null and an empty city both read as an
        // empty string.
        EXPECT_EQ(s->groupValue(g).isNull(), truth.value(0).isNull()) << g;
        EXPECT_EQ(s->groupValue(g).toString(), truth.value(0).toString()) << g;
        EXPECT_EQ(s->groupRowCount(g), truth.value(1).toLongLong()) << g;
        // The generated amounts are whole or half numbers, so their sums are exact and do not
        // depend on the order of adding.
        EXPECT_DOUBLE_EQ(s->groupSummary(g, 3, SummaryPosition::GroupRow).toDouble(), truth.value(2).toDouble()) << g;
        EXPECT_EQ(s->groupSummary(g, 4, SummaryPosition::GroupFooter).toLongLong(), truth.value(3).toLongLong()) << g;
        EXPECT_EQ(s->kind(s->groupDisplayRow(g)), DisplayRowKind::Group);
        ++g;
    }
    // Catches groups beyond those of the query. Ten cities and the rows without one make eleven.
    EXPECT_EQ(g, s->groupCount());
    EXPECT_EQ(s->count(), s->groupCount()) << "groups start collapsed";
    QSqlQuery sum = db().Execute(QStringLiteral("SELECT SUM(TUTAR) FROM HESAP"));
    ASSERT_TRUE(sum.next());
    EXPECT_DOUBLE_EQ(s->footerSummary(3).toDouble(), sum.value(0).toDouble());

    // The group without a city comes last in descending order; its rows are read by
    // "SEHIR IS NULL" in amount order, then key.
    const int last = s->groupCount() - 1;
    EXPECT_TRUE(s->groupValue(last).isNull());
    s->setExpanded(last, true);
    const QList<qint64> expected =
        ids(QStringLiteral("SELECT ID FROM HESAP WHERE SEHIR IS NULL ORDER BY TUTAR, ID"));
    // The 112 multiples of 11 up to 1234 have no city. The last of eleven groups is display row
    // 10, its rows are 11 to 122 and its footer is 123, so the grid counts 11 + 112 + 1 = 124
    // rows.
    const int start = s->groupDisplayRow(last);
    QList<qint64> seen;
    for (int r = start + 1; r <= start + int(expected.size()); ++r)
        seen << idAt(*s, r);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(s->kind(start + int(expected.size()) + 1), DisplayRowKind::GroupFooter);
    EXPECT_EQ(s->count(), s->groupCount() + int(expected.size()) + 1);
}

TEST_F(ServerModeFixture, TheFirstRowsShowWhileTheRowsAreStillCounted)
{
    // The first hundred rows pass at once; every later row makes a long text first, so that
    // counting the rows takes a while (as a report's filters and joins do).
    const auto s = source(QStringLiteral("SELECT * FROM HESAP WHERE ID <= 100 OR LENGTH(printf('%.*c', 20000, ADI)) > 0"));
    // The row count is computed together with the summaries, so this signal marks the moment the
    // total is known.
    QSignalSpy counted(s.get(), &ServerModeSource::summariesArrived);
    s->open();
    // Ends on whichever comes first, the rows or the count. Should the count win, the next check
    // fails instead of the wait running out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->count() > 0 || !counted.isEmpty(); }, 20000));
    EXPECT_TRUE(counted.isEmpty()) << "the rows show before the count";
    // Until the total is known, count() covers just the rows read so far, which is one block.
    EXPECT_EQ(s->count(), ServerModeSource::kBlockRows);
    EXPECT_TRUE(s->rowArrived(ServerModeSource::kBlockRows - 1));
    ASSERT_TRUE(s->waitForIdle());
    EXPECT_EQ(s->count(), kRows) << "the count gives the rest their places";
    EXPECT_EQ(s->dataRowCount(), kRows);
}

// Only the first case fails in the database. The other two statements are valid SQL, and it is the
// check of the key fields that turns them down.
TEST_F(ServerModeFixture, AStatementThatCannotBeReadIsShownInTheStatusLineAndLeavesNoRows)
{
    struct Case {
        const char *name;
        QString sql;
        QString keys;
        QString expected;
    };
    const QList<Case> cases = {
        {"a table that is not there: the database's text", QStringLiteral("SELECT * FROM YOKTABLO"), QStringLiteral("ID"),
         QStringLiteral("no such table: YOKTABLO")},
        {"a key field the result lacks is named", QStringLiteral("SELECT ADI, SEHIR FROM HESAP"), QStringLiteral("ID"),
         QStringLiteral("Anahtar alan \"ID\" sorgunun sonucunda yok")},
        {"no key at all", QStringLiteral("SELECT * FROM HESAP"), QString(),
         QStringLiteral("anahtar alan verilmemiş")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto s = source(c.sql, c.keys);
        // The grid gets a bare pointer to the source and does not own it. Being declared after the
        // source, it is destroyed first.
        DataGrid grid;
        QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid.setServerModeSource(s.get());
        // Has to listen before open(), or an early failure would be missed.
        QSignalSpy failed(s.get(), &ServerModeSource::failed);
        s->open();
        // The result is not asserted, since opening is expected to fail here.
        s->waitForIdle();
        EXPECT_EQ(failed.size(), 1);
        EXPECT_FALSE(s->isActive());
        EXPECT_EQ(grid.model()->rowCount(), 0);
        EXPECT_TRUE(grid.statusText().contains(c.expected)) << grid.statusText().toStdString();
    }
    // A filter the database refuses keeps the grid open with the reason shown.
    auto s = source();
    DataGrid grid;
    grid.setServerModeSource(s.get());
    s->open();
    ASSERT_TRUE(s->waitForIdle());
    ASSERT_GT(grid.model()->rowCount(), 0);
    // The source is already open, so the next statement, the one for the new sort order, is the
    // one that fails. In contrast to a failed open(), the source stays active, while its rows are
    // gone.
    db().Execute(QStringLiteral("DROP TABLE HESAP"));
    grid.sortBy(grid.columnOfField(QStringLiteral("TUTAR")), GridSortOrder::Descending);
    s->waitForIdle();
    EXPECT_TRUE(s->isActive());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_TRUE(grid.statusText().contains(QStringLiteral("no such table: HESAP"))) << grid.statusText().toStdString();
}

namespace {

// What a grid shows, row by row, with every group expanded: data rows as their cells'
// texts, group rows as their text, group footers and the footer as their summaries.
QStringList shownTexts(DataGrid &grid)
{
    // Collapsed groups have no data rows to compare, so everything is expanded first. A grid
    // without a server source skips the waits, which lets one function serve both modes.
    grid.setAllGroupsExpanded(true);
    ServerModeSource *server = grid.serverModeSource();
    if (server)
        server->waitForIdle();
    GridModel &model = *grid.model();
    QStringList out;
    const GridRows &rows = grid.shownRows();
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        // Each continue goes on with the next row of the outer loop. The prefixes G, F and T keep
        // a group row or footer from passing for a data row with the same text.
        switch (rows.kind(r)) {
        case DisplayRowKind::Group:
            out << QStringLiteral("G ") + model.groupRowText(rows.groupOf(r));
            continue;
        case DisplayRowKind::GroupFooter:
            for (int c = 0; c < model.gridColumnCount(); ++c)
                cells << model.summaryCellText(c, SummaryPosition::GroupFooter, rows.groupOf(r));
            out << QStringLiteral("F ") + cells.join(QLatin1Char('|'));
            continue;
        case DisplayRowKind::Data:
            // Expanding does not load all the rows, so a block may still be missing when the loop
            // reaches it; its cells are read only after the wait.
            if (server && !server->hasRow(r))
                server->waitForIdle();
            for (int c = 0; c < model.gridColumnCount(); ++c)
                cells << model.index(r, c).data().toString();
            out << cells.join(QLatin1Char('|'));
            continue;
        }
    }
    QStringList footer;
    for (int c = 0; c < model.gridColumnCount(); ++c)
        footer << model.summaryCellText(c, SummaryPosition::Footer);
    out << QStringLiteral("T ") + footer.join(QLatin1Char('|'));
    return out;
}

void withSummary(DataGrid &grid, const char *field, SummaryPosition position, SummaryKind kind)
{
    // The column is changed as a local copy and has to be handed back through setColumn() to reach
    // the grid.
    const int c = grid.columnOfField(QString::fromLatin1(field));
    GridColumn column = grid.column(c);
    column.summary(position).kind = kind;
    grid.setColumn(c, column);
}

} // namespace

// Applies the same actions to a grid in each mode and compares the texts they show, so the
// collation and null rules of the database have to agree with those used in memory.
TEST_F(ServerModeFixture, ServerModeShowsTheRowsGroupsAndSummariesMemoryModeShows)
{
    const auto col = [](DataGrid &g, const char *field) { return g.columnOfField(QString::fromLatin1(field)); };
    struct Case {
        const char *name;
        // An ASSERT that fails inside one of these functions leaves just that function; the two
        // grids are still compared afterwards.
        std::function<void(DataGrid &)> apply;
    };
    const QList<Case> cases = {
        {"filter row: the beginning of a text in any case, Turkish letters folded",
         [&](DataGrid &g) { ASSERT_TRUE(g.applyFilterRowText(col(g, "ADI"), QStringLiteral("ı"))); }},
        {"filter row on a number and a name beginning with a",
         [&](DataGrid &g) {
             ASSERT_TRUE(g.applyFilterRowText(col(g, "ADET"), QStringLiteral("3")));
             ASSERT_TRUE(g.applyFilterRowText(col(g, "ADI"), QStringLiteral("a")));
         }},
        {"a NOT OR group with a blank test",
         [&](DataGrid &g) {
             GridFilter f;
             FilterGroup notOr;
             notOr.op = FilterGroupOperator::NotOr;
             notOr.items.push_back(condition("TUTAR", FilterOperator::Greater, {30}));
             notOr.items.push_back(condition("SEHIR", FilterOperator::Blank, {}));
             f.root.items.push_back(notOr);
             g.setFilter(f);
         }},
        {"ranges, a date, a check box and a list",
         [&](DataGrid &g) {
             // The list holds "izmir" while the table has "İZMİR". Under Turkish case rules they
             // are the same word, so both modes must find these rows.
             GridFilter f;
             f.root.items.push_back(condition("ADET", FilterOperator::Between, {1, 3}));
             f.root.items.push_back(condition("TARIH", FilterOperator::GreaterEqual, {QDate(2024, 1, 15)}));
             f.root.items.push_back(condition("AKTIF", FilterOperator::Equal, {true}));
             f.root.items.push_back(condition("SEHIR", FilterOperator::InList,
                                              {QStringLiteral("ANKARA"), QStringLiteral("izmir"), QStringLiteral("VAN")}));
             g.setFilter(f);
         }},
        {"two sort columns, the second descending",
         [&](DataGrid &g) {
             // The last argument of the second call adds TUTAR behind SEHIR instead of replacing
             // it.
             g.sortBy(col(g, "SEHIR"), GridSortOrder::Ascending);
             g.sortBy(col(g, "TUTAR"), GridSortOrder::Descending, true);
         }},
        {"grouped by city with group, group footer and footer summaries",
         [&](DataGrid &g) {
             withSummary(g, "TUTAR", SummaryPosition::Footer, SummaryKind::Sum);
             withSummary(g, "TUTAR", SummaryPosition::GroupFooter, SummaryKind::Average);
             withSummary(g, "TARIH", SummaryPosition::GroupFooter, SummaryKind::Max);
             withSummary(g, "ADET", SummaryPosition::GroupRow, SummaryKind::Count);
             g.setFooterVisible(true);
             g.setGroupFooterMode(GroupFooterMode::Always);
             g.sortBy(col(g, "ADI"), GridSortOrder::Descending);
             g.groupBy(col(g, "SEHIR"));
             // The filter is set after grouping and summaries are in place, so counts, averages
             // and sums must end up covering only amounts below 25.
             GridFilter f;
             f.root.items.push_back(condition("TUTAR", FilterOperator::Less, {25}));
             g.setFilter(f);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDDSet ds;
        ds.eTableName = QStringLiteral("HESAP");
        // Reading in key order gives equal rows in memory the order that the server mode gets from
        // its key; otherwise ties could differ.
        ds.eOrder = QStringLiteral("ID");
        ds.Open();
        DataGrid memory;
        memory.setObjectName(QStringLiteral("DBG"));
        memory.setDataSet(&ds);

        auto s = source();
        DataGrid server;
        server.setObjectName(QStringLiteral("DBG"));
        QAbstractItemModelTester tester(server.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        server.setServerModeSource(s.get());
        s->open();
        ASSERT_TRUE(s->waitForIdle());
        // Cells are compared by position, so a different number of columns would make the
        // comparison pointless.
        ASSERT_EQ(server.columnCount(), memory.columnCount());

        c.apply(memory);
        c.apply(server);
        ASSERT_TRUE(s->waitForIdle());
        // A statement that failed would leave its reason here, which explains missing rows better
        // than the differences below.
        EXPECT_TRUE(server.statusText().isEmpty()) << server.statusText().toStdString();
        const QStringList expected = shownTexts(memory);
        const QStringList got = shownTexts(server);
        // The footer line is always present, so this asks for at least two rows besides it and
        // keeps two nearly empty results from passing.
        EXPECT_GT(expected.size(), 2);
        EXPECT_EQ(got.size(), expected.size());
        // Sizes may differ, hence the shorter length. It stops at the first difference, because
        // one missing row shifts all the rows after it.
        for (int i = 0; i < qMin(got.size(), expected.size()); ++i)
            if (got[i] != expected[i]) {
                ADD_FAILURE() << "row " << i << ": " << got[i].toStdString() << " instead of " << expected[i].toStdString();
                break;
            }
        // Only what follows the first slash is compared.
        EXPECT_EQ(server.navigatorText().section(QLatin1Char('/'), 1), memory.navigatorText().section(QLatin1Char('/'), 1));
    }
}

TEST_F(ServerModeFixture, AColumnsValueListComesFromSelectDistinctCappedAtAThousand)
{
    auto s = source();
    DataGrid grid;
    grid.setServerModeSource(s.get());
    s->open();
    ASSERT_TRUE(s->waitForIdle());
    // The list is the return value of the call itself, so no wait is needed before using it.
    const QVariantList cities = grid.columnValues(grid.columnOfField(QStringLiteral("SEHIR")));
    QStringList expected;
    QSqlQuery q = db().Execute(QStringLiteral("SELECT DISTINCT SEHIR FROM HESAP WHERE SEHIR IS NOT NULL ORDER BY SEHIR"));
    while (q.next())
        expected << q.value(0).toString();
    QStringList got;
    for (const QVariant &v : cities)
        got << v.toString();
    EXPECT_EQ(got, expected) << "no row without a city";
    QSqlQuery names = db().Execute(QStringLiteral("SELECT COUNT(DISTINCT ADI) FROM HESAP"));
    ASSERT_TRUE(names.next());
    EXPECT_EQ(grid.columnValues(grid.columnOfField(QStringLiteral("ADI"))).size(), names.value(0).toInt())
        << "spellings the collation makes equal are one value";
    // Makes sure the comparison above proves something. Three spellings of Ali and two of Irmak
    // fold together, leaving 14 of the 17 generated names.
    EXPECT_LT(names.value(0).toInt(), 17);
    // IDs run from 1 to 1234, so the cap takes effect. The first and last values show that the
    // smallest thousand are kept, in ascending order.
    const QVariantList keys = grid.columnValues(grid.columnOfField(QStringLiteral("ID")));
    ASSERT_EQ(keys.size(), ServerModeSource::kDistinctValues);
    EXPECT_EQ(keys.first().toLongLong(), 1);
    EXPECT_EQ(keys.last().toLongLong(), 1000);
}
