/*
 * Checks how the report query reads 20,000 rows in the background and in a blocking open.
 * OpenAsync returns at once and the outcome arrives through fetchComplete, whose first argument is
 * the error text and is empty on success; fetchProgress carries the row count so far. Close
 * cancels a read in progress, and Open waits and throws instead of signalling.
 */
#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/TFSDM.h"
#include "tool/ReportQuery.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// A table of 20,000 rows on the program's SQLite database.
class ReportQueryRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        sdm->DB->Execute(QStringLiteral("CREATE TABLE SAYI (N INT, AD NVARCHAR(20))"));
        // The recursive query counts from 1 to 20000, so row i holds N = i and AD = 'Satır i', and
        // IKI comes out as 2 * i.
        sdm->DB->Execute(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 20000) "
                                        "INSERT INTO SAYI SELECT i, 'Satır ' || i FROM s"));
        query.setConnection(sdm->DB);
        query.setCommandText(QStringLiteral("SELECT N, AD, N * 2 AS IKI FROM SAYI ORDER BY N"));
    }

    // Members are destroyed in reverse order, so the query goes before the program whose
    // connection it uses.
    TestProgram program;
    TFSDM *sdm = nullptr;
    ReportQuery query;
};

TEST_F(ReportQueryRun, OpensWithoutWaitingAndTellsWhenItsRowsAreIn)
{
    // The spies are connected before the read starts so that no signal can be missed.
    QSignalSpy complete(&query, &ReportQuery::fetchComplete);
    QSignalSpy progress(&query, &ReportQuery::fetchProgress);
    query.OpenAsync();
    EXPECT_FALSE(query.Active()) << "the call returns before the rows are read";
    EXPECT_TRUE(query.isFetching());
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(complete.first().first().toString(), QString());
    EXPECT_TRUE(query.Active());
    EXPECT_FALSE(query.isFetching());
    EXPECT_EQ(query.RecordCount(), 20000);
    EXPECT_EQ(progress.last().first().toLongLong(), 20000);
    query.Last();
    EXPECT_EQ(query.FieldByName(QStringLiteral("IKI")).AsInteger(), 40000) << "an expression column takes its values' kind";
    EXPECT_EQ(query.FieldByName(QStringLiteral("AD")).AsString(), QStringLiteral("Satır 20000"));
}

TEST_F(ReportQueryRun, ClosingStopsARead)
{
    QSignalSpy complete(&query, &ReportQuery::fetchComplete);
    query.OpenAsync();
    query.Close();
    EXPECT_FALSE(query.isFetching());
    // Here wait has to time out: a signal within 1.5 seconds would mean the cancelled read still
    // reported.
    EXPECT_FALSE(complete.wait(1500)) << "a stopped read opens nothing";
    EXPECT_FALSE(query.Active());

    query.OpenAsync();
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_EQ(query.RecordCount(), 20000) << "a later read is not disturbed by the stopped one";
}

TEST_F(ReportQueryRun, APlainOpenWaitsAndRaisesTheDatabaseError)
{
    query.Open();
    EXPECT_EQ(query.RecordCount(), 20000);
    query.Close();
    query.setCommandText(QStringLiteral("SELECT * FROM YOK"));
    EXPECT_THROW(query.Open(), EDatabaseError);
    EXPECT_FALSE(query.Active());

    // The same bad statement again, now asynchronously: the failure comes as text in the signal,
    // and no exception leaves OpenAsync.
    QSignalSpy complete(&query, &ReportQuery::fetchComplete);
    query.OpenAsync();
    ASSERT_TRUE(complete.wait(20000));
    EXPECT_TRUE(complete.first().first().toString().contains(QLatin1String("YOK"))) << "an asynchronous open reports its error";
}
