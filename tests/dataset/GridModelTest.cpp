/*
 * Drives an open dataset and the table model laid over it together, checking that a change made
 * through one shows up in the other. The fixture opens a two-row table before the test body runs;
 * the test then edits, appends, deletes, re-reads with other columns and closes. Keys and row
 * counts expected late in the test result from the earlier steps, so no step can be moved or
 * dropped alone.
 */
#include "DatasetFixture.h"

#include "dataset/DataSetTableModel.h"
#include "dataset/TDDSet.h"

#include <QAbstractItemModelTester>
#include <QTableView>

namespace {

class GridModel : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE STOK (STOKID INTEGER PRIMARY KEY AUTOINCREMENT, ADI VARCHAR(20), FIYAT FLOAT, "
                            "TARIH DATETIME)"));
        exec(QStringLiteral("INSERT INTO STOK (ADI, FIYAT, TARIH) VALUES ('ELMA', 2.5, '2024-05-01 00:00:00.000'), "
                            "('ARMUT', 3, NULL)"));
        ds.eTableName = QStringLiteral("STOK");
        ds.eOrder = QStringLiteral("STOKID");
        ds.Open();
    }
    // A fixture member, so it outlives the model and view, which are locals of the test and are
    // built on its address.
    TDDSet ds;
};

} // namespace

TEST_F(GridModel, ShowsTheDatasetAndFollowsItsChanges)
{
    DataSetTableModel model(&ds);
    // Attached before the changes start, because it checks the model's notifications as they
    // arrive; Fatal ends the program at the first inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 200);
    view.show();

    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ADI"));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("01.05.2024"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(model.index(1, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable)) << "the identity is read-only";

    EXPECT_TRUE(model.setData(model.index(1, 1), QStringLiteral("AYVA")));
    EXPECT_EQ(ds.RecNo(), 2) << "editing a cell moves the dataset to its row";
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    ds.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM STOK WHERE STOKID = 2")).toString(), QStringLiteral("AYVA"));

    ds.Append();
    EXPECT_EQ(model.rowCount(), 3);
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("KİRAZ"));
    EXPECT_EQ(model.index(2, 1).data().toString(), QStringLiteral("KİRAZ"));
    ds.Post();
    // The key comes from AUTOINCREMENT: SetUp inserted rows 1 and 2, so this one reads 3 once
    // posted.
    EXPECT_EQ(model.index(2, 0).data().toInt(), 3);
    ds.First();
    ds.Delete();
    EXPECT_EQ(model.rowCount(), 2);

    ds.eColumns = QStringLiteral("ADI");
    ds.CloseOpen();
    EXPECT_EQ(model.columnCount(), 1) << "a re-read with other columns resets the model";
    ds.Close();
    EXPECT_EQ(model.rowCount(), 0);
}
