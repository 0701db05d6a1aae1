/*
 * Drives the fixture's eight-row grid through grid mode, sorting, header clicks, grouping with
 * summaries, the navigator, the filter box and the value list of a column. Each test changes the
 * grid by its methods or signals and compares the row codes it then shows, where [G] stands for a
 * group row and [F] for a group footer. The steps inside a test build on each other: a filter,
 * sort or grouping stays in force until a later step clears it, so moving one step changes the
 * expected rows of those after it.
 */
#include "GridFixture.h"

#include "grid/ColumnValueList.h"
#include "grid/FilterBuilderDialog.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

namespace {

class GridModes : public GridFixture {};

} // namespace

TEST_F(GridModes, GridModeHandsFilterAndSortToTheOwnerAndShowsTheRowsAsTheyAre)
{
    struct FilterCall {
        GridFilter filter;
        QString text;
    };
    QList<FilterCall> filters;
    QList<QList<DataGrid::SortItem>> sorts;
    // The handlers stand in for the owner and keep a copy of each call, so the number of calls and
    // the state at each one can be checked afterwards.
    grid->BeforeFilterChange = [&](DataGrid &, const GridFilter &f, const QString &text) { filters.append({f, text}); };
    grid->SortingChanged = [&](DataGrid &g) { sorts.append(g.sortItems()); };
    grid->setGridMode(true);

    grid->applyFilterRowText(col(QStringLiteral("ADI")), QStringLiteral("ism"));
    ASSERT_EQ(filters.size(), 1);
    EXPECT_TRUE(filters[0].filter == grid->filter());
    EXPECT_EQ(filters[0].text, QStringLiteral("ADI benzer ism"));
    ASSERT_EQ(filters[0].filter.root.items.size(), 1u);
    // The typed text becomes a prefix pattern, ism%, while the readable text above shows it
    // without the wildcard.
    EXPECT_EQ(filters[0].filter.root.items[0].condition().value(), QVariant(QStringLiteral("ism%")));

    grid->sortBy(col(QStringLiteral("SEHIR")), GridSortOrder::Ascending);
    // The last argument adds this column behind SEHIR instead of replacing it. Each sortBy reports
    // once, so the second report holds both columns.
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Descending, true);
    ASSERT_EQ(sorts.size(), 2);
    ASSERT_EQ(sorts[1].size(), 2);
    EXPECT_EQ(sorts[1][0].fieldName, QStringLiteral("SEHIR"));
    EXPECT_FALSE(sorts[1][0].descending);
    EXPECT_EQ(sorts[1][1].fieldName, QStringLiteral("TUTAR"));
    EXPECT_TRUE(sorts[1][1].descending);

    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}))
        << "grid mode filters and sorts nothing itself";
    EXPECT_FALSE(grid->rows().isIndexed());
    EXPECT_EQ(grid->rows().memoryBytes(), 0u) << "grid mode keeps no index";

    // The owner reopens with its SQL; the grid keeps its filter and sort marks.
    ds.eFilter = QStringLiteral("ADI LIKE 'ism%'");
    ds.CloseOpen();
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K1", "K2"}));
    EXPECT_EQ(grid->sortItems().size(), 2);

    grid->setFooterVisible(true);
    EXPECT_FALSE(grid->gridMode()) << "the footer needs every row";
}

TEST_F(GridModes, SortingByOneOrMoreColumnsUsesTurkishOrder)
{
    struct Case {
        const char *name;
        QList<QPair<const char *, GridSortOrder>> sort;
        QStringList codes;
    };
    // Each case gives the sort columns, most significant first, and the codes expected from top to
    // bottom. In the last one K6 stands before K4 within BURSA, because K4 has no amount and nulls
    // go last when descending.
    const Case cases[] = {
        {"letters in Turkish order", {{"ADI", GridSortOrder::Ascending}},
         {"K7", "K4", "K3", "K5", "K1", "K2", "K6", "K8"}},
        {"numbers with nulls first", {{"TUTAR", GridSortOrder::Ascending}},
         {"K4", "K7", "K6", "K2", "K3", "K5", "K1", "K8"}},
        {"descending puts nulls last", {{"ADET", GridSortOrder::Descending}},
         {"K4", "K8", "K1", "K3", "K5", "K2", "K7", "K6"}},
        {"dates", {{"TARIH", GridSortOrder::Ascending}}, {"K4", "K6", "K7", "K3", "K1", "K2", "K5", "K8"}},
        {"city then amount descending", {{"SEHIR", GridSortOrder::Ascending}, {"TUTAR", GridSortOrder::Descending}},
         {"K1", "K3", "K7", "K6", "K4", "K8", "K5", "K2"}},
    };
    for (const Case &c : cases) {
        grid->clearSorting();
        // The first column replaces the sort and the later ones are added to it, so in the
        // two-column case TUTAR only decides between rows of the same city.
        bool add = false;
        for (const auto &s : c.sort) {
            grid->sortBy(col(QString::fromLatin1(s.first)), s.second, add);
            add = true;
        }
        EXPECT_EQ(shown(QStringLiteral("KODU")), c.codes) << c.name;
    }
    grid->clearSorting();
    // Without a sort the rows return to the order of the dataset.
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8"}));
}

