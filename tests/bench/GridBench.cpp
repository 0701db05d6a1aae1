// Times the list grid over a 100,000-row table read through a TDDSet: opening and the
// first paint, a filter-row change, sorting by text and by number, grouping with group
// footers and a footer sum, footer sums after a filter, a page of scrolling plain and
// grouped, and the grid's own memory per row. Then server mode over a 1,000,000-row table
// (first page, page down, jumps, filter, footer sum, groups, memory while scrolling through
// every row), a report bound to server mode through its statement over as many rows (first
// page, last page, footer sum, groups), printing 10,000 rows to PDF and exporting 100,000
// rows to .xlsx. Run it by hand on a release build:
//   QT_QPA_PLATFORM=offscreen ./corvana_grid_bench [rows] [--server-rows N] [--only memory|server|report|output]
// With --screenshot FILE it leaves the grid grouped, filtered and partly expanded on the
// screen and saves what the screen shows (run it under xvfb-run with QT_QPA_PLATFORM=xcb);
// --server-screenshot FILE does the same for the server-mode grid; --output-screenshots DIR
// saves the printing and export commands, the page set-up dialog and the print preview.

#include "BenchSupport.h"
#include "GridBench.h"
#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridSummary.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

namespace {

// The average time of a page of scrolling over `pages` pages from the top.
double scrollPages(DataGrid &grid, int pages)
{
    QScrollBar *bar = grid.view()->verticalScrollBar();
    bar->setValue(0);
    paint(grid);
    const int step = qMax(1, bar->pageStep());
    std::printf("%-52s %9d rows a page\n", "", step);
    QElapsedTimer t;
    t.start();
    int done = 0;
    for (int v = step; v <= bar->maximum() && done < pages; v += step, ++done) {
        bar->setValue(v);
        grid.view()->viewport()->repaint();
    }
    return done ? double(t.nsecsElapsed()) / 1e6 / done : 0;
}

} // namespace

void report(const char *step, double ms, const char *target)
{
    std::printf("%-52s %9.1f ms   (target %s)\n", step, ms, target);
}

void paint(DataGrid &grid)
{
    QApplication::processEvents();
    grid.view()->viewport()->repaint();
}

