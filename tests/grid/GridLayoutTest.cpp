/*
 * Checks that the arrangement of a view survives being stored and restored, and that a layout
 * which does not read changes nothing. arrange gives a grid sorts, groups, summaries, a filter and
 * bands; its layout then goes through an INI section, a stream or a list of entries, and
 * expectSameLayout compares what comes back field by field. Grids from freshGrid share the
 * fixture's dataset and so start with the same nine columns. The remaining tests cover column
 * widths, the filter builder dialog and the band row of the header.
 */
#include "GridFixture.h"

#include "grid/FilterBuilderDialog.h"
#include "grid/GridTableView.h"
#include "ini/IniFile.h"

#include <QApplication>
#include <QDataStream>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

class GridLayouts : public GridFixture {
protected:
    // A view changed the way a user changes it, with a column the data does not have.
    void arrange(DataGrid &g)
    {
        // CARI has no ESKIALAN, so this column has no field behind it. It brings the count from
        // nine to ten and makes a restore into a fresh grid create a column.
        GridColumn extra;
        extra.fieldName = QStringLiteral("ESKIALAN");
        extra.caption = QStringLiteral("Eski Alan");
        g.addColumn(extra);
        // Moving a column renumbers others, so the later calls look their column up by field name
        // again and keep no index.
        g.moveColumn(g.columnOfField(QStringLiteral("ADI")), 0);
        g.setColumnVisible(g.columnOfField(QStringLiteral("DURUM")), false);
        g.setColumnWidth(g.columnOfField(QStringLiteral("SEHIR")), 157);
        // t is a copy; its caption and summaries take effect when setColumn writes it back.
        GridColumn t = g.column(g.columnOfField(QStringLiteral("TUTAR")));
        t.caption = QStringLiteral("Tutar (TL)");
        t.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
        t.summary(SummaryPosition::GroupRow).kind = SummaryKind::Average;
        g.setColumn(g.columnOfField(QStringLiteral("TUTAR")), t);
        g.setGroupByBoxVisible(true);
        g.groupBy(g.columnOfField(QStringLiteral("SEHIR")));
        g.sortBy(g.columnOfField(QStringLiteral("TUTAR")), GridSortOrder::Descending);
        g.sortBy(g.columnOfField(QStringLiteral("KODU")), GridSortOrder::Ascending, true);
        g.setFooterVisible(true);
        g.setGroupFooterMode(GroupFooterMode::Always);
        g.setFilterBoxMode(FilterBoxMode::Always);
        GridFilter f;
        FilterCondition a;
        a.fieldName = QStringLiteral("AKTIF");
        a.values = {true};
        FilterGroup either;
        // NotOr rejects a row for which its condition holds: K6, dated 2023-12-31, is before
        // 2024-01-01 and drops out although its AKTIF is 1.
        either.op = FilterGroupOperator::NotOr;
        FilterCondition b;
        b.fieldName = QStringLiteral("TARIH");
        b.op = FilterOperator::Less;
        b.values = {QDate(2024, 1, 1)};
        either.items.emplace_back(b);
        f.root.items.emplace_back(a);
        f.root.items.emplace_back(either);
        g.setFilter(f);
        // The bands are set before the columns join them, because a column names its band by its
        // index in this list. Band 2 is hidden and still takes ADET, so a hidden band takes part
        // in the round trip too.
        g.setBands({{QStringLiteral("Kimlik"), true}, {QStringLiteral("Hesap"), true}, {QStringLiteral("Gizli"), false}});
        g.setColumnBand(g.columnOfField(QStringLiteral("ADI")), 0);
        g.setColumnBand(g.columnOfField(QStringLiteral("KODU")), 0);
        g.setColumnBand(g.columnOfField(QStringLiteral("TUTAR")), 1);
        g.setColumnBand(g.columnOfField(QStringLiteral("ADET")), 2);
    }
    // A second grid on the same dataset, left as designed, so that a difference seen after a
    // restore comes from the layout.
    std::unique_ptr<DataGrid> freshGrid()
    {
        auto g = std::make_unique<DataGrid>();
        g->setObjectName(QStringLiteral("DBG"));
        g->setDataSet(&ds);
        return g;
    }
    // Columns are compared by index, so their order has to match too. The ASSERT leaves this
    // helper and not the calling test, but it keeps the loop from reading past the end of b.
    static void expectSameLayout(const GridLayout &a, const GridLayout &b)
    {
        ASSERT_EQ(a.columns.size(), b.columns.size());
        for (int i = 0; i < a.columns.size(); ++i) {
            const GridLayoutColumn &x = a.columns[i], &y = b.columns[i];
            // Failures name the field, since an index says little once columns have moved.
            const std::string at = x.fieldName.toStdString();
            EXPECT_EQ(x.fieldName, y.fieldName) << i;
            EXPECT_EQ(x.caption, y.caption) << at;
            EXPECT_EQ(x.position, y.position) << at;
            EXPECT_EQ(x.visible, y.visible) << at;
            EXPECT_EQ(x.width, y.width) << at;
            EXPECT_EQ(x.groupIndex, y.groupIndex) << at;
            EXPECT_EQ(x.sortOrder, y.sortOrder) << at;
            EXPECT_EQ(x.sortIndex, y.sortIndex) << at;
            EXPECT_TRUE(x.summaries == y.summaries) << at;
            EXPECT_EQ(x.band, y.band) << at;
        }
        EXPECT_TRUE(a.bands == b.bands);
        EXPECT_TRUE(a.filter == b.filter);
        EXPECT_EQ(a.options.footer, b.options.footer);
        EXPECT_EQ(a.options.groupByBox, b.options.groupByBox);
        EXPECT_EQ(a.options.groupFooters, b.options.groupFooters);
        EXPECT_EQ(a.options.filterBox, b.options.filterBox);
        EXPECT_EQ(a.options.gridMode, b.options.gridMode);
    }
    // Each test has its own directory, which is removed with its files when the test object goes.
    QTemporaryDir dir;
};

} // namespace

