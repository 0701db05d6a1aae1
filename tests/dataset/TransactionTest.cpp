/*
 * Exercises a batch that holds back the posted changes of several datasets and sends them in one
 * database transaction. A dataset joins through seteTransaction; its Post and Delete then change
 * only the cache until the batch's Post writes them or Cancel drops them. The tests compare the
 * statements sent, their order and the rows left behind. They also cover rollback and retry after
 * a failure, masters going before details, audit rows, membership, and joining a transaction the
 * caller has already opened.
 */
#include "DatasetFixture.h"

#include "dataset/TDDSet.h"
#include "dataset/TDDTransaction.h"

namespace {

// Gives the tests a USER table with two rows, open in a batch with cached updates, plus GRUP and
// UYE as a master and detail pair tied by a foreign key.
class Batch : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE [USER] (USERID INT PRIMARY KEY, KODU VARCHAR(10), ADI VARCHAR(30), YAS INT)"));
        exec(QStringLiteral("INSERT INTO [USER] VALUES (1, 'A', 'AHMET', 30), (2, 'B', 'BERK', 40)"));
        exec(QStringLiteral("CREATE TABLE GRUP (GRUPID INT PRIMARY KEY, ADI VARCHAR(30))"));
        exec(QStringLiteral("CREATE TABLE UYE (UYEID INT PRIMARY KEY, GRUPID INT NOT NULL REFERENCES GRUP(GRUPID), "
                            "ADI VARCHAR(30))"));
        // SQLite does not enforce foreign keys by default. Without this line a detail sent before
        // its master would be accepted, and the order test would lose its foreign key check.
        exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        users.setObjectName(QStringLiteral("tUser"));
        users.eTableName = QStringLiteral("USER");
        users.eOrder = QStringLiteral("USERID");
        users.seteTransaction(&batch);
        batch.setCachedUpdates(true);
        users.Open();
    }

    // Members are destroyed in reverse order, so users leaves the batch while the batch still
    // exists.
    TDDTransaction batch;
    TDDSet users;
};

} // namespace

TEST_F(Batch, AnEditedFieldIsSentAsOneUpdateOfThatFieldOnly)
{
    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    users.Post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM [USER] WHERE USERID = 1")).toString(), QStringLiteral("AHMET"))
        << "nothing reaches the database before the batch is posted";
    EXPECT_TRUE(batch.HasChanges());
    // Recording starts right before the batch is posted, so the list compared below is what the
    // batch itself sends.
    record();
    batch.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [USER] SET [ADI] = ? WHERE [USERID] = ?")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM [USER] WHERE USERID = 1")).toString(), QStringLiteral("MEHMET"));
    EXPECT_FALSE(batch.HasChanges());
    EXPECT_EQ(users.UpdateStatus(), TUpdateStatus::usUnmodified) << "what the cache held is now stored";
}

TEST_F(Batch, InsertThenEditIsOneInsertWithTheFieldsOfBothPosts)
{
    users.Append();
    users.FieldByName(QStringLiteral("USERID")).setValue(3);
    users.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C"));
    users.Post();
    // The row is still an unsent insert here, so this edit has to be folded into the INSERT and
    // not become an UPDATE of its own.
    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("CAN"));
    users.Post();
    record();
    batch.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("INSERT INTO [USER] ([USERID],[KODU],[ADI],[YAS]) VALUES (?,?,?,?)")}))
        << "YAS is there because a NULL number is posted as 0";
    EXPECT_EQ(scalar(QStringLiteral("SELECT KODU || ADI FROM [USER] WHERE USERID = 3")).toString(), QStringLiteral("CCAN"));
}

TEST_F(Batch, InsertedThenDeletedRowIsNeverInserted)
{
    users.Append();
    users.FieldByName(QStringLiteral("USERID")).setValue(3);
    users.Post();
    users.Delete();
    record();
    batch.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("DELETE FROM [USER] WHERE [USERID] = ?")}))
        << "its key is still sent in a DELETE that finds nothing";
    EXPECT_EQ(count(QStringLiteral("[USER]")), 2);
}

