// Server mode over a generated SQLite table of `rows` rows and 10 columns, key indexed:
// the first page, a page down once read ahead, jumps to the last page and to the middle,
// a filter change, a footer sum, group rows of a 10-value column, and resident memory
// while scrolling through every row.

#include "BenchSupport.h"
#include "GridBench.h"

#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Whether every row on the screen has its values.
bool screenArrived(DataGrid &grid)
{
    // rowAt gives -1 where there is no row. At the bottom that means the rows end above the
    // viewport's edge, so the check runs to the model's last row: 10 rows of 25 pixels in a 700
    // pixel viewport make last 9.
    GridTableView *view = grid.view();
    const int first = qMax(0, view->rowAt(0));
    int last = view->rowAt(view->viewport()->height() - 1);
    if (last < 0)
        last = grid.model()->rowCount() - 1;
    // Column 0 stands for its whole row; one placeholder is enough to say the screen is not ready.
    for (int r = first; r <= last; ++r)
        if (grid.model()->index(r, 0).data(GridModel::PlaceholderRole).toBool())
            return false;
    // An empty model counts as not arrived, which keeps untilShown waiting while the row count is
    // still unknown. It also means untilShown suits only steps that end with at least one row.
    return grid.model()->rowCount() > 0;
}

} // namespace

// Paints until the rows on the screen have arrived (the placeholders are gone); the time
// from `t` to then.
double untilShown(DataGrid &grid, QElapsedTimer &t)
{
    QApplication::processEvents();   // a layout the view put off happens now
    grid.view()->viewport()->repaint();
    // Events have to run between checks so that arriving rows can reach the grid. Each check
    // follows a repaint, so the returned time includes painting the finished screen. There is no
    // time limit.
    while (!screenArrived(grid)) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        grid.view()->viewport()->repaint();
    }
    return double(t.nsecsElapsed()) / 1e6;
}


