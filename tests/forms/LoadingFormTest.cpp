/*
 * Tests the wait window, whose window and nesting level are static and so outlive a single test.
 * ShowWait opens it or changes its message and, when its second argument is true, adds a level;
 * CloseWait, a double click or an idle timeout takes one off, and the window goes away at the last
 * one. The fixture connects CloseWait to the data module's wait-end and closes leftover levels
 * after each test.
 */
#include "FormsFixture.h"

#include "formdlg/LoadingForm.h"
#include "sdm/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the event loop for about ms milliseconds. Deferred deletes are sent explicitly because
// processEvents() leaves them waiting when no outer event loop is running.
void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One timeout of a running timer, delivered now rather than when it falls due.
void fire(QTimer &timer)
{
    // QTimer emits its timeout only for an event carrying its own id, so the id is read from the
    // timer at each call.
    QTimerEvent due(timer.timerId());
    QCoreApplication::sendEvent(&timer, &due);
}

class WaitWindow : public ::testing::Test {
protected:
    // BeklemeBitir reaches the window only through this hook, so it must be set before a test
    // calls it.
    void SetUp() override { BeklemePenceresiKapatmaAyarla(&TFLoadingForm::CloseWait); }
    void TearDown() override
    {
        // A level left open by a failed assertion would otherwise shift the counts of the next
        // test.
        while (TFLoadingForm::isShowing())
            TFLoadingForm::CloseWait();
        BeklemePenceresiKapatmaAyarla(nullptr);
    }
};

} // namespace

TEST_F(WaitWindow, NestedOpensCloseAtTheOutermostLevel)
{
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing()) << "closing a closed window does nothing";

    TFLoadingForm::ShowWait(QStringLiteral("Aktarılıyor"), true);
    TFLoadingForm::ShowWait(QStringLiteral("Satır 2"), true);
    ASSERT_TRUE(TFLoadingForm::Current());
    EXPECT_TRUE(TFLoadingForm::Current()->isVisible());
    EXPECT_EQ(TFLoadingForm::Current()->lblMessage->text(), QStringLiteral("Satır 2"));
    EXPECT_EQ(TFLoadingForm::Nesting(), 2);
    TFLoadingForm::CloseWait();
    EXPECT_TRUE(TFLoadingForm::isShowing());
    BeklemeBitir();  // the data module's wait-end closes one level too
    EXPECT_FALSE(TFLoadingForm::isShowing());

    // With false no level is counted: the window is visible at nesting 0, and one close is enough.
    TFLoadingForm::ShowWait(QStringLiteral("Tek"), false);
    EXPECT_EQ(TFLoadingForm::Nesting(), 0);
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing()) << "a window opened without counting closes at the next close";
}

TEST_F(WaitWindow, DoubleClickClosesOneLevel)
{
    TFLoadingForm::ShowWait(QStringLiteral("a"), true);
    TFLoadingForm::ShowWait(QStringLiteral("b"), true);
    QTest::mouseDClick(TFLoadingForm::Current()->lblMessage, Qt::LeftButton);
    EXPECT_EQ(TFLoadingForm::Nesting(), 1);
    QTest::mouseDClick(TFLoadingForm::Current()->cxGroupBox1, Qt::LeftButton);
    EXPECT_FALSE(TFLoadingForm::isShowing());
    // Lets events posted by the closing, deferred deletes included, run inside this test.
    pump(10);
}

TEST_F(WaitWindow, IdleClosesALevelEveryTwoSecondsUnlessShownAgain)
{
    TFLoadingForm::ShowWait(QStringLiteral("a"), true);
    TFLoadingForm::ShowWait(QStringLiteral("b"), true);
    QTimer *idle = TFLoadingForm::Current()->Timer1;
    EXPECT_FALSE(idle->isActive());
    TFLoadingForm::IdleApp();
    EXPECT_TRUE(idle->isActive());
    EXPECT_EQ(idle->interval(), 2000);
    // Replaces the message without adding a level, so nesting stays at 2 and the two timeouts
    // below bring it to 1 and then 0.
    TFLoadingForm::ShowWait(QStringLiteral("c"), false);
    EXPECT_FALSE(idle->isActive()) << "ShowWait stopped the idle timer";

    TFLoadingForm::IdleApp();
    fire(*idle);
    EXPECT_EQ(TFLoadingForm::Nesting(), 1);
    // The timer repeats: after the first timeout it must keep running to close the remaining
    // level.
    ASSERT_TRUE(idle->isActive()) << "every two seconds";
    fire(*idle);
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(WaitWindow, MessageIsTranslatedInAForeignInterface)
{
    FormsProgram p;
    // The message is looked up as a caption, hence type 0 and the normalised key.
    p.sozlukSatiri(0, QStringLiteral("AKTARILIYOR"), QStringLiteral("Transferring"));
    p.dil(QStringLiteral("en"));
    TFLoadingForm::ShowWait(QStringLiteral("Aktarılıyor"), true);
    EXPECT_EQ(TFLoadingForm::Current()->lblMessage->text(), QStringLiteral("Transferring"));
}