TEST_F(Batch, AFailureRollsBackAndTheNextPostSendsEverythingAgain)
{
    // groups joins after users, so its failing INSERT comes when the statements of users have
    // already run. That makes the rollback visible in a table that had no error.
    TDDSet groups;
    groups.eTableName = QStringLiteral("GRUP");
    groups.seteTransaction(&batch);
    groups.Open();
    users.Delete();  // USERID 1
    users.Append();
    users.FieldByName(QStringLiteral("USERID")).setValue(5);
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("EFE"));
    users.Post();
    groups.Append();
    groups.FieldByName(QStringLiteral("GRUPID")).setValue(1);
    groups.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("İLK"));
    groups.Post();
    exec(QStringLiteral("CREATE TRIGGER BLOCK BEFORE INSERT ON GRUP BEGIN SELECT RAISE(ABORT, 'grup kilitli'); END"));

    // The error reaches the caller, but the batch must first undo its transaction and mark the
    // changes as pending again; otherwise the second Post would have nothing to send.
    EXPECT_THROW(batch.Post(), EDatabaseError);
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("USERID = 1")), 1) << "the first member's DELETE is undone";
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("USERID = 5")), 0) << "and its INSERT";
    EXPECT_FALSE(db().InTransaction());
    EXPECT_TRUE(batch.HasUncommittedChanges()) << "everything is pending again";

    exec(QStringLiteral("DROP TRIGGER BLOCK"));
    record();
    batch.Post();
    // Three statements: the DELETE of row 1, the INSERT of row 5 and the INSERT into GRUP. None is
    // lost or doubled by the first attempt.
    EXPECT_EQ(writes().size(), 3);
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("USERID = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("USERID = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("GRUP")), 1);
    EXPECT_FALSE(batch.HasChanges());
}

TEST_F(Batch, MastersAreSentBeforeTheirDetails)
{
    TDDSet groups;
    groups.eTableName = QStringLiteral("GRUP");
    TDataSource source(&groups, nullptr);
    TDDSet members;
    members.eTableName = QStringLiteral("UYE");
    // The :GRUPID parameter is filled from the master's current row through the data source, which
    // ties the detail to the master.
    members.eMasterDetayFilter = QStringLiteral("GRUPID = :GRUPID");
    members.setDataSource(&source);
    members.seteTransaction(&batch);  // the detail stands first in the batch
    groups.seteTransaction(&batch);
    groups.Open();
    members.Open();

    groups.Append();
    groups.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("SATIŞ"));
    groups.Post();
    // The test sets no GRUPID here; the new member must take it from the master's current row,
    // although that row is itself still unsent.
    members.Append();
    members.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("AYLİN"));
    members.Post();
    EXPECT_EQ(members.FieldByName(QStringLiteral("GRUPID")).AsInteger(),
              groups.FieldByName(QStringLiteral("GRUPID")).AsInteger());
    record();
    batch.Post();
    const QStringList w = writes();
    // An ASSERT is needed because the next lines index the list; with fewer than two entries they
    // would read past its end.
    ASSERT_EQ(w.size(), 2);
    EXPECT_TRUE(w[0].startsWith(QLatin1String("INSERT INTO [GRUP]")));
    EXPECT_TRUE(w[1].startsWith(QLatin1String("INSERT INTO [UYE]"))) << "the foreign key holds because the master came first";
    EXPECT_EQ(count(QStringLiteral("UYE")), 1);
}

TEST_F(Batch, ChangedFieldsAreKeptPerRowNotPerFoldedBookmark)
{
    // Rows whose folded bookmark values collide must still keep their own field lists.
    exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "INSERT INTO [USER] SELECT i, 'K' || i, 'N', 0 FROM n"));
    // The rows were inserted behind the dataset's back, so it has to be reopened to see them.
    users.CloseOpen();
    QHash<qint64, int> folded;
    int first = -1, second = -1;
    // Keeps the record number of each folded value met so far and stops at the first value seen
    // twice. first and second are then two different rows with the same value.
    for (users.First(); !users.Eof(); users.Next()) {
        const qint64 v = users.GetBookmarkValue();
        if (folded.contains(v)) {
            first = folded.value(v);
            second = users.RecNo();
            break;
        }
        folded.insert(v, users.RecNo());
    }
    ASSERT_GT(second, 0) << "the folded values of some rows collide";
    users.setRecNo(first);
    users.Edit();
    users.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("X1"));
    users.Post();
    users.setRecNo(second);
    users.Edit();
    // The second row changes another column than the first. If the field lists were shared, an
    // UPDATE would carry KODU and YAS together or go missing.
    users.FieldByName(QStringLiteral("YAS")).setValue(99);
    users.Post();
    record();
    batch.Post();
    EXPECT_EQ(writes(), QStringList({QStringLiteral("UPDATE [USER] SET [KODU] = ? WHERE [USERID] = ?"),
                                     QStringLiteral("UPDATE [USER] SET [YAS] = ? WHERE [USERID] = ?")}));
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("KODU = 'X1'")), 1);
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("YAS = 99")), 1);
}