// Runs its steps on one source and one grid, each starting from the state the last one left.
// waitForIdle() before a restart of t keeps leftover background reading out of the next figure.
// With a screenshot path it ends in app.exec() after the grouping steps and skips the memory
// scroll.
int benchServerMode(QApplication &app, int rows, const QString &screenshot)
{
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("serverbench"));
    QElapsedTimer t;
    t.start();
    createStockTable(db, dir.filePath(QStringLiteral("server.sqlite")), rows, true);
    std::printf("\nserver mode: %d rows of 10 columns (table made in %.1f s)\n\n", rows, double(t.elapsed()) / 1000);

    // Declared before the grid, so it outlives the grid that is given its address.
    ServerModeSource source;
    source.setConnection(db);
    source.setSql(QStringLiteral("SELECT * FROM STOK"));
    source.setKeyFieldNames(QStringLiteral("STOKID"));
    DataGrid grid;
    grid.setObjectName(QStringLiteral("DBG"));
    grid.resize(1280, 800);
    grid.setServerModeSource(&source);
    // The grid is shown and painted while the source is still closed, so window and style set-up
    // count neither in the opening time nor in the growth after kbBefore.
    grid.show();
    paint(grid);
    const long kbBefore = residentKb();

    t.restart();
    source.open();
    report("open: fields, count and the first page shown", untilShown(grid, t), "<= 150 ms");

    QScrollBar *bar = grid.view()->verticalScrollBar();
    const int step = qMax(1, bar->pageStep());
    double pageDown = 0;
    const int pages = 50;
    // Starts at 1 because the first page is already on the screen. Only the scroll and the wait
    // for its rows are timed; the read-ahead comes before the restart. With a step of 25 the last
    // position is 1250.
    for (int i = 1; i <= pages; ++i) {
        source.waitForIdle();   // the blocks beside the ones in sight are read ahead
        t.restart();
        bar->setValue(i * step);
        pageDown += untilShown(grid, t);
    }
    report("a page down once read ahead", pageDown / pages, "<= 16 ms");

    t.restart();
    bar->setValue(bar->maximum());
    report("jump to the last page", untilShown(grid, t), "<= 150 ms");
    source.waitForIdle();

    t.restart();
    bar->setValue(bar->maximum() / 2);
    report("jump to the middle (row number; the index is read after)", untilShown(grid, t), "<= 300 ms");
    // The reading left over from the jump to the middle is timed by itself, and has to finish
    // before the next jump, which is meant to find the index ready.
    t.restart();
    source.waitForIdle();
    report("  reading the index of every block's first row", double(t.nsecsElapsed()) / 1e6, "-");
    t.restart();
    bar->setValue(bar->maximum() / 3);
    report("jump to a third (by the index)", untilShown(grid, t), "<= 300 ms");
    source.waitForIdle();

    const int adi = grid.columnOfField(QStringLiteral("ADI"));
    const int fiyat = grid.columnOfField(QStringLiteral("FIYAT"));
    const int grup = grid.columnOfField(QStringLiteral("GRUP"));
    bar->setValue(0);
    source.waitForIdle();
    t.restart();
    grid.applyFilterRowText(adi, QStringLiteral("stok kalemi 12"));
    report("filter change (count and first page)", untilShown(grid, t), "<= 500 ms");
    std::printf("%-52s %9d rows\n", "  rows left", grid.shownRows().dataRowCount());
    // An empty text takes the filter off again; waiting for the reload keeps it out of the footer
    // figure.
    grid.applyFilterRowText(adi, QString());
    source.waitForIdle();

    GridColumn price = grid.column(fiyat);
    price.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    price.summary(SummaryPosition::GroupRow) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    grid.setColumn(fiyat, price);
    source.waitForIdle();
    t.restart();
    grid.setFooterVisible(true);
    // The footer is not a row, so untilShown would not notice a missing sum. Waiting for the
    // source to go idle and then painting covers it; the grouping step below does the same for its
    // sums.
    source.waitForIdle();
    paint(grid);
    report("footer SUM (with the count and the first page)", double(t.nsecsElapsed()) / 1e6, "<= 300 ms");
    std::printf("%-52s %s\n", "  footer shows", qPrintable(grid.model()->summaryCellText(fiyat, SummaryPosition::Footer)));

    t.restart();
    grid.groupBy(grup);
    source.waitForIdle();
    paint(grid);
    report("group rows of a 10-value column, with sums", double(t.nsecsElapsed()) / 1e6, "<= 500 ms");
    std::printf("%-52s %9d groups\n", "", grid.shownRows().groupCount());
    t.restart();
    grid.setGroupExpanded(3, true);
    report("expanding a group: its first rows shown", untilShown(grid, t), "-");
    if (!screenshot.isEmpty()) {
        grid.setGroupExpanded(0, true);
        grid.setGroupByBoxVisible(true);
        grid.setFilterBoxMode(FilterBoxMode::Always);
        grid.setWindowTitle(QStringLiteral("Stok Listesi (sunucu modu)"));
        grid.move(0, 0);
        // The delay lets the window system and the expanded group settle. The captured locals stay
        // alive because app.exec() below holds this function until quit().
        QTimer::singleShot(1500, &app, [&] {
            const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb") ? grid.screen()->grabWindow(0)
                                                                                         : grid.grab();
            shot.save(screenshot);
            std::printf("\nscreenshot saved to %s\n", qPrintable(screenshot));
            app.quit();
        });
        return app.exec();
    }
    // Grouping goes first, so that the row count below covers the data rows and not just group
    // rows.
    grid.clearGrouping();
    grid.setFooterVisible(false);
    source.waitForIdle();

    // Every row once, a block at a time; the memory is read at each tenth of the way.
    std::printf("%-52s", "resident memory scrolling through every row, MB");
    bar->setValue(0);
    source.waitForIdle();
    t.restart();
    const int total = grid.model()->rowCount();
    // Rounds up so a part block at the end is visited too: 1,050 rows in blocks of 100 would give
    // 11.
    const int blocks = (total + ServerModeSource::kBlockRows - 1) / ServerModeSource::kBlockRows;
    long low = residentKb(), high = low;
    for (int b = 0; b < blocks; ++b) {
        grid.view()->scrollTo(grid.model()->index(b * ServerModeSource::kBlockRows, 0), QAbstractItemView::PositionAtTop);
        untilShown(grid, t);
        // The added 1 keeps the divisor above zero for short tables and the readings to ten at
        // most: 95 blocks are read at 0, 10, up to 90. Peaks between readings are not seen.
        if (b % (blocks / 10 + 1) == 0) {
            const long kb = residentKb();
            low = qMin(low, kb);
            high = qMax(high, kb);
            std::printf(" %.1f", double(kb) / 1024);
            // The line has no newline until the loop ends, so it is flushed to show progress.
            std::fflush(stdout);
        }
    }
    std::printf("\n%-52s %9.1f MB   (from %.1f to %.1f MB over %.0f s; before opening %.1f MB)\n",
                "  spread while scrolling", double(high - low) / 1024, double(low) / 1024, double(high) / 1024,
                double(t.elapsed()) / 1000, double(kbBefore) / 1024);
    return 0;
}
