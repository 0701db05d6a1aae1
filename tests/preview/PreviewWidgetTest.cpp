/*
 * Drives the preview widget as a user would, with clicks, typed text and resizing, over the
 * six-page regional list of the fixture. Page changes, zoom and outline clicks are checked on the
 * widget's own values and on the boxes that show them, which must agree. Preparation runs in the
 * event loop's time, so the tests either start from a finished preview or wait for the
 * preparationStopped signal. That signal carries the outcome first and the error text second.
 */
#include "PreviewFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

using namespace report;

namespace {

// Selecting the old text first makes the typed text replace it, and Return commits the entry.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The assertion leaves only this helper, so after a missing button the calling test goes on with
// its next check.
void click(QWidget *parent, const char *name)
{
    auto *button = parent->findChild<QToolButton *>(QString::fromLatin1(name));
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

using PreviewWidget = RegionSales;

TEST_F(PreviewWidget, TheBarAndThePageBoxMoveThroughThePages)
{
    const auto preview = preparedPreview();
    ASSERT_EQ(preview->pageCount(), 6);
    EXPECT_EQ(preview->currentPage(), 0);
    // Pages count from 0 in the code and from 1 in the box and the state line, so page 0 reads "1
    // / 6".
    EXPECT_EQ(preview->stateText(), QStringLiteral("Hazır - 1 / 6"));

    // Each step starts where the one before it ended. The next button on page 5 and the previous
    // button on page 0 must leave the page as it is, which the fourth and the last step check.
    const struct {
        const char *button;
        int page;
    } steps[] = {{"btnSonrakiSayfa", 1}, {"btnSonrakiSayfa", 2}, {"btnSonSayfa", 5}, {"btnSonrakiSayfa", 5},
                 {"btnOncekiSayfa", 4}, {"btnIlkSayfa", 0}, {"btnOncekiSayfa", 0}};
    for (const auto &step : steps) {
        click(preview.get(), step.button);
        EXPECT_EQ(preview->currentPage(), step.page) << step.button;
        EXPECT_EQ(preview->pageBox()->text(), QString::number(step.page + 1)) << step.button;
        EXPECT_EQ(preview->stateText(), QStringLiteral("Hazır - %1 / 6").arg(step.page + 1)) << step.button;
    }

    typeInto(preview->pageBox(), QStringLiteral("4"));
    EXPECT_EQ(preview->currentPage(), 3);
    const QRect fourth = preview->pageView()->pageRect(3);
    // The scroll bar's value and the page's rectangle share one coordinate system, so a page at
    // the top has its top edge near the bar's value. Ten pixels of gap are allowed.
    EXPECT_LE(std::abs(preview->pageView()->verticalScrollBar()->value() - fourth.top()), 10) << "page 4 stands at the top";
    typeInto(preview->pageBox(), QStringLiteral("99"));
    EXPECT_EQ(preview->currentPage(), 5) << "a number beyond the last page shows the last";
    EXPECT_EQ(preview->pageBox()->text(), QStringLiteral("6"));

    // Scrolling the view by hand moves the box along.
    preview->pageView()->verticalScrollBar()->setValue(preview->pageView()->pageRect(2).top() + 5);
    // Five pixels past the top edge of the third page is enough to make it the current one, index
    // 2.
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(preview->pageBox()->text(), QStringLiteral("3"));
}

TEST_F(PreviewWidget, TheZoomBoxReadsItsListAndFreeText)
{
    const auto preview = preparedPreview();
    QComboBox *box = preview->zoomBox();
    EXPECT_EQ(box->currentText(), QStringLiteral("100%"));
    // The rows build on each other: text that is no positive number must leave the zoom of the row
    // before it, so four rows repeat 0.125. A comma and a point both serve as decimal mark. The
    // box shows whole percents while the zoom keeps its fraction: 12.5 shows as 13% and stays
    // 0.125, and 37.5 shows as 38%.
    const struct {
        const char *typed;
        double zoom;      // what the zoom is afterwards
        const char *shown;
    } cases[] = {
        {"150 %", 1.5, "150%"},  {"75%", 0.75, "75%"},   {" 200 ", 2.0, "200%"}, {"12,5", 0.125, "13%"},
        {"abc", 0.125, "13%"},   {"", 0.125, "13%"},     {"-50", 0.125, "13%"},  {"0 %", 0.125, "13%"},
        {"37.5%", 0.375, "38%"},
    };
    for (const auto &c : cases) {
        // Clearing the line first also makes the empty row work: no key is typed there, and Return
        // commits an empty text.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QString::fromUtf8(c.typed));
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(preview->zoom(), c.zoom) << c.typed;
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown)) << c.typed;
    }
    // A choice of the list.
    emit box->textActivated(QStringLiteral("50%"));
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.5);

    // The buttons step by a quarter.
    click(preview.get(), "btnBuyut");
    EXPECT_DOUBLE_EQ(preview->zoom(), 0.75);
    click(preview.get(), "btnBuyut");
    click(preview.get(), "btnBuyut");
    // The step is added and not multiplied: from 0.5 three clicks give 0.75, 1.0 and 1.25. These
    // values are exact in binary, so the comparison needs no tolerance.
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.25);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->currentText(), QStringLiteral("125%"));
    click(preview.get(), "btnKucult");
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
}