int benchMemoryMode(QApplication &app, int rows, const QString &screenshot)
{
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("bench"));
    createStockTable(db, dir.filePath(QStringLiteral("bench.sqlite")), rows, true);
    std::printf("%d rows of 10 columns\n\n", rows);

    QElapsedTimer t;
    t.start();
    TDDSet ds;
    ds.setConnection(&db);
    ds.eTableName = QStringLiteral("STOK");
    ds.eOrder = QStringLiteral("STOKID");
    ds.Open();
    const double fetch = double(t.nsecsElapsed()) / 1e6;

    {
        // Fonts, styles and the window system cost the same whatever the rows: a first window
        // pays for them before the grid is measured.
        DataGrid warmUp;
        warmUp.show();
        QApplication::processEvents();
        warmUp.grab();
    }
    const long kbBefore = residentKb();
    t.restart();
    DataGrid grid;
    grid.setObjectName(QStringLiteral("DBG"));
    grid.resize(1280, 800);
    grid.setDataSet(&ds);
    grid.show();
    paint(grid);
    const double firstPaint = double(t.nsecsElapsed()) / 1e6;
    report("dataset open (SQLite fetch into the row buffer)", fetch, "-");
    report("grid open and first paint", firstPaint, "<= 300 ms");
    report("both together", fetch + firstPaint, "-");
    std::printf("%-52s %9.1f bytes\n", "resident growth per row, grid open",
                double(residentKb() - kbBefore) * 1024 / rows);

    const int adi = grid.columnOfField(QStringLiteral("ADI"));
    const int fiyat = grid.columnOfField(QStringLiteral("FIYAT"));
    const int grup = grid.columnOfField(QStringLiteral("GRUP"));

    t.restart();
    grid.applyFilterRowText(adi, QStringLiteral("stok kalemi 12"));
    paint(grid);
    report("filter-row change to the repaint", double(t.nsecsElapsed()) / 1e6, "<= 200 ms");
    std::printf("%-52s %9d rows\n", "  rows left", grid.rows().dataRowCount());
    grid.clearFilter();
    paint(grid);

    t.restart();
    grid.sortBy(adi, GridSortOrder::Ascending);
    paint(grid);
    report("sort by text (Turkish collation keys)", double(t.nsecsElapsed()) / 1e6, "<= 300 ms");
    t.restart();
    grid.sortBy(fiyat, GridSortOrder::Descending);
    paint(grid);
    report("sort by number", double(t.nsecsElapsed()) / 1e6, "<= 150 ms");
    report("a page of scrolling, sorted", scrollPages(grid, 200), "<= 16 ms");
    grid.clearSorting();

    GridColumn price = grid.column(fiyat);
    price.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    price.summary(SummaryPosition::GroupFooter) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    price.summary(SummaryPosition::GroupRow) = {SummaryKind::Count, QStringLiteral("0 'kalem'")};
    grid.setColumn(fiyat, price);
    grid.setGroupFooterMode(GroupFooterMode::Always);
    grid.setGroupByBoxVisible(true);
    grid.setFooterVisible(true);
    paint(grid);

    t.restart();
    grid.groupBy(grup);
    paint(grid);
    report("group by a 10-value column, group footers, footer sum", double(t.nsecsElapsed()) / 1e6, "<= 300 ms");
    grid.setAllGroupsExpanded(true);
    report("a page of scrolling, grouped and expanded", scrollPages(grid, 200), "<= 16 ms");
    std::printf("%-52s %9.1f bytes   (target <= 16)\n", "grid's own index memory per row, grouped, every row",
                double(grid.rows().memoryBytes()) / rows);

    t.restart();
    grid.applyFilterRowText(grid.columnOfField(QStringLiteral("AKTIF")), QStringLiteral("Evet"));
    paint(grid);
    const double filterGrouped = double(t.nsecsElapsed()) / 1e6;
    report("filter change, grouped (filter, sort, groups, sums)", filterGrouped, "-");
    // What a filter leaves the footer to do: sum the rows that passed.
    t.restart();
    SummaryAccumulator sum(SummaryKind::Sum);
    const DisplayRows &shown = grid.rows();
    const int priceField = ds.fieldIndex(QStringLiteral("FIYAT"));
    for (int i = 0; i < shown.dataRowCount(); ++i)
        sum.add(ds.value(shown.orderedRow(i), priceField));
    report("footer sum over the filtered rows", double(t.nsecsElapsed()) / 1e6, "<= 50 ms");
    std::printf("%-52s %s\n", "  footer shows",
                qPrintable(grid.model()->summaryCellText(fiyat, SummaryPosition::Footer)));

    const double perRow = double(grid.rows().memoryBytes()) / rows;
    std::printf("%-52s %9.1f bytes   (target <= 16)\n", "grid's own index memory per row, grouped, filtered",
                perRow);
    malloc_trim(0);   // what was freed goes back; what stays is held
    std::printf("%-52s %9.1f bytes\n", "resident growth per row after every step above",
                double(residentKb() - kbBefore) * 1024 / rows);

    if (screenshot.isEmpty())
        return 0;
    // A view a person would look at: about a hundred rows in their groups, every group open.
    grid.applyFilterRowText(grid.columnOfField(QStringLiteral("AKTIF")), QString());
    grid.applyFilterRowText(adi, QStringLiteral("stok kalemi 999"));
    grid.sortBy(fiyat, GridSortOrder::Descending);
    grid.setAllGroupsExpanded(true);
    grid.bestFitAll();
    grid.setFilterBoxMode(FilterBoxMode::Always);
    grid.setWindowTitle(QStringLiteral("Stok Listesi"));
    grid.move(0, 0);
    grid.show();
    grid.view()->scrollToTop();
    QTimer::singleShot(1500, &app, [&] {
        QPixmap shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            shot = grid.screen()->grabWindow(0);
        else
            shot = grid.grab();
        shot.save(screenshot);
        std::printf("\nscreenshot saved to %s\n", qPrintable(screenshot));
        app.quit();
    });
    return app.exec();
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 100000;
    int serverRows = 1000000;
    QString screenshot;
    QString serverScreenshot;
    QString only;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--screenshot") && i + 1 < argc)
            screenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--server-screenshot") && i + 1 < argc)
            serverScreenshot = QString::fromLocal8Bit(argv[++i]);
        else if (arg == QLatin1String("--output-screenshots") && i + 1 < argc)
            return outputScreenshots(app, QString::fromLocal8Bit(argv[++i]));
        else if (arg == QLatin1String("--server-rows") && i + 1 < argc)
            serverRows = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (arg == QLatin1String("--only") && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else
            rows = arg.toInt();
    }
    if (!serverScreenshot.isEmpty())
        return benchServerMode(app, serverRows, serverScreenshot);
    if (only.isEmpty() || only == QLatin1String("memory")) {
        const int result = benchMemoryMode(app, rows, screenshot);
        if (!screenshot.isEmpty())
            return result;
    }
    if (only.isEmpty() || only == QLatin1String("server"))
        benchServerMode(app, serverRows, {});
    if (only.isEmpty() || only == QLatin1String("report"))
        benchReportServerMode(app, serverRows);
    if (only.isEmpty() || only == QLatin1String("output"))
        benchOutput(app);
    return 0;
}
