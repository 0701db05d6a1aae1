/*
 * Drives a shown grid over the eight accounts and checks that the grid, the dataset and the table
 * agree. Changes come from both sides: through the grid by focus, model edits and simulated keys,
 * and through ds by Locate, Cancel and Delete. Results are read back as display order with shown,
 * as the cursor's record with kodu, and as stored values with scalar. An edit is posted when the
 * focus leaves its row, so the tests move the focus before they query the table.
 */
#include "GridFixture.h"

#include "grid/GridTableView.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

class GridEditing : public GridFixture {
protected:
    // Reads the dataset cursor and not the grid, so comparing it with a grid row shows whether the
    // two are in step.
    QString kodu() { return ds.FieldByName(QStringLiteral("KODU")).AsString(); }
    // Gives the display row under the current sort and filter, or -1 when the code is not shown,
    // as in a collapsed group. The number goes stale once rows move, so look it up again after a
    // sort or a post.
    int rowOf(const QString &code)
    {
        const QStringList codes = shown(QStringLiteral("KODU"));
        return int(codes.indexOf(code));
    }
};

} // namespace

TEST_F(GridEditing, TheFocusedRowAndTheDatasetCursorFollowEachOther)
{
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Descending);   // K8 K1 K5 K3 K2 K6 K7 K4
    grid->setFocusedRow(2);
    EXPECT_EQ(kodu(), QStringLiteral("K5")) << "the grid moves the dataset";
    // In this order the amounts run 300, 100.5, 75.25, 50, 20, 10, 5, null, so K7 with 5 is row 6.
    ds.Locate(QStringLiteral("KODU"), QStringLiteral("K7"));
    EXPECT_EQ(grid->focusedRow(), 6) << "the dataset moves the grid";

    grid->groupBy(col(QStringLiteral("SEHIR")));
    EXPECT_EQ(kodu(), QStringLiteral("K7")) << "grouping leaves the dataset where it was";
    EXPECT_EQ(grid->rows().kind(grid->focusedRow()), DisplayRowKind::Group) << "its collapsed group has the focus";
    EXPECT_EQ(grid->model()->groupRowText(grid->rows().groupOf(grid->focusedRow())), QStringLiteral("SEHIR : ANKARA"));
    ds.Locate(QStringLiteral("KODU"), QStringLiteral("K2"));
    EXPECT_EQ(cell(grid->focusedRow(), QStringLiteral("KODU")), QStringLiteral("K2"))
        << "a row the dataset moves to opens its group";

    // A filter that hides the dataset's row moves the dataset to the first row shown.
    grid->clearGrouping();
    // BURSA keeps K4 and K6. The descending sort is still on, so K6 with 10 comes before K4 with
    // null.
    grid->applyFilterRowText(col(QStringLiteral("SEHIR")), QStringLiteral("BURSA"));
    EXPECT_EQ(kodu(), QStringLiteral("K6"));
    EXPECT_EQ(grid->focusedRow(), 0);
}

TEST_F(GridEditing, ASelectionOfRowsSurvivesAFilterAndASort)
{
    QItemSelectionModel *sel = grid->view()->selectionModel();
    for (const char *code : {"K1", "K3", "K8"})
        sel->select(grid->model()->index(rowOf(QString::fromLatin1(code)), 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // These are dataset rows counted from 0, so K1, K3 and K8 give 0, 2 and 7 whichever display
    // rows they are on.
    EXPECT_EQ(grid->selectedDataRows(), QList<int>({0, 2, 7}));
    // The three selected accounts have AKTIF 1 and stay visible; the filter leaves five rows, K1,
    // K3, K4, K6 and K8.
    grid->applyFilterRowText(col(QStringLiteral("AKTIF")), QStringLiteral("Evet"));
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Descending);
    EXPECT_EQ(grid->selectedDataRows(), QList<int>({7, 0, 2})) << "K8 K1 K3 in display order";
    grid->selectAll();
    EXPECT_EQ(grid->selectedDataRows().size(), 5);
    grid->clearSelection();
    EXPECT_TRUE(grid->selectedDataRows().isEmpty());
}

TEST_F(GridEditing, ACellEditPostsWhenTheRowIsLeftAndTheRowsFollowTheNewValue)
{
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Ascending);   // K4 K7 K6 K2 K3 K5 K1 K8
    // A plain index holds only until the post sorts the rows again and K7 goes from row 1 to row
    // 7.
    const QModelIndex k7 = grid->model()->index(rowOf(QStringLiteral("K7")), col(QStringLiteral("TUTAR")));
    EXPECT_TRUE(grid->model()->flags(k7) & Qt::ItemIsEditable);
    ASSERT_TRUE(grid->model()->setData(k7, 1000.0));
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(kodu(), QStringLiteral("K7"));
    EXPECT_EQ(cell(k7.row(), QStringLiteral("TUTAR")), QStringLiteral("1000")) << "the edit shows at once";

    grid->setFocusedRow(0);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TUTAR FROM CARI WHERE KODU = 'K7'")).toDouble(), 1000.0);
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4", "K6", "K2", "K3", "K5", "K1", "K8", "K7"}))
        << "the posted row takes its sorted place";

    // Through the editor of the cell, as the user types.
    const QModelIndex adi = grid->model()->index(rowOf(QStringLiteral("K2")), col(QStringLiteral("ADI")));
    grid->view()->setCurrentIndex(adi);
    grid->view()->edit(adi);
    // The open editor is a child of the view and is found by its type; the ASSERT ends the test
    // before a null pointer is used.
    auto *editor = grid->view()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("İsmet Kaya"));
    // Return hands the text to the model; it is the move of the focus afterwards that posts the
    // row.
    QTest::keyClick(editor, Qt::Key_Return);
    grid->setFocusedRow(0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM CARI WHERE KODU = 'K2'")).toString(), QStringLiteral("İsmet Kaya"));

    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, col(QStringLiteral("CARIID")))) & Qt::ItemIsEditable)
        << "the identity is not edited";
    // The same ADI cell took an edit above, so the missing flag comes from this switch and not
    // from the column.
    grid->setEditing(false, false, false);
    EXPECT_FALSE(grid->model()->flags(adi) & Qt::ItemIsEditable);
}