TEST_F(GridModes, HeaderClicksSortOneColumnOrAddOneWithShiftAndDropOneWithControl)
{
    GridHeader *h = grid->header();
    const int sehir = col(QStringLiteral("SEHIR"));
    const int tutar = col(QStringLiteral("TUTAR"));
    // The header's signal is emitted directly, so no mouse position is involved. The sort grows
    // from SEHIR to SEHIR, TUTAR, and the repeated Shift request only turns TUTAR round.
    emit h->sortRequested(sehir, Qt::NoModifier);
    emit h->sortRequested(tutar, Qt::ShiftModifier);
    emit h->sortRequested(tutar, Qt::ShiftModifier);
    ASSERT_EQ(grid->sortItems().size(), 2);
    EXPECT_TRUE(grid->sortItems()[1].descending) << "a second Shift click reverses the added column";
    emit h->sortRequested(sehir, Qt::ControlModifier);
    ASSERT_EQ(grid->sortItems().size(), 1);
    EXPECT_EQ(grid->sortItems()[0].fieldName, QStringLiteral("TUTAR"));
    // sortIndex counts from 0, so with SEHIR gone TUTAR has moved up to the first place.
    EXPECT_EQ(grid->column(tutar).sortIndex, 0);
    emit h->sortRequested(sehir, Qt::NoModifier);
    ASSERT_EQ(grid->sortItems().size(), 1) << "a plain click sorts by that column alone";
    EXPECT_EQ(grid->sortItems()[0].fieldName, QStringLiteral("SEHIR"));
}

TEST_F(GridModes, GroupRowsFootersAndTheFooterSumTheirRows)
{
    const int kodu = col(QStringLiteral("KODU"));
    const int tutar = col(QStringLiteral("TUTAR"));
    // The column is changed as a copy and takes effect only when setColumn hands it back.
    GridColumn k = grid->column(kodu);
    k.summary(SummaryPosition::GroupRow).kind = SummaryKind::Count;
    grid->setColumn(kodu, k);
    GridColumn t = grid->column(tutar);
    t.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    t.summary(SummaryPosition::GroupFooter).kind = SummaryKind::Sum;
    // The quoted part of the format is literal text, so ANKARA's largest amount, 100.5, reads "en
    // çok 100,50".
    t.summary(SummaryPosition::GroupRow) = {SummaryKind::Max, QStringLiteral("'en çok '0.00")};
    grid->setColumn(tutar, t);
    grid->setGroupFooterMode(GroupFooterMode::WhenExpanded);
    grid->setGroupByBoxVisible(true);
    grid->setFooterVisible(true);

    grid->groupBy(col(QStringLiteral("SEHIR")));
    EXPECT_TRUE(grid->view()->isColumnHidden(col(QStringLiteral("SEHIR")))) << "a grouped column leaves the rows";
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"[G]", "[G]", "[G]", "[G]"})) << "groups start collapsed";
    // While all groups are collapsed, the display row equals the group's position: 0 is ANKARA and
    // 3 is İZMİR.
    EXPECT_EQ(grid->model()->groupRowText(grid->rows().groupOf(0)),
              QStringLiteral("SEHIR : ANKARA (Adet: 3, en çok 100,50)"));
    EXPECT_EQ(grid->model()->groupRowText(grid->rows().groupOf(3)), QStringLiteral("SEHIR : İZMİR (Adet: 2, en çok 75,25)"))
        << "İZMİR and izmir are one group, shown by its first row";
    EXPECT_EQ(grid->model()->summaryCellText(tutar, SummaryPosition::Footer), QStringLiteral("560,75"));

    grid->setAllGroupsExpanded(true);
    EXPECT_EQ(shown(QStringLiteral("KODU")),
              QStringList({"[G]", "K1", "K3", "K7", "[F]", "[G]", "K4", "K6", "[F]", "[G]", "K8", "[F]", "[G]", "K2", "K5", "[F]"}));
    // Display row 4 is ANKARA's footer, after its group row and K1, K3 and K7. Its summary has no
    // format, hence 155,5 and not 155,50; row 8 is BURSA's footer in the same way.
    EXPECT_EQ(grid->model()->summaryCellText(tutar, SummaryPosition::GroupFooter, grid->rows().groupOf(4)),
              QStringLiteral("155,5"));
    EXPECT_EQ(grid->model()->summaryCellText(tutar, SummaryPosition::GroupFooter, grid->rows().groupOf(8)),
              QStringLiteral("10")) << "a null adds nothing";

    grid->setGroupExpanded(grid->rows().groupOf(0), false);
    EXPECT_EQ(shown(QStringLiteral("KODU")).mid(0, 2), QStringList({"[G]", "[G]"})) << "a collapsed group hides its footer";

    // A filter regroups and resums.
    grid->applyFilterRowText(col(QStringLiteral("AKTIF")), QStringLiteral("Evet"));
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"[G]", "[G]", "K4", "K6", "[F]", "[G]", "K8", "[F]"}))
        << "groups keep their expanded state across a rebuild";
    // The three rows filtered out held 100,25 of the earlier 560,75.
    EXPECT_EQ(grid->model()->summaryCellText(tutar, SummaryPosition::Footer), QStringLiteral("460,50"));

    // A second level, then ungrouping.
    grid->groupBy(col(QStringLiteral("AKTIF")), 0);
    EXPECT_EQ(grid->groupedColumns(), QList<int>({col(QStringLiteral("AKTIF")), col(QStringLiteral("SEHIR"))}));
    grid->ungroup(col(QStringLiteral("AKTIF")));
    grid->setGroupByBoxVisible(false);
    EXPECT_TRUE(grid->groupedColumns().isEmpty()) << "switching the box off clears grouping";
    EXPECT_FALSE(grid->view()->isColumnHidden(col(QStringLiteral("SEHIR"))));
    // Clearing the groups leaves the AKTIF filter in place, so five rows remain and not eight.
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K1", "K3", "K4", "K6", "K8"}));
}