TEST_F(Batch, AuditRowsOfCachedChangesGoWithTheBatch)
{
    db().eUserCode = QStringLiteral("ADMIN (PC1)");
    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    users.Post();
    // The order is USERID, so Last() stands on row 2 and the edit and the delete concern different
    // rows.
    users.Last();
    users.Delete();
    EXPECT_EQ(auditRows(), 0) << "nothing is logged before the change is sent";
    batch.Cancel();
    EXPECT_EQ(auditRows(), 0) << "a cancelled change leaves no audit row";
    EXPECT_EQ(users.RecordCount(), 2) << "the deleted row is back";
    users.First();
    EXPECT_EQ(users.FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("AHMET"));

    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    users.Post();
    // The failure now comes from the database and not from Cancel: here the audit row may already
    // be written and must go with the transaction.
    exec(QStringLiteral("CREATE TRIGGER BLOCK BEFORE UPDATE ON [USER] BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    EXPECT_THROW(batch.Post(), EDatabaseError);
    EXPECT_EQ(auditRows(), 0) << "the audit row is rolled back with the failed batch";
    exec(QStringLiteral("DROP TRIGGER BLOCK"));
    batch.Post();
    // A count of one shows that the retry logs the change and that the failed attempt left no
    // second row.
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ISLEM = 'YENILE'")), 1);
}

TEST_F(Batch, MembershipReadOnlyAndCachedUpdatesSwitch)
{
    EXPECT_EQ(batch.DatasetCount(), 1);
    EXPECT_EQ(batch.FindDataSet(QStringLiteral("tUser")), &users);
    EXPECT_EQ(batch.FindDataSet(QStringLiteral("TUSER")), nullptr) << "names are compared exactly";
    EXPECT_EQ(users.LockType(), TLockType::ltBatchOptimistic);

    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("X"));
    users.Post();
    // ReadOnly hides the pending change but does not drop it: the answer is True again once the
    // flag is taken back.
    batch.ReadOnly = true;
    EXPECT_FALSE(batch.HasChanges()) << "a read-only batch answers False";
    EXPECT_FALSE(batch.HasUncommittedChanges());
    batch.ReadOnly = false;
    EXPECT_TRUE(batch.HasChanges());
    batch.Cancel();

    // The switch reaches datasets that have already joined: their lock type goes back from batch
    // to plain optimistic.
    batch.setCachedUpdates(false);
    EXPECT_EQ(users.LockType(), TLockType::ltOptimistic);
    TDDTransaction other;
    // Joining another batch also leaves the old one, so a dataset is not counted in both.
    users.seteTransaction(&other);
    EXPECT_EQ(batch.DatasetCount(), 0);
    EXPECT_EQ(other.DatasetCount(), 1);
    {
        TDDSet temporary;
        temporary.seteTransaction(&other);
        EXPECT_EQ(other.DatasetCount(), 2);
    }
    EXPECT_EQ(other.DatasetCount(), 1) << "a destroyed dataset leaves its batch";
}

TEST_F(Batch, OpenOpensMastersFirstAndSkipsWhatCannotOpen)
{
    TDDSet groups;
    groups.eTableName = QStringLiteral("GRUP");
    // groups is not put into the batch b; it is reached only through the data source of members.
    TDataSource source(&groups, nullptr);
    TDDSet members;
    members.eTableName = QStringLiteral("UYE");
    members.eMasterDetayFilter = QStringLiteral("GRUPID = :GRUPID");
    members.setDataSource(&source);
    TDDSet broken;
    broken.eTableName = QStringLiteral("YOK_BOYLE_TABLO");
    TDDSet nameless;
    TDDTransaction b;
    members.seteTransaction(&b);
    broken.seteTransaction(&b);
    nameless.seteTransaction(&b);
    users.Close();
    // Open must not throw for a missing table or a dataset without a table name. Such members stay
    // closed and do not keep the others from opening.
    b.Open();
    EXPECT_TRUE(groups.Active()) << "the master opened first";
    EXPECT_TRUE(members.Active());
    EXPECT_FALSE(broken.Active());
    EXPECT_FALSE(nameless.Active());
    b.Close();
    EXPECT_FALSE(members.Active());
}

TEST_F(Batch, StartTransJoinsAnOpenTransactionWhichPostThenCommits)
{
    db().StartTrans();
    EXPECT_TRUE(db().InTransaction());
    EXPECT_NO_THROW(db().StartTrans()) << "an open transaction is joined, not begun again";
    // Written directly, outside the batch but inside the caller's transaction, so it is stored
    // only if the batch's Post commits that transaction.
    exec(QStringLiteral("INSERT INTO GRUP VALUES (7, 'ÖNCE')"));
    users.Edit();
    users.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("MEHMET"));
    users.Post();
    batch.Post();
    EXPECT_FALSE(db().InTransaction()) << "the caller's transaction is committed with the batch";
    // A second connection sees committed data only, which makes it a stronger proof than asking
    // the connection that wrote the row.
    TCorvanaDB other(QStringLiteral("other"));
    other.setConnectionString(db().ConnectionString());
    QSqlQuery q = other.Execute(QStringLiteral("SELECT COUNT(*) FROM GRUP"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1) << "visible to another connection";
}