TEST_F(GridLayouts, ALayoutRoundTripsThroughAnIniSectionAndAStream)
{
    arrange(*grid);
    const GridLayout stored = grid->layout();

    // INI carrier: one section per view; other sections of the file stay.
    const QString path = dir.filePath(QStringLiteral("FORM2.tnm"));
    {
        // The writer is flushed and gone before the restore opens the path with an IniFile of its
        // own, so the layout has to come from the file.
        IniFile ini(path);
        ini.writeString(QStringLiteral("RDBD"), QStringLiteral("Version"), QStringLiteral("1"));
        grid->storeLayout(ini, QStringLiteral("DBG"));
        ASSERT_TRUE(ini.flush());
    }
    auto fromIni = freshGrid();
    EXPECT_TRUE(fromIni->restoreLayout(IniFile(path), QStringLiteral("DBG")));
    expectSameLayout(fromIni->layout(), stored);
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("RDBD"), QStringLiteral("Version")), QStringLiteral("1"));

    // Stream carrier: the layout, then whatever the owner writes after it.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        grid->storeLayout(out, QStringLiteral("Görünüm 3"));
        out << QStringLiteral("yazıcı ayarları");
    }
    auto fromStream = freshGrid();
    QDataStream in(bytes);
    QString name;
    EXPECT_TRUE(fromStream->restoreLayout(in, &name));
    EXPECT_EQ(name, QStringLiteral("Görünüm 3"));
    QString after;
    in >> after;
    EXPECT_EQ(after, QStringLiteral("yazıcı ayarları")) << "reading stops at the end of the layout";
    expectSameLayout(fromStream->layout(), stored);

    const int extra = fromStream->columnOfField(QStringLiteral("ESKIALAN"));
    ASSERT_GE(extra, 0) << "a stored column the view lacks is created";
    EXPECT_EQ(fromStream->model()->fieldOf(extra), nullptr);
    // Groups are opened in both grids first, since a collapsed group would keep its data rows out
    // of the comparison.
    fromStream->setAllGroupsExpanded(true);
    grid->setAllGroupsExpanded(true);
    const auto dataRows = [](const DataGrid &g) {
        QList<int> out;
        for (int r = 0; r < g.rows().count(); ++r)
            out << g.rows().dataRow(r);
        return out;
    };
    EXPECT_EQ(dataRows(*fromStream), dataRows(*grid)) << "the same rows, groups and footers";
    // The filter leaves K1, K3 and K8 to add up: 100.5 + 50 + 300 = 450.5. K4 has a null amount
    // and would add nothing either way. The format ',0.00' gives two decimals, shown with a comma.
    EXPECT_EQ(fromStream->model()->summaryCellText(fromStream->columnOfField(QStringLiteral("TUTAR")), SummaryPosition::Footer),
              QStringLiteral("450,50"));
}