TEST_F(PreviewWidget, TheFitsFollowTheViewsSize)
{
    const auto preview = preparedPreview();
    PageView *view = preview->pageView();
    QComboBox *box = preview->zoomBox();
    for (const QSize size : {QSize(900, 700), QSize(600, 900), QSize(1300, 500)}) {
        preview->resize(size);
        QCoreApplication::processEvents();

        emit box->textActivated(QStringLiteral("Sayfa Genişliği"));
        QCoreApplication::processEvents();
        // The viewport is measured again after each fit, since scroll bars that come or go change
        // its size.
        const QSize room = view->viewport()->size();
        const QRect page = view->pageRect(view->currentPage());
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the width fits: " << size.width();
        EXPECT_LE(page.width(), room.width() - 20);
        // The page may stay narrower than the room by the width of a vertical scroll bar, plus one
        // pixel for rounding. The 20 pixels are the space left free beside the page, both sides
        // together.
        EXPECT_GE(page.width(), room.width() - 20 - view->verticalScrollBar()->sizeHint().width() - 1) << size.width();
        EXPECT_EQ(box->currentText(), zoomText(preview->zoom())) << "the box shows the factor the fit chose";

        emit box->textActivated(QStringLiteral("Tam Sayfa"));
        QCoreApplication::processEvents();
        const QRect whole = view->pageRect(view->currentPage());
        const QSize inView = view->viewport()->size();
        EXPECT_LE(whole.width(), inView.width() - 20) << size.width();
        EXPECT_LE(whole.height(), inView.height() - 20) << size.height();
        // Which side limits the fit depends on the window's shape, so it is enough that one of
        // them fills its room to within a pixel. The two checks above keep the other side from
        // overflowing.
        EXPECT_TRUE(std::abs(whole.width() - (inView.width() - 20)) <= 1 || std::abs(whole.height() - (inView.height() - 20)) <= 1)
            << "the page touches the view on one side: " << whole.width() << "x" << whole.height();
    }
    // A fit follows a later change of the window.
    emit box->textActivated(QStringLiteral("Sayfa Genişliği"));
    const double before = preview->zoom();
    preview->resize(1600, 700);
    QCoreApplication::processEvents();
    // The box was not touched after the resize, so a larger zoom shows that the view keeps the fit
    // itself and not just the factor it once gave.
    EXPECT_GT(preview->zoom(), before);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
}

