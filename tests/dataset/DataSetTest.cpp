/*
 * These tests run a DataSet against a small CARI table and check both the rows it holds in memory
 * and the SQL it sends. Most of them move to a row, call Edit, Insert or Append, set fields and
 * then Post or Cancel; record() beforehand lets writes() return the statements this caused. They
 * cover generated keys, tables without a primary key, bookmarks, client filters, batch changes,
 * designed fields and change signals. The last test checks that columns added while the program
 * runs are picked up.
 */
#include "DatasetFixture.h"

#include "db/DataSet.h"
#include "db/FilterExpression.h"
#include "db/RowWriter.h"
#include "sdm/SchemaHelpers.h"

#include <QSignalSpy>

namespace {

// The three rows differ on purpose: B2 has null BAKIYE and TARIH, and C3 has a negative balance
// and a Turkish capital letter. Expected counts and positions in the tests rest on these values
// and on the order by CARIID.
class DataSetRows : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY AUTOINCREMENT, KODU VARCHAR(10) COLLATE "
                            "TURKISH_CI_AS, ADI VARCHAR(30) COLLATE TURKISH_CI_AS, BAKIYE FLOAT, TARIH DATETIME, AKTIF BIT)"));
        exec(QStringLiteral("INSERT INTO CARI (KODU, ADI, BAKIYE, TARIH, AKTIF) VALUES "
                            "('A1', 'ANKARA', 10.5, '2024-03-05 14:07:09.000', 1), "
                            "('B2', 'BURSA', NULL, NULL, 0), ('C3', 'ÇORUM', -2, '2023-12-31 00:00:00.000', 1)"));
        ds.setConnection(&db());
        ds.setCommandText(QStringLiteral("SELECT * FROM CARI ORDER BY CARIID"));
        ds.Open();
    }
    // A member of the derived class is destroyed before the fixture's program, so the dataset
    // never outlives the connection it points to.
    DataSet ds;
};

} // namespace

TEST_F(DataSetRows, ValuesHaveTheirColumnsKinds)
{
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CARIID")).DataType(), TFieldType::ftAutoInc);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KODU")).Size(), 10);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TARIH")).Value().typeId(), QMetaType::QDateTime);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("TARIH")).AsString(), QStringLiteral("05.03.2024 14:07:09"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AKTIF")).Value(), QVariant(true));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BAKIYE")).AsString(), QStringLiteral("10.5"));
    // The second row holds the nulls and the false bit.
    ds.Next();
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("BAKIYE")).IsNull());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AKTIF")).AsString(), QStringLiteral("False"));
    // FieldByName throws for an unknown column, while FindField reports it through an invalid
    // field, so code that only probes for a column should use the latter.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("YOK")), EDatabaseError);
    EXPECT_FALSE(ds.FindField(QStringLiteral("YOK")).isValid());
}

TEST_F(DataSetRows, PostsWriteOnlyWhatChangedKeyedByThePrimaryKey)
{
    // Recording starts after SetUp, so the table creation and the first rows stay out of the list.
    record();
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ANTALYA"));
    ds.Post();
    ds.Append();
    ds.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("D4"));
    ds.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    ds.Post();
    ds.First();
    ds.Delete();
    // The update names only the changed column, and the insert names only the columns that were
    // set. RETURNING brings back the generated key, without which the new row could not be
    // addressed by a later update or delete.
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [CARI] SET [ADI] = ? WHERE [CARIID] = ?"),
                                     QStringLiteral("INSERT INTO [CARI] ([KODU],[TARIH]) VALUES (?,?) RETURNING [CARIID]"),
                                     QStringLiteral("DELETE FROM [CARI] WHERE [CARIID] = ?")}));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("CARIID")).AsInteger(), 4) << "the identity comes back into the row";
    // The text carries milliseconds because SQLite compares such dates as plain strings, which
    // sorts correctly only when all values share one form.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIH FROM CARI WHERE CARIID = 4")).toString(),
              QStringLiteral("2025-01-02 03:04:05.000"))
        << "dates are stored in the form the SQLite side compares";
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM CARI WHERE CARIID = 1")).isNull(), true) << "row 1 was deleted";
    EXPECT_EQ(count(QStringLiteral("CARI")), 3);
}