TEST_F(GridLayouts, RestoringKeepsTheColumnsTheLayoutDoesNotName)
{
    // Names ADI alone, so the other eight columns have to stay as they are.
    GridLayout partial;
    GridLayoutColumn adi;
    adi.fieldName = QStringLiteral("ADI");
    adi.caption = QStringLiteral("Ünvan");
    adi.position = 99;
    adi.width = 222;
    partial.columns << adi;
    ASSERT_TRUE(grid->restoreLayout(partial));
    EXPECT_EQ(grid->columnCount(), 9) << "no column is removed";
    EXPECT_EQ(grid->columnOfField(QStringLiteral("ADI")), 8) << "a position past the end puts the column last";
    EXPECT_EQ(grid->column(8).caption, QStringLiteral("Ünvan"));
    // The width is read from the header, so the restore must reach the section on screen and not
    // just the column's settings.
    EXPECT_EQ(grid->header()->sectionSize(8), 222);
    EXPECT_TRUE(grid->column(grid->columnOfField(QStringLiteral("KODU"))).visible);
}

TEST_F(GridLayouts, ALayoutThatDoesNotReadLeavesTheViewAsDesigned)
{
    // The grid is arranged first so that the good entries hold a filter and ten columns for the
    // cases below to spoil.
    arrange(*grid);
    const GridLayout design = grid->layout();
    const LayoutEntries good = gridLayoutEntries(design);
    // Replaces the value of a key that exists and adds none. A misspelt key would return the good
    // layout unchanged, which restores, and the case would fail.
    const auto with = [&](const QString &key, const QString &value) {
        LayoutEntries e = good;
        for (auto &p : e)
            if (p.first == key)
                p.second = value;
        return e;
    };
    // Drops the entry itself, which differs from giving it an empty value: the reader has to
    // notice that the key is absent.
    const auto without = [&](const QString &key) {
        LayoutEntries e = good;
        e.removeIf([&](const auto &p) { return p.first == key; });
        return e;
    };
    struct Case {
        const char *name;
        LayoutEntries entries;
    };
    // Each case spoils one entry of a layout that reads otherwise. The last one claims 40 columns
    // where there are entries for ten.
    const Case cases[] = {
        {"unknown version", with(QStringLiteral("Version"), QStringLiteral("2"))},
        {"no version", without(QStringLiteral("Version"))},
        {"width not a number", with(QStringLiteral("Column2.Width"), QStringLiteral("geniş"))},
        {"sort order out of range", with(QStringLiteral("Column1.SortOrder"), QStringLiteral("7"))},
        {"a column without its key", without(QStringLiteral("Column3.Visible"))},
        {"a column without a field", with(QStringLiteral("Column1.FieldName"), QString())},
        {"filter that does not parse", with(QStringLiteral("Filter"), QStringLiteral("{bozuk"))},
        {"more columns than entries", with(QStringLiteral("Columns"), QStringLiteral("40"))},
    };
    const QString path = dir.filePath(QStringLiteral("bad.tnm"));
    for (const Case &c : cases) {
        {
            IniFile ini(path);
            // The cases share one file, and writing entries does not remove old ones. Without
            // this, 'no version' would still find the Version 2 written by the case before it.
            ini.clearSection(QStringLiteral("DBG"));
            for (const auto &e : c.entries)
                ini.writeString(QStringLiteral("DBG"), e.first, e.second);
            ASSERT_TRUE(ini.flush());
        }
        auto g = freshGrid();
        // Taken from a new grid in each round, so a restore that fails halfway and leaves some
        // settings changed shows up as a difference.
        const GridLayout before = g->layout();
        EXPECT_FALSE(g->restoreLayout(IniFile(path), QStringLiteral("DBG"))) << c.name;
        expectSameLayout(g->layout(), before);
    }

    // Streams that hold no layout of ours.
    QByteArray wrongVersion;
    {
        QDataStream out(&wrongVersion, QIODevice::WriteOnly);
        // Written raw, with no length in front, unlike the string in the next line. The 99 stands
        // where the version is expected, so these first eight bytes alone must not get the stream
        // accepted.
        out.writeRawData("CVGRIDLY", 8);
        out << quint32(99) << QStringLiteral("x") << quint32(0);
    }
    // Three ways to fail: bytes of another kind, a stream that ends at once, and a version that is
    // refused.
    for (const QByteArray &bytes : {QByteArray("not a layout at all"), QByteArray(), wrongVersion}) {
        QDataStream in(bytes);
        auto g = freshGrid();
        EXPECT_FALSE(g->restoreLayout(in));
        EXPECT_EQ(g->columnCount(), 9);
    }
}