TEST_F(GridEditing, RowsInsertedAndCancelledInASortedGridKeepTheModelConsistent)
{
    grid->sortBy(col(QStringLiteral("TUTAR")), GridSortOrder::Ascending);   // K4 K7 K6 K2 K3 K5 K1 K8
    grid->setFocusedRow(rowOf(QStringLiteral("K6")));
    grid->view()->setFocus();
    QTest::keyClick(grid->view(), Qt::Key_Insert);
    ASSERT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->rows().count(), 9);
    EXPECT_EQ(grid->focusedRow(), 2) << "the new row shows where the user was";
    QTest::keyClick(grid->view(), Qt::Key_Escape);
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(grid->rows().count(), 8);

    QTest::keyClick(grid->view(), Qt::Key_Insert);
    const int row = grid->focusedRow();
    grid->model()->setData(grid->model()->index(row, col(QStringLiteral("KODU"))), QStringLiteral("K9"));
    grid->model()->setData(grid->model()->index(row, col(QStringLiteral("TUTAR"))), 7.0);
    // Posting puts the row in its sorted place: 7 falls between K7 with 5 and K6 with 10.
    grid->setFocusedRow(0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TUTAR FROM CARI WHERE KODU = 'K9'")).toDouble(), 7.0);
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4", "K7", "K9", "K6", "K2", "K3", "K5", "K1", "K8"}));

    // Appending from the last row, and deleting.
    grid->setFocusedRow(8);
    // Nine rows are shown, so row 8 is the last one and Down starts a new record.
    QTest::keyClick(grid->view(), Qt::Key_Down);
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_EQ(grid->focusedRow(), 9) << "an appended row shows last";
    // Drops the appended record unposted, which leaves K9 as the one extra row to delete.
    ds.Cancel();
    ds.Locate(QStringLiteral("KODU"), QStringLiteral("K9"));
    ds.Delete();
    EXPECT_EQ(shown(QStringLiteral("KODU")), QStringList({"K4", "K7", "K6", "K2", "K3", "K5", "K1", "K8"}));
    // Lets queued events run before the focus is compared with the cursor, as the delete was made
    // on the dataset and not through the grid.
    QApplication::processEvents();
    EXPECT_EQ(cell(grid->focusedRow(), QStringLiteral("KODU")), kodu());
}

TEST_F(GridEditing, TypingSearchesTheFocusedColumnWithTurkishFolding)
{
    // With editing off, typed letters cannot open a cell editor and go to the search.
    grid->setEditing(false, false, false);
    grid->view()->setFocus();
    grid->view()->setCurrentIndex(grid->model()->index(0, col(QStringLiteral("ADI"))));
    QTest::keyClicks(grid->view(), QStringLiteral("ism"));
    EXPECT_EQ(kodu(), QStringLiteral("K1")) << "'ism' finds İSMAİL";
    // Letters add to the text so far: 'isme' no longer fits İSMAİL YILMAZ but fits ismet kaya.
    QTest::keyClicks(grid->view(), QStringLiteral("e"));
    EXPECT_EQ(kodu(), QStringLiteral("K2"));
    QTest::keyClicks(grid->view(), QStringLiteral("z"));
    EXPECT_EQ(kodu(), QStringLiteral("K2")) << "no row begins with 'ismez': the focus stays";
    EXPECT_EQ(grid->view()->searchText(), QStringLiteral("isme"));
    // The refused 'z' was not kept, so one Backspace leaves 'ism', and 'a' makes 'isma', which is
    // K1 again.
    QTest::keyClick(grid->view(), Qt::Key_Backspace);
    QTest::keyClicks(grid->view(), QStringLiteral("a"));
    EXPECT_EQ(kodu(), QStringLiteral("K1"));
}

TEST_F(GridEditing, TheRowColourCallbackPaintsDataCells)
{
    QList<int> records;
    grid->setRowColour([&](const GridRowPaint &p) {
        records << p.recordNumber;
        return GridSatirRenklendir(p.recordNumber, p.selected);
    });
    grid->clearSelection();
    // The focus waits on the last row, away from the two rows sampled below. The selection is
    // cleared again afterwards, since moving the focus may select the row.
    grid->setFocusedRow(7);
    grid->clearSelection();
    // The grab paints the viewport at once, so the callback has run and records is filled when the
    // next line reads it.
    const QImage image = grid->view()->viewport()->grab().toImage();
    EXPECT_TRUE(records.contains(2));
    // From here the name kodu is the column number and hides the method kodu().
    const int kodu = col(QStringLiteral("KODU"));
    // Record numbers start at 1, so model row 1 is record 2 and model row 2 is record 3. The
    // sampled point lies near the right edge, to meet the background and not the text.
    const QRect second = grid->view()->visualRect(grid->model()->index(1, kodu));
    EXPECT_EQ(QColor(image.pixel(second.right() - 2, second.center().y())), QColor(230, 230, 230));
    const QRect third = grid->view()->visualRect(grid->model()->index(2, kodu));
    EXPECT_EQ(QColor(image.pixel(third.right() - 2, third.center().y())), GridSatirRenklendir(3, false)->zemin);
}
