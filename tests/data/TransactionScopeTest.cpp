/*
 * Checks how TransactionScope begins a transaction when none is open and joins one that is. A
 * scope that began its own commits it in commit() and rolls it back if the block ends without that
 * call, while a joined one is left to the caller. The tests judge the outcome by InTransaction()
 * and by the number of rows in T.
 */
#include "SqliteConnectionFixture.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Scope : public SqliteConnection {
protected:
    void SetUp() override
    {
        SqliteConnection::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE T (N INT)"));
    }
    int rows() { return scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); }
    void insert() { db.Execute(QStringLiteral("INSERT INTO T VALUES (1)")); }
};

} // namespace

TEST_F(Scope, OwnTransactionIsCommittedOrRolledBackWhole)
{
    {
        TransactionScope scope(db);
        EXPECT_TRUE(db.InTransaction());
        insert();
        scope.commit();
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(rows(), 1);

    // The throw skips commit(), so the rollback happens in the destructor while the exception is
    // on its way out.
    EXPECT_THROW(
        {
            TransactionScope scope(db);
            insert();
            throw EDatabaseError(QStringLiteral("failed"));
        },
        EDatabaseError);
    EXPECT_FALSE(db.InTransaction()) << "work that failed must not leave the transaction open";
    EXPECT_EQ(rows(), 1) << "work that failed must not be kept";
}

TEST_F(Scope, AnOpenTransactionIsJoinedAndLeftToItsOwner)
{
    db.BeginTrans();
    {
        TransactionScope scope(db);
        insert();
        scope.commit();
    }
    EXPECT_TRUE(db.InTransaction()) << "committing joined work must not commit the caller's transaction";
    {
        TransactionScope scope(db);
        insert();
    }
    EXPECT_TRUE(db.InTransaction()) << "joined work that ends uncommitted must not roll the caller back";
    // Both rows count inside the open transaction, and the rollback below removes both, even the
    // one whose scope called commit().
    EXPECT_EQ(rows(), 2);
    db.RollbackTrans();
    EXPECT_EQ(rows(), 0);
}

TEST_F(Scope, AFailedCommitIsReportedAndRolledBack)
{
    db.Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    db.Execute(QStringLiteral("CREATE TABLE P (ID INT PRIMARY KEY)"));
    // A deferred key is checked at COMMIT. The value 7 has no row in P, yet its insert passes and
    // scope.commit() is the call that throws. SQLite keeps the transaction open after such a
    // refusal, so a rollback must follow.
    db.Execute(QStringLiteral("CREATE TABLE C (PID INT REFERENCES P (ID) DEFERRABLE INITIALLY DEFERRED)"));
    EXPECT_THROW(
        {
            TransactionScope scope(db);
            insert();
            db.Execute(QStringLiteral("INSERT INTO C VALUES (7)"));
            scope.commit();
        },
        EDatabaseError);
    EXPECT_FALSE(db.InTransaction()) << "a commit the database refused must not leave the transaction open";
    EXPECT_EQ(rows(), 0);
}

TEST_F(Scope, FailuresAroundBeginAndRollbackKeepTheOriginalError)
{
    // The handler throws out of the constructor, and no destructor runs for an object that was
    // never completed, so the constructor itself has to roll back.
    db.OnBeginTransComplete = [](TCorvanaDB &) { throw EDatabaseError(QStringLiteral("begin handler")); };
    EXPECT_THROW(TransactionScope scope(db), EDatabaseError);
    EXPECT_FALSE(db.InTransaction()) << "a transaction begun before its handler failed must not stay open";
    db.OnBeginTransComplete = nullptr;

    // This error arises while another is unwinding the stack. Letting it leave the destructor
    // would end the program through std::terminate, so the scope must hold it back.
    db.OnRollbackTransComplete = [](TCorvanaDB &, const QString &) { throw std::runtime_error("rollback handler"); };
    try {
        TransactionScope scope(db);
        insert();
        throw EDatabaseError(QStringLiteral("the work's own error"));
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("the work's own error"));
    }
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(rows(), 0);
}
