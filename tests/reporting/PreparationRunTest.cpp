/*
 * Exercises the course of a preparation rather than its layout: failing, being cancelled, working
 * in slices and restoring the dataset. Tests that need callbacks create a ReportPreparation
 * themselves instead of using the fixture's prepare(). run() works to the end before it returns,
 * while start() returns at once and needs an event loop, which onStop then quits. In either case
 * the outcome tells how it ended, and a result exists only after finishing.
 */
#include "PreparationTestSupport.h"

#include <QEventLoop>
#include <QTimer>

using namespace report;

using PreparationRun = SalesReport;

// One band and one memo are reused, with dataset name and text replaced for each case. Each case
// lists the pieces the error text must contain: the object, and where one applies the expression
// or the missing name in quotes.
TEST_F(PreparationRun, AMissingDatasetOrFieldStopsThePreparationNamingObjectExpressionAndName)
{
    const struct {
        const char *fault;
        QString bandDataSet;
        QString text;
        QStringList named;
    } cases[] = {
        {"a band's dataset the report lacks", QStringLiteral("Yok"), QStringLiteral("[frDB.\"ADI\"]"),
         {QStringLiteral("MasterData1"), QStringLiteral("\"Yok\"")}},
        {"a field the dataset lacks", QStringLiteral("frDB"), QStringLiteral("Ad: [frDB.\"SOYADI\"]"),
         {QStringLiteral("Memo1"), QStringLiteral("frDB.\"SOYADI\""), QStringLiteral("\"SOYADI\"")}},
        {"a dataset the expression names and the report lacks", QStringLiteral("frDB"), QStringLiteral("[Misafir.\"ADI\"]"),
         {QStringLiteral("Memo1"), QStringLiteral("Misafir.\"ADI\""), QStringLiteral("\"Misafir\"")}},
        {"a value that cannot be computed on a row", QStringLiteral("frDB"), QStringLiteral("[100 / frDB.\"TUTAR\"]"),
         {QStringLiteral("Memo1"), QStringLiteral("100 / frDB.\"TUTAR\"")}},
        {"an aggregate whose argument cannot be computed", QStringLiteral("frDB"),
         QStringLiteral("[SUM(100 / <frDB.\"TUTAR\">, MasterData1)]"),
         {QStringLiteral("Memo1"), QStringLiteral("SUM(100 / <frDB.\"TUTAR\">, MasterData1)")}},
    };
    // As the first objects of their kinds in the report these are named MasterData1 and Memo1, the
    // names the cases look for. The amount of the second sale is 0, so 100 / TUTAR works on the
    // first row and fails on the next.
    Band *data = band(Kind::MasterData, 20);
    TextObject *memo = addText(data, QString());
    for (const auto &c : cases) {
        data->setDataSetName(c.bandDataSet);
        memo->setText(c.text);
        ReportPreparation preparation(report);
        // Starts with a value the test does not expect, so a callback that is never called shows
        // up as a failure.
        PreparationOutcome stopped = PreparationOutcome::Finished;
        preparation.onStop = [&](PreparationOutcome o) { stopped = o; };
        EXPECT_EQ(preparation.run(), PreparationOutcome::Failed) << c.fault;
        EXPECT_EQ(stopped, PreparationOutcome::Failed) << c.fault;
        EXPECT_FALSE(preparation.result()) << c.fault;
        for (const QString &name : c.named)
            EXPECT_TRUE(preparation.errorText().contains(name)) << c.fault << ": " << preparation.errorText().toStdString();
    }
}

TEST_F(PreparationRun, TheWalkDisablesControlsAndPutsTheCursorBackOnItsRow)
{
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"ADI\"]"));
    sales.Open();
    // Placed before the signals are connected, so that this move is not counted.
    sales.setRecNo(3);
    int moves = 0;
    int resets = 0;
    QObject::connect(&sales, &DataSet::currentRowChanged, [&] { ++moves; });
    QObject::connect(&sales, &DataSet::dataReset, [&] { ++resets; });
    ReportPreparation preparation(report);
    // Checked during the walk: comparing the counters only at the end could not tell when the
    // signals came.
    preparation.onProgress = [&](int, int) { EXPECT_EQ(moves, 0) << "controls saw the walk"; };
    ASSERT_EQ(preparation.run(), PreparationOutcome::Finished);
    EXPECT_EQ(sales.RecNo(), 3);
    // Enabling the controls again tells them once.
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(resets, 1);
}