TEST_F(PreviewWidget, AnOutlineEntryShowsItsPage)
{
    const auto preview = preparedPreview();
    QTreeWidget *outline = preview->outline();
    ASSERT_EQ(outline->topLevelItemCount(), 3);
    // The entries are clicked out of order so that each click has to change the page: from 0 to 4,
    // back to 0, then to 2. A region's 40 rows take two pages, which puts the regions on pages 0,
    // 2 and 4.
    const struct {
        int entry;
        const char *text;
        int page;
    } entries[] = {{2, "Bölge: Marmara", 4}, {0, "Bölge: Ege", 0}, {1, "Bölge: İç Anadolu", 2}};
    for (const auto &e : entries) {
        QTreeWidgetItem *item = outline->topLevelItem(e.entry);
        EXPECT_EQ(item->text(0), QString::fromUtf8(e.text));
        // visualItemRect() gives viewport coordinates, so the click goes to the viewport and not
        // to the tree widget around it.
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, outline->visualItemRect(item).center());
        EXPECT_EQ(preview->currentPage(), e.page) << e.text;
        EXPECT_EQ(preview->pageBox()->text(), QString::number(e.page + 1)) << e.text;
    }
}

TEST_F(PreviewWidget, DurdurCancelsAPreparationAndShowsNoPages)
{
    // Adds the rows 1000 to 40000, 39,001 of them, so that the preparation is still running when
    // the button is clicked. The numbers stay clear of the fixture's 1 to 120.
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                              "INSERT INTO SATIS SELECT i, 'Marmara', 'Şehir', 'Müşteri ' || i, i, 1 FROM n"));
    ReportPreview preview;
    preview.resize(900, 700);
    preview.show();
    // The spy is connected before prepare() so that no signal can be missed. It collects both
    // runs: first() is the cancelled one, last() the finished one.
    QSignalSpy stopped(&preview, &ReportPreview::preparationStopped);
    ASSERT_TRUE(preview.prepare(report));
    EXPECT_TRUE(preview.isBusy());
    EXPECT_EQ(preview.stateText(), QStringLiteral("Hazırlanıyor..."));
    EXPECT_TRUE(preview.stopButton()->isVisible() && preview.stopButton()->isEnabled());
    EXPECT_TRUE(preview.progressBar()->isVisible());
    EXPECT_FALSE(preview.prepare(report)) << "a second preparation waits for the first";

    QTest::mouseClick(preview.stopButton(), Qt::LeftButton);
    ASSERT_TRUE(stopped.wait(10000));
    EXPECT_EQ(stopped.first().at(0).value<PreparationOutcome>(), PreparationOutcome::Cancelled);
    EXPECT_FALSE(preview.isBusy());
    // Pages made before the stop are not kept; a cancelled preparation leaves the preview empty.
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_EQ(preview.stateText(), QStringLiteral("Hazır - 0 / 0"));
    EXPECT_FALSE(preview.stopButton()->isVisible());
    EXPECT_FALSE(preview.progressBar()->isVisible());

    // Prepared again, it runs to the end.
    ASSERT_TRUE(preview.prepare(report));
    ASSERT_TRUE(stopped.wait(60000));
    EXPECT_EQ(stopped.last().at(0).value<PreparationOutcome>(), PreparationOutcome::Finished);
    // With 40 rows of a region spread over two pages, one page holds fewer than 40, so the 39,121
    // rows need far more than 100 pages.
    EXPECT_GT(preview.pageCount(), 100);
}

TEST_F(PreviewWidget, AFailedPreparationSaysWhyInTheStateLine)
{
    addText(page->bands().last(), QStringLiteral("[frDB.\"YOK\"]"), 300, 100);
    ReportPreview preview;
    QSignalSpy stopped(&preview, &ReportPreview::preparationStopped);
    ASSERT_TRUE(preview.prepare(report));
    // The failure may already have been signalled inside prepare(). Waiting then would look for a
    // second signal and time out, so the count is asked first.
    ASSERT_TRUE(stopped.count() > 0 || stopped.wait(10000));
    EXPECT_EQ(stopped.first().at(0).value<PreparationOutcome>(), PreparationOutcome::Failed);
    const QString error = stopped.first().at(1).toString();
    EXPECT_TRUE(error.contains(QStringLiteral("YOK"))) << error.toStdString();
    EXPECT_EQ(preview.stateText(), error);
}