TEST_F(GridModes, NavigatorAndFilterBoxFollowTheRows)
{
    EXPECT_EQ(grid->navigatorText(), QStringLiteral("1 / 8"));
    // Moving the dataset moves the grid's current row; the text gives its place among the shown
    // rows and their number.
    ds.Locate(QStringLiteral("KODU"), QStringLiteral("K6"));
    EXPECT_EQ(grid->navigatorText(), QStringLiteral("6 / 8"));
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Descending);
    EXPECT_EQ(grid->navigatorText(), QStringLiteral("6 / 8")) << "K6 is sixth by amount as well";
    grid->applyFilterRowText(col(QStringLiteral("SEHIR")), QStringLiteral("BURSA"));
    // K6 is still current. BURSA leaves K6 with 10 and K4 without an amount, and descending order
    // puts K6 first.
    EXPECT_EQ(grid->navigatorText(), QStringLiteral("1 / 2"));
    auto *text = grid->findChild<QLabel *>(QStringLiteral("filterText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("SEHIR benzer BURSA"));
    // isVisibleTo asks whether the label would show if the grid did, so the answer does not depend
    // on the grid's own window being on screen.
    EXPECT_TRUE(text->isVisibleTo(grid.get()));
    // This only suspends the condition, whereas clearFilter below removes it.
    grid->setFilterActive(false);
    EXPECT_EQ(grid->navigatorText(), QStringLiteral("6 / 8")) << "an inactive filter lets every row through";
    grid->clearFilter();
    EXPECT_FALSE(text->isVisibleTo(grid.get())) << "the box shows only with a filter";
    grid->setFilterBoxMode(FilterBoxMode::Always);
    EXPECT_TRUE(text->isVisibleTo(grid.get()));
}

TEST_F(GridModes, TheValueListOfAColumnFiltersByOneValueClearsOrOpensTheBuilder)
{
    const int sehir = col(QStringLiteral("SEHIR"));
    // Values that differ only in case are one, in Turkish order; rows without one are not listed.
    EXPECT_EQ(grid->columnValues(sehir), (QVariantList{QStringLiteral("ANKARA"), QStringLiteral("BURSA"),
                                                       QStringLiteral("ÇORUM"), QStringLiteral("İZMİR")}));
    // Opens the list and clicks one entry. ASSERT needs a function returning void, and here it
    // leaves only the lambda, so the test body goes on after a failure.
    const auto pick = [&](int row) {
        grid->showColumnValues(sehir);
        auto *list = grid->findChild<ColumnValueList *>(QStringLiteral("columnValueList"));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        emit list->list()->itemClicked(list->list()->item(row));
        QApplication::processEvents();
    };
    pick(3);   // (Tümü), (Özel...), ANKARA, BURSA
    // Entries 0 and 1 are commands and the values start at 2, so entry 3 is the second value,
    // BURSA.
    EXPECT_EQ(shown(QStringLiteral("KODU")), (QStringList{QStringLiteral("K4"), QStringLiteral("K6")}));
    pick(0);
    EXPECT_EQ(shown(QStringLiteral("KODU")).size(), 8) << "(Tümü) shows every row again";
    pick(1);
    auto *builder = grid->findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    ASSERT_NE(builder, nullptr);
    ASSERT_NE(builder->tree()->currentItem(), nullptr);
    GridFilter built;
    QString reason;
    builder->readFilter(&built, &reason);
    // Stops the test before front() would be called on an empty list.
    ASSERT_EQ(built.root.items.size(), 1u);
    EXPECT_EQ(built.root.items.front().condition().fieldName, QStringLiteral("SEHIR"));
}