TEST_F(PreparationRun, CancellingLeavesNoPagesReportsCancelledAndPutsTheCursorBack)
{
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"ADI\"]"));
    sales.Open();
    sales.setRecNo(5);
    ReportPreparation preparation(report);
    // With slices of no length, progress is reported often enough for the callback to see the
    // second row and cancel there, long before the seventh.
    preparation.setSliceMilliseconds(0);
    int slices = 0;
    preparation.onProgress = [&](int rows, int) {
        ++slices;
        if (rows == 2)
            preparation.cancel();
    };
    PreparationOutcome stopped = PreparationOutcome::Finished;
    preparation.onStop = [&](PreparationOutcome o) { stopped = o; };
    EXPECT_EQ(preparation.run(), PreparationOutcome::Cancelled);
    EXPECT_EQ(stopped, PreparationOutcome::Cancelled);
    EXPECT_FALSE(preparation.result());
    EXPECT_FALSE(preparation.isRunning());
    // The walk had moved the cursor, so being back on row 5 shows that cancelling restores it just
    // as finishing does.
    EXPECT_EQ(sales.RecNo(), 5);
    EXPECT_GT(slices, 2);
}

TEST_F(PreparationRun, StartedPreparationWorksInSlicesBetweenOtherEventsAndCanBeCancelledFromThem)
{
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"ADI\"]"));
    band(Kind::ReportSummary, 20, QStringLiteral("[COUNT(MasterData1)] satış"));

    const struct {
        const char *name;
        int cancelAfterTurns;  // 0: never
        PreparationOutcome outcome;
    } cases[] = {
        {"left alone it finishes", 0, PreparationOutcome::Finished},
        {"a cancel button pressed between slices stops it", 3, PreparationOutcome::Cancelled},
    };
    for (const auto &c : cases) {
        ReportPreparation preparation(report);
        // The shortest slices make the preparation return to the event loop often, which gives the
        // timer below its turns even with seven rows.
        preparation.setSliceMilliseconds(0);
        QEventLoop loop;
        int turns = 0;
        bool startReturned = false;
        QTimer other;
        QObject::connect(&other, &QTimer::timeout, [&] {
            ++turns;
            // turns is at least 1 here, so the value 0 never matches and that case is left to
            // finish.
            if (turns == c.cancelAfterTurns)
                preparation.cancel();
        });
        // An interval of 0 fires whenever the event loop comes round, so this timer stands for the
        // other work of an application.
        other.start(0);
        preparation.onStop = [&](PreparationOutcome) { loop.quit(); };
        preparation.start();
        startReturned = true;
        // Still running after start() has returned: the work is left to the event loop.
        EXPECT_TRUE(preparation.isRunning()) << c.name;
        // Ends the loop after ten seconds if onStop never comes, so a preparation that hangs fails
        // the checks below instead of blocking the suite. With the loop as context, the timer
        // cannot fire into a loop that is already gone.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(startReturned);
        EXPECT_EQ(preparation.outcome(), c.outcome) << c.name;
        EXPECT_GE(turns, 3) << c.name << ": the event loop had no turns";
        if (c.outcome == PreparationOutcome::Finished) {
            ASSERT_TRUE(preparation.result());
            // COUNT takes in the sale whose amount is NULL, hence 7.
            EXPECT_EQ(textsOf(*preparation.result()).last(), QStringLiteral("7 satış"));
        } else {
            EXPECT_FALSE(preparation.result());
        }
    }
}

// The close is queued with a timer of 0 instead of being called inside the progress callback, so
// it arrives from the event loop while the preparation is between slices. The preparation has to
// notice it and end as cancelled, not failed.
TEST_F(PreparationRun, ClosingTheDatasetWhileThePreparationRunsCancelsIt)
{
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"ADI\"]"));
    ReportPreparation preparation(report);
    preparation.setSliceMilliseconds(0);
    preparation.onProgress = [&](int rows, int) {
        if (rows == 3)
            QTimer::singleShot(0, &sales, [&] { sales.Close(); });
    };
    QEventLoop loop;
    preparation.onStop = [&](PreparationOutcome) { loop.quit(); };
    preparation.start();
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(preparation.outcome(), PreparationOutcome::Cancelled);
    EXPECT_FALSE(preparation.result());
}

// The band prints seven times, yet its chart counts once, because design objects are counted and
// not their printed copies. The invisible bar code is left out, which makes one chart and one bar
// code.
TEST_F(PreparationRun, ObjectsOfKindsNotDrawnAreCountedOncePerObjectThatWasDueToPrint)
{
    Band *data = band(Kind::MasterData, 40, QStringLiteral("[frDB.\"ADI\"]"));
    data->addObject(Kind::Chart);
    data->addObject(Kind::BarCode);
    data->addObject(Kind::BarCode)->setVisible(false);
    // A band that never prints: its objects do not count.
    band(Kind::GroupFooter, 20)->addObject(Kind::CrossTable);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->notDrawn, (QMap<Kind, int>{{Kind::Chart, 1}, {Kind::BarCode, 1}}));
    EXPECT_EQ(prepared->notDrawnCount(), 2);
    EXPECT_EQ(prepared->notDrawnText(), QStringLiteral("1 Chart, 1 BarCode"));
    // The objects that cannot be drawn do not keep the names in the same band from printing.
    EXPECT_EQ(textsOf(*prepared).size(), 7);
}