TEST_F(DataSetRows, ARowChangedUnderneathIsAnErrorNotASilentNoOp)
{
    // The row is removed behind the dataset's back, so its UPDATE and DELETE match nothing. Zero
    // affected rows must raise an error, and the copy in memory stays as it was: RecordCount is
    // still 3 although the table has 2 rows.
    exec(QStringLiteral("DELETE FROM CARI WHERE CARIID = 1"));
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("X"));
    EXPECT_THROW(ds.Post(), EDatabaseError);
    EXPECT_EQ(ds.State(), TDataSetState::dsEdit);
    ds.Cancel();
    EXPECT_THROW(ds.Delete(), EDatabaseError);
    EXPECT_EQ(ds.RecordCount(), 3);
}

// KUR has a two-column key and both columns must appear in the WHERE, or the EUR edit would also
// change the USD row of the same date. NOTLAR has no key, so the row is found by the old values of
// all its columns.
TEST_F(DataSetRows, TablesWithoutOrWithCompositeKeys)
{
    exec(QStringLiteral("CREATE TABLE KUR (TARIH DATE, DOVIZ VARCHAR(3), KUR FLOAT, PRIMARY KEY (TARIH, DOVIZ))"));
    exec(QStringLiteral("INSERT INTO KUR VALUES ('2024-01-01', 'USD', 30), ('2024-01-01', 'EUR', 33)"));
    exec(QStringLiteral("CREATE TABLE NOTLAR (KONU VARCHAR(10), METIN VARCHAR(10))"));
    exec(QStringLiteral("INSERT INTO NOTLAR VALUES ('a', 'x'), ('b', NULL)"));
    DataSet kur;
    kur.setConnection(&db());
    // Sorting by DOVIZ puts EUR first, so the edit below needs no move.
    kur.setCommandText(QStringLiteral("SELECT * FROM KUR ORDER BY DOVIZ"));
    kur.Open();
    DataSet notlar;
    notlar.setConnection(&db());
    notlar.setCommandText(QStringLiteral("SELECT * FROM NOTLAR ORDER BY KONU"));
    notlar.Open();
    record();
    kur.Edit();
    kur.FieldByName(QStringLiteral("KUR")).setValue(35.5);
    kur.Post();
    // The last row has a null METIN. Its old value must be matched with IS NULL, since "= NULL" is
    // never true in SQL and the update would find no row.
    notlar.Last();
    notlar.Edit();
    notlar.FieldByName(QStringLiteral("METIN")).setValue(QStringLiteral("y"));
    notlar.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [KUR] SET [KUR] = ? WHERE [TARIH] = ? AND [DOVIZ] = ?"),
                                     QStringLiteral("UPDATE [NOTLAR] SET [METIN] = ? WHERE [KONU] = ? AND [METIN] IS NULL")}));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT KUR FROM KUR WHERE DOVIZ = 'EUR'")).toDouble(), 35.5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT KUR FROM KUR WHERE DOVIZ = 'USD'")).toDouble(), 30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM NOTLAR WHERE KONU = 'b'")).toString(), QStringLiteral("y"));
}

TEST_F(DataSetRows, EditingStatesAndTheirRules)
{
    EXPECT_THROW(ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("X")), EDatabaseError)
        << "no changes outside edit or insert state";
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ADANA"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ADI")).OldValue(), QVariant(QStringLiteral("ANKARA")));
    ds.Next();  // scrolling away posts a changed row
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM CARI WHERE CARIID = 1")).toString(), QStringLiteral("ADANA"));
    ds.Edit();
    ds.Next();  // and cancels an unchanged one
    EXPECT_EQ(ds.State(), TDataSetState::dsBrowse);

    // The cursor is on row 3 after the two moves, so the new row takes position 3 and C3 moves to
    // 4 until Cancel removes it.
    ds.Insert();
    EXPECT_EQ(ds.RecNo(), 3) << "Insert puts the new row before the current one";
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.Cancel();
    EXPECT_EQ(ds.RecordCount(), 3);

    DataSet empty;
    empty.setConnection(&db());
    empty.setCommandText(QStringLiteral("SELECT * FROM CARI WHERE 1=0"));
    empty.Open();
    // With no row to edit, Edit opens a new one. Delete then only drops that pending row, and a
    // second Delete has nothing left to act on and throws.
    empty.Edit();
    EXPECT_EQ(empty.State(), TDataSetState::dsInsert) << "editing an empty dataset inserts";
    empty.Delete();
    EXPECT_EQ(empty.State(), TDataSetState::dsBrowse) << "deleting the row being inserted cancels it";
    EXPECT_THROW(empty.Delete(), EDatabaseError);
}

