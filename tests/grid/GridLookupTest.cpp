/*
 * Checks how a grid shows, filters and sorts a column whose text comes from another table, and how
 * rows grow to fit wrapped memo text. The fixture fills a city table and an account table, opens a
 * dataset over each and binds a second grid to the accounts. The tests change that grid or its
 * dataset and read the result back through the model, the row list and the view.
 */
#include "GridFixture.h"

#include "grid/GridTableView.h"

#include <QApplication>
#include <QHeaderView>

namespace {

// Accounts that refer to a city list by key: one column shows the key through a lookup
// combo over the list, another is a lookup field of the dataset.
class GridLookups : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE IL (ILID INTEGER PRIMARY KEY, ILADI VARCHAR(20))"));
        exec(QStringLiteral("INSERT INTO IL VALUES (1, 'ANKARA'), (2, 'İZMİR'), (3, 'BURSA')"));
        exec(QStringLiteral("CREATE TABLE HESAP (HESAPID INTEGER PRIMARY KEY, ILID INT, NOTU TEXT)"));
        exec(QStringLiteral("INSERT INTO HESAP VALUES (1, 2, 'kısa'), (2, 1, NULL), (3, 3, NULL), (4, 2, NULL)"));
        // The city dataset is opened first, since the lookup field added to hesap takes its text
        // from it.
        il.eTableName = QStringLiteral("IL");
        il.eOrder = QStringLiteral("ILID");
        il.Open();
        hesap.eTableName = QStringLiteral("HESAP");
        hesap.eOrder = QStringLiteral("HESAPID");
        hesap.AddField(QStringLiteral("HESAPID"), TFieldType::ftInteger);
        hesap.AddField(QStringLiteral("ILID"), TFieldType::ftInteger);
        hesap.AddField(QStringLiteral("NOTU"), TFieldType::ftMemo);
        // The field matches the account's ILID with the city's ILID and yields ILADI: account 1
        // holds key 2, so it reads İZMİR.
        hesap.AddLookupField(QStringLiteral("IL"), TFieldType::ftString, 20, QStringLiteral("ILID"), &il,
                             QStringLiteral("ILID"), QStringLiteral("ILADI"));
        hesap.Open();
        lookups = std::make_unique<DataGrid>();
        lookups->resize(700, 300);
        lookups->setDataSet(&hesap);
        lookups->show();
    }
    void TearDown() override
    {
        // The grid goes first, while the datasets it is bound to still exist.
        lookups.reset();
        GridFixture::TearDown();
    }
    QStringList ids() const
    {
        QStringList out;
        // Walks the rows in display order; dataRow turns each into a dataset row, and field 0 is
        // HESAPID, the first field added.
        for (int r = 0; r < lookups->rows().count(); ++r)
            out << hesap.value(lookups->rows().dataRow(r), 0).toString();
        return out;
    }

    TDDSet il;
    TDDSet hesap;
    std::unique_ptr<DataGrid> lookups;
};

} // namespace

TEST_F(GridLookups, LookupColumnsShowTheListTextAndFilterAsText)
{
    const int key = lookups->columnOfField(QStringLiteral("ILID"));
    GridColumn c = lookups->column(key);
    c.editor.kind = GridEditorKind::LookupCombo;
    c.editor.listSource = &il;
    c.editor.keyFieldNames = QStringLiteral("ILID");
    c.editor.listFieldNames = QStringLiteral("ILADI");
    lookups->setColumn(key, c);
    EXPECT_EQ(lookups->model()->index(0, key).data().toString(), QStringLiteral("İZMİR"))
        << "the key shows as its list row's text";

    const int field = lookups->columnOfField(QStringLiteral("IL"));
    EXPECT_EQ(lookups->column(field).editor.kind, GridEditorKind::LookupCombo);
    EXPECT_EQ(lookups->model()->index(1, field).data().toString(), QStringLiteral("ANKARA"));

    // The lookup field's filter-row cell takes text, compared with the shown value.
    EXPECT_TRUE(lookups->applyFilterRowText(field, QStringLiteral("izm")));
    // Accounts 1 and 4 hold key 2; the small i of the typed text has to match the dotted capital
    // İ.
    EXPECT_EQ(ids(), QStringList({"1", "4"}));
    EXPECT_EQ(lookups->filter().root.items[0].condition().op, FilterOperator::Like);

    // Sorting by the lookup field sorts by its text.
    lookups->clearFilter();
    lookups->sortBy(field, GridSortOrder::Ascending);
    // The texts run ANKARA, BURSA, İZMİR, İZMİR; sorting by the key would give 2, 1, 4, 3 instead.
    EXPECT_EQ(ids(), QStringList({"2", "3", "1", "4"}));
}

TEST_F(GridLookups, MemoCellsGrowTheirRowsWhenRowsSizeToTheirContent)
{
    const int notu = lookups->columnOfField(QStringLiteral("NOTU"));
    EXPECT_EQ(lookups->column(notu).editor.kind, GridEditorKind::Memo);
    lookups->setColumnWidth(notu, 80);
    // Row 1 is account 2, whose note is still NULL, so this is the height without wrapped text.
    const int base = lookups->view()->rowHeight(1);
    hesap.Locate(QStringLiteral("HESAPID"), 2);
    hesap.Edit();
    hesap.FieldByName(QStringLiteral("NOTU")).setValue(
        QStringLiteral("Bu müşterinin notu birkaç satır tutacak kadar uzun bir açıklamadır."));
    hesap.Post();
    lookups->setCellAutoHeight(true);
    QApplication::processEvents();
    EXPECT_GT(lookups->view()->rowHeight(1), 2 * base) << "the long note wraps onto several lines";
    EXPECT_EQ(lookups->view()->rowHeight(2), base) << "a row without a long note keeps its height";
    lookups->setCellAutoHeight(false);
    EXPECT_EQ(lookups->view()->rowHeight(1), base);
}