TEST_F(GridLayouts, BestFitShowsTheWidestValueAndTheCaption)
{
    const int adi = col(QStringLiteral("ADI"));
    const int kodu = col(QStringLiteral("KODU"));
    // ADI starts too narrow and KODU too wide, so bestFit has to grow one and shrink the other.
    grid->setColumnWidth(adi, 20);
    grid->setColumnWidth(kodu, 300);
    grid->bestFit(adi);
    grid->bestFit(kodu);
    // Values and captions are measured each with the font of their own widget, as the two may
    // differ.
    const QFontMetrics fm(grid->view()->font());
    const QFontMetrics hm(grid->header()->font());
    EXPECT_GE(grid->column(adi).width, fm.horizontalAdvance(QStringLiteral("İSMAİL YILMAZ")));
    // Up to 30 pixels more than the text are accepted, which leaves room for cell margins.
    EXPECT_LE(grid->column(adi).width, fm.horizontalAdvance(QStringLiteral("İSMAİL YILMAZ")) + 30);
    EXPECT_GE(grid->column(kodu).width, hm.horizontalAdvance(QStringLiteral("KODU"))) << "the caption is wider than K1";
    EXPECT_LT(grid->column(kodu).width, 100);
    EXPECT_EQ(grid->header()->sectionSize(adi), grid->column(adi).width);

    // Kept for the checks below: automatic width changes the sections on screen, while the layout
    // must go on giving this width.
    const int designed = grid->column(adi).width;
    grid->setColumnAutoWidth(true);
    // Lets pending events run, so that the sections have their new sizes before they are added up.
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (!grid->view()->isColumnHidden(c))
            total += grid->header()->sectionSize(c);
    EXPECT_EQ(total, grid->view()->viewport()->width()) << "automatic width fills the view";
    EXPECT_NE(grid->header()->sectionSize(adi), designed);
    // adi can index the layout's columns because no column was moved in this test.
    EXPECT_EQ(grid->layout().columns[adi].width, designed) << "the stored widths stay the design's";

    grid->hideAllColumns();
    for (int c = 0; c < grid->columnCount(); ++c)
        EXPECT_TRUE(grid->view()->isColumnHidden(c));
    grid->showAllColumns();
    EXPECT_FALSE(grid->view()->isColumnHidden(kodu));
}