TEST_F(DataSetRows, BookmarksFollowTheirRows)
{
    // A bookmark must name the row and not its position. After a row is inserted at the top, the
    // bookmark taken at position 3 leads to position 4 and still finds C3.
    ds.setRecNo(3);
    const TBookmark third = ds.GetBookmark();
    ds.First();
    const TBookmark first = ds.GetBookmark();
    ds.Insert();
    ds.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("Z"));
    ds.Post();
    EXPECT_TRUE(ds.GotoBookmark(third));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("C3"));
    EXPECT_EQ(ds.RecNo(), 4);
    ds.GotoBookmark(first);
    ds.Delete();
    // Deleting a row ends only its own bookmark; jumping to it returns false instead of landing on
    // a neighbour.
    EXPECT_FALSE(ds.BookmarkValid(first));
    EXPECT_FALSE(ds.GotoBookmark(first));
    EXPECT_TRUE(ds.BookmarkValid(third));
}

TEST_F(DataSetRows, LocateAndClientFilter)
{
    // The third argument makes the search ignore case, also for Turkish letters. Without it
    // "çorum" does not match "ÇORUM". The text "2" finds the integer key 2, so the search value
    // need not have the column's type.
    EXPECT_TRUE(ds.Locate(QStringLiteral("ADI"), QStringLiteral("çorum"), true));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_FALSE(ds.Locate(QStringLiteral("ADI"), QStringLiteral("çorum")));
    EXPECT_TRUE(ds.Locate(QStringLiteral("CARIID"), QStringLiteral("2")));
    EXPECT_EQ(ds.RecNo(), 2);

    struct Case {
        const char *filter;
        int rows;
    };
    // Text compares without regard to case, and both * and % work as wildcards. AND binds tighter
    // than OR: the mixed filter takes C3 for its negative balance and B2 for its code, giving 2,
    // where the other grouping would give 1. Unlike in SQL, "= NULL" finds the null row.
    const QList<Case> cases{
        {"KODU = 'a1'", 1},           {"BAKIYE > 0", 1},          {"BAKIYE IS NULL", 1},
        {"NOT (BAKIYE IS NULL)", 2},  {"ADI LIKE '*R*'", 3},      {"ADI LIKE 'ç%'", 1},
        {"AKTIF = TRUE AND BAKIYE < 0 OR KODU = 'B2'", 2},        {"[KODU] <> 'A1'", 2},
        {"TARIH >= '2024-01-01'", 1}, {"BAKIYE = NULL", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        ds.setFilter(QString::fromUtf8(c.filter));
        ds.setFiltered(true);
        EXPECT_EQ(ds.RecordCount(), c.rows);
        // Switching the filter off brings all rows back, so each case starts from the full three.
        ds.setFiltered(false);
    }
    EXPECT_EQ(ds.RecordCount(), 3);
    // A missing operand and an unclosed quote are both refused while the expression is being
    // built, before any row is tested.
    EXPECT_THROW(FilterExpression(QStringLiteral("KODU = ")), EDatabaseError);
    EXPECT_THROW(FilterExpression(QStringLiteral("KODU = 'A")), EDatabaseError);
}

// Under a batch lock type Post and Delete only change the rows in memory. One edit, one delete and
// one new row are made so that CancelBatch has to undo each kind.
TEST_F(DataSetRows, CachedChangesStayUntilAcceptedOrCancelled)
{
    ds.setLockType(TLockType::ltBatchOptimistic);
    record();
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ADANA"));
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), TUpdateStatus::usModified);
    // After Post the old value is still the one from the database, because nothing has been
    // written yet.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ADI")).OldValue(), QVariant(QStringLiteral("ANKARA")));
    ds.Last();
    ds.Delete();
    ds.Append();
    ds.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("N"));
    ds.Post();
    EXPECT_TRUE(writes().isEmpty()) << "a batch lock type writes nothing itself";
    EXPECT_TRUE(ds.HasCachedChanges());
    ds.CancelBatch();
    EXPECT_FALSE(ds.HasCachedChanges());
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.First();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("ANKARA"));
    ds.Last();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("KODU")).AsString(), QStringLiteral("C3")) << "the deleted row is back";
}