TEST_F(GridLayouts, TheFilterBuilderEditsNestedGroupsAndRefusesValuesThatDoNotRead)
{
    grid->showFilterBuilder();
    // showFilterBuilder returns while the dialog is open, so the test can find it by its object
    // name and work in it.
    auto *dialog = grid->findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    ASSERT_NE(dialog, nullptr);

    // An OR group of two cities under the AND root, and a number condition.
    QTreeWidgetItem *root = dialog->tree()->topLevelItem(0);
    QTreeWidgetItem *cities = dialog->addGroup(root, FilterGroupOperator::Or);
    FilterCondition bursa;
    bursa.fieldName = QStringLiteral("SEHIR");
    // The table holds BURSA, so the condition matches only if case is ignored.
    bursa.values = {QStringLiteral("bursa")};
    FilterCondition corum = bursa;
    corum.values = {QStringLiteral("ÇORUM")};
    dialog->addCondition(cities, bursa);
    dialog->addCondition(cities, corum);
    FilterCondition amount;
    amount.fieldName = QStringLiteral("TUTAR");
    amount.op = FilterOperator::Less;
    // TUTAR is a number, so 'x' does not read. The item is kept in number so that its value can be
    // corrected later.
    amount.values = {QStringLiteral("x")};
    QTreeWidgetItem *number = dialog->addCondition(root, amount);

    // One unreadable value holds back the whole filter: the two good city conditions must not
    // reach the grid either.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open on a value that does not read";
    EXPECT_FALSE(dialog->errorText().isEmpty());
    EXPECT_TRUE(grid->filter().isEmpty());

    // Column 2 of the item holds the value editor, and the cast relies on it being a QLineEdit.
    // The comma is the decimal sign, so '100,5' reads as 100.5.
    static_cast<QLineEdit *>(dialog->tree()->itemWidget(number, 2))->setText(QStringLiteral("100,5"));
    dialog->accept();
    EXPECT_FALSE(dialog->isVisible());
    // The two cities give K4, K6 and K8. K8 with 300 is not below 100.5 and K4's null does not
    // count as less, so K6 with 10 is left.
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K6"}));
    // The root keeps its items in the order they were added: the group of cities, then the amount,
    // now held as a number and not as the typed text.
    ASSERT_EQ(grid->filter().root.items.size(), 2u);
    EXPECT_TRUE(grid->filter().root.items[0].isGroup());
    EXPECT_EQ(grid->filter().root.items[1].condition().value(), QVariant(100.5));

    // The dialog shows the grid's tree as it is.
    FilterBuilderDialog again(grid->model());
    // The second dialog takes the filter and gives it back without being accepted, so the nesting
    // and the value types must survive the trip through its widgets.
    again.setFilter(grid->filter());
    GridFilter read;
    QString reason;
    ASSERT_TRUE(again.readFilter(&read, &reason)) << reason.toStdString();
    EXPECT_TRUE(read == grid->filter());
}

TEST_F(GridLayouts, BandsShowAboveTheHeadersAndALayoutWithoutThemStillReads)
{
    // The height without bands, on which the sum checked below is built.
    const int plain = grid->header()->sizeHint().height();
    grid->setBands({{QStringLiteral("Kimlik"), true}});
    EXPECT_EQ(grid->header()->bandRowHeight(), 0) << "no column belongs to the band yet";
    grid->setColumnBand(grid->columnOfField(QStringLiteral("ADI")), 0);
    EXPECT_GT(grid->header()->bandRowHeight(), 0);
    EXPECT_EQ(grid->header()->sizeHint().height(), plain + grid->header()->bandRowHeight());
    grid->setColumnVisible(grid->columnOfField(QStringLiteral("ADI")), false);
    EXPECT_EQ(grid->header()->bandRowHeight(), 0) << "a band whose columns are hidden takes no room";
    grid->setColumnVisible(grid->columnOfField(QStringLiteral("ADI")), true);
    // ADI still holds band 0 here; left alone, that index would point into an empty list.
    grid->setBands({});
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("ADI"))).band, -1) << "a band that went takes its columns along";

    // A layout stored before bands existed has no band entries: it reads, without bands.
    arrange(*grid);
    LayoutEntries entries = gridLayoutEntries(grid->layout());
    // Two kinds of key go: those of the bands themselves, and the one in each column, such as
    // 'Column1.Band'. Removing the first kind alone would leave columns with the numbers of bands
    // that are no longer listed.
    entries.removeIf([](const QPair<QString, QString> &e) {
        return e.first.startsWith(QStringLiteral("Band")) || e.first.endsWith(QStringLiteral(".Band"));
    });
    const std::optional<GridLayout> older = gridLayoutFromEntries(entries);
    // Absent band entries are accepted, whereas a column without its Visible key makes the whole
    // layout fail. The ASSERT also guards the uses of older that follow.
    ASSERT_TRUE(older.has_value());
    EXPECT_TRUE(older->bands.isEmpty());
    for (const GridLayoutColumn &c : older->columns)
        EXPECT_EQ(c.band, -1) << c.fieldName.toStdString();
}