// Once fields are added by hand, the dataset shows just those and not every column of the query,
// so FieldCount is 3 here although CARI has six columns.
TEST_F(DataSetRows, DesignFieldsShowExactlyTheirColumns)
{
    DataSet designed;
    designed.setObjectName(QStringLiteral("tCari"));
    designed.setConnection(&db());
    designed.setCommandText(QStringLiteral("SELECT * FROM CARI ORDER BY CARIID"));
    designed.AddField(QStringLiteral("CARIID"), TFieldType::ftAutoInc);
    designed.AddField(QStringLiteral("ADI"), TFieldType::ftString, 30);
    designed.AddField(QStringLiteral("ETIKET"), TFieldType::ftString, 20).fieldKind = TFieldKind::fkCalculated;
    designed.Open();
    EXPECT_EQ(designed.FieldCount(), 3);
    designed.Edit();
    designed.FieldByName(QStringLiteral("ETIKET")).setValue(QStringLiteral("hesap"));
    designed.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("AFYON"));
    designed.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM CARI WHERE CARIID = 1")).toString(), QStringLiteral("AFYON"))
        << "the calculated field is not written";
    // Columns are matched to the designed fields in Open, so the dataset is closed and opened
    // again to have the new field checked. The object name becomes the prefix of the error
    // message.
    designed.Close();
    designed.AddField(QStringLiteral("SUBEID"), TFieldType::ftInteger);
    try {
        designed.Open();
        FAIL() << "a design field without a column must not open";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("tCari: Field 'SUBEID' not found"));
    }
}

// DisableControls nests: two calls need two EnableControls calls. While disabled, the signals are
// held back and the loop's three posts end in a single dataReset at the outermost enable, with no
// rowChanged.
TEST_F(DataSetRows, DisabledControlsHearOfChangesOnce)
{
    QSignalSpy resets(&ds, &DataSet::dataReset);
    QSignalSpy rows(&ds, &DataSet::rowChanged);
    ds.DisableControls();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("BAKIYE")).setValue(1);
        ds.Post();
    }
    ds.EnableControls();
    EXPECT_EQ(resets.count(), 0);
    ds.EnableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(count(QStringLiteral("CARI"), QStringLiteral("BAKIYE = 1")), 3);
}

TEST_F(DataSetRows, AColumnAddedAfterTheFirstPostIsWrittenByTheNext)
{
    // The first post reads the table's catalog; each change below comes after it.
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("ADANA"));
    ds.Post();
    // A new dataset is opened for each column, because ds read its columns before the change. The
    // column name also serves as KODU, which gives the final SELECT a unique value to find the row
    // by.
    const auto postNewRow = [&](const QString &column, const QString &value) {
        DataSet fresh;
        fresh.setConnection(&db());
        fresh.setCommandText(QStringLiteral("SELECT * FROM CARI"));
        fresh.Open();
        fresh.Append();
        fresh.FieldByName(QStringLiteral("KODU")).setValue(column);
        fresh.FieldByName(column).setValue(value);
        fresh.Post();
        return scalar(QStringLiteral("SELECT [%1] FROM CARI WHERE KODU = ?").arg(column), {column});
    };

    AlanYoksaEkle(QStringLiteral("CARI"), QStringLiteral("SEHIR"), QStringLiteral("NVARCHAR(20)"));
    EXPECT_EQ(postNewRow(QStringLiteral("SEHIR"), QStringLiteral("b2")), QVariant(QStringLiteral("b2")))
        << "a column the program added";

    // Another program (a connection of its own, outside the program's statements) adds one.
    {
        // The other connection goes straight to the same database file, so no statement of the
        // program's own connection hints that the table changed.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("another-program"));
        other.setDatabaseName(db().databaseFile());
        ASSERT_TRUE(other.open());
        QSqlQuery alter(other);
        ASSERT_TRUE(alter.exec(QStringLiteral("ALTER TABLE CARI ADD COLUMN ILCE TEXT")));
        other.close();
    }
    // Qt requires that no QSqlDatabase or QSqlQuery object still uses a connection when it is
    // removed, which is why both live in the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("another-program"));
    EXPECT_EQ(postNewRow(QStringLiteral("ILCE"), QStringLiteral("c3")), QVariant(QStringLiteral("c3")))
        << "a column another program added";
}
