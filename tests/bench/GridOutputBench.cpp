// Printing and exporting a grid's view: 10,000 rows printed to PDF, 100,000 rows exported
// to .xlsx (and, for comparison, to SpreadsheetML and HTML), grouped by a 10-value column
// with group footers and a footer sum. With --output-screenshots DIR it leaves the grid's
// header menu, the page set-up dialog and the print preview on screen, one after the
// other, and saves each as a PNG in DIR.

#include "BenchSupport.h"
#include "GridBench.h"

#include "dataset/TDDSet.h"
#include "grid/DataGrid.h"
#include "grid/GridHeader.h"
#include "grid/GridOutput.h"
#include "grid/GridPageSetupDialog.h"
#include "grid/GridPrinter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// A grid over STOK grouped by GRUP, FIYAT summed in the group footers and the footer.
void arrange(DataGrid &grid)
{
    // price is a local copy of the column, so the summaries reach the grid only through setColumn
    // below.
    GridColumn price = grid.column(grid.columnOfField(QStringLiteral("FIYAT")));
    price.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    price.summary(SummaryPosition::GroupFooter) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    grid.setColumn(grid.columnOfField(QStringLiteral("FIYAT")), price);
    grid.setFooterVisible(true);
    grid.setGroupFooterMode(GroupFooterMode::Always);
    grid.groupBy(grid.columnOfField(QStringLiteral("GRUP")));
}

// Callers declare db before ds, so the dataset handed this connection's address is destroyed
// first. The table and the order are set before Open.
void openStock(TDDSet &ds, TCorvanaDB &db)
{
    ds.setConnection(&db);
    ds.eTableName = QStringLiteral("STOK");
    ds.eOrder = QStringLiteral("STOKID");
    ds.Open();
}

// The screen as the X server shows it (offscreen: the widget alone).
void saveShot(QWidget &widget, const QString &path)
{
    // Lets pending layout and paint events run first, so the picture shows the widget's current
    // state.
    QApplication::processEvents();
    // Window 0 is the whole screen, so popups and other windows are in the picture. grab() renders
    // this widget only, so off xcb the grid picture comes without the menu, which is a window of
    // its own.
    const QPixmap shot = QGuiApplication::platformName() == QLatin1String("xcb") ? widget.screen()->grabWindow(0)
                                                                                 : widget.grab();
    shot.save(path);
    std::printf("screenshot saved to %s\n", qPrintable(path));
}

} // namespace

// Takes three pictures in turn. Each is driven by a single-shot timer armed before the window it
// captures is opened, because a modal exec() blocks this function until the timer's handler has
// saved the picture and closed the window. That is why there is no app.exec() here, and why the
// handlers can capture locals by reference.
int outputScreenshots(QApplication &app, const QString &folder)
{
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("outputshots"));
    createStockTable(db, dir.filePath(QStringLiteral("shots.sqlite")), 200, true);
    TDDSet ds;
    openStock(ds, db);
    DataGrid grid;
    grid.setObjectName(QStringLiteral("DBG"));
    grid.setWindowTitle(QStringLiteral("Stok Listesi"));
    grid.resize(1100, 600);
    grid.move(0, 0);
    grid.setDataSet(&ds);
    for (const char *hidden : {"ACIKLAMA", "ORAN", "TARIH"})
        grid.setColumnVisible(grid.columnOfField(QString::fromLatin1(hidden)), false);
    // The two bands must exist before columns are put in them: the loops below name them by
    // position in this list, 0 for Kimlik and 1 for Fiyat ve Miktar.
    grid.setBands({{QStringLiteral("Kimlik")}, {QStringLiteral("Fiyat ve Miktar")}});
    for (const char *field : {"STOKID", "KODU", "ADI"})
        grid.setColumnBand(grid.columnOfField(QString::fromLatin1(field)), 0);
    for (const char *field : {"FIYAT", "ADET"})
        grid.setColumnBand(grid.columnOfField(QString::fromLatin1(field)), 1);
    arrange(grid);
    grid.setAllGroupsExpanded(true);
    grid.bestFitAll();
    GridPageSettings settings = GridPageSettings::listDefaults(true);
    settings.title = QStringLiteral("Stok Listesi");
    // The page set-up dialog and the preview both read these settings back through pageSettings(),
    // so they are set before either is opened.
    grid.setPageSettings(settings);
    grid.show();
    // Saving a pixmap does not create folders, so the whole path is made before the first shot.
    QDir().mkpath(folder);

    // The header menu with its printing and export commands, the send submenu open.
    QTimer::singleShot(800, &app, [&] {
        // Null when no popup is open or the popup is not a QMenu; the submenu step is then
        // skipped, but the picture is still taken.
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && !menu->actions().isEmpty()) {
            // The send command is found by position: it has to stay the last action of the header
            // menu and carry a submenu, since send->menu() is used without a check.
            QAction *send = menu->actions().last();
            menu->setActiveAction(send);
            // Puts the submenu at the menu's right edge, level with its command: a top right
            // corner at (400, 50) and an action 120 down give (400, 170).
            send->menu()->popup(menu->geometry().topRight() + QPoint(0, menu->actionGeometry(send).top()));
        }
        // A second delay, so the event loop can draw the submenu before the shot.
        QTimer::singleShot(500, &app, [&] {
            saveShot(grid, folder + QStringLiteral("/grid-menu.png"));
            // Closes the submenu and the menu under it, one per turn, until no popup is left to
            // hold the input.
            while (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
    });
    // Emitted by hand in place of a right click. The timer above is armed first, so it still fires
    // if the handler runs the menu in an event loop of its own.
    emit grid.header()->customContextMenuRequested(QPoint(200, 10));

    GridPageSetupDialog setup(grid.pageSettings(), &grid);
    setup.move(100, 50);
    // The dialog is the timer's context object, so the handler cannot run once the dialog is
    // destroyed. accept() is what makes exec() below return.
    QTimer::singleShot(800, &setup, [&] {
        saveShot(setup, folder + QStringLiteral("/page-setup.png"));
        setup.accept();
    });
    setup.exec();

    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, &grid);
    preview.resize(1100, 800);
    preview.move(0, 0);
    // The preview emits this signal whenever it needs its pages drawn, possibly more than once, so
    // each call builds a fresh GridPrinter from the grid's settings.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter *target) {
        QString error;
        GridPrinter(grid, grid.pageSettings()).print(target, &error);
    });
    QTimer::singleShot(1500, &preview, [&] {
        saveShot(preview, folder + QStringLiteral("/preview.png"));
        preview.accept();
    });
    preview.exec();
    return 0;
}

// Each size has its own job: the 10,000-row pass only writes the PDF and the 100,000-row pass only
// exports. Database, dataset and grid are built anew for each.
void benchOutput(QApplication &)
{
    QTemporaryDir dir;
    for (const int rows : {10000, 100000}) {
        // The row count is part of the connection name and of the file name, so the two passes
        // share neither.
        TCorvanaDB db(QStringLiteral("outputbench%1").arg(rows));
        createStockTable(db, dir.filePath(QStringLiteral("output%1.sqlite").arg(rows)), rows, true);
        TDDSet ds;
        openStock(ds, db);
        DataGrid grid;
        grid.setObjectName(QStringLiteral("DBG"));
        grid.setDataSet(&ds);
        arrange(grid);
        std::printf("\nprinting and exports: %d rows of 10 columns, grouped by a 10-value column\n\n", rows);
        QElapsedTimer t;
        QString error;
        if (rows == 10000) {
            GridPageSettings settings = GridPageSettings::listDefaults(true);
            settings.title = QStringLiteral("Stok Listesi");
            GridPrinter printer(grid, settings);
            t.start();
            const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
            if (!printer.writePdf(pdf, &error)) {
                std::printf("PDF failed: %s\n", qPrintable(error));
                continue;
            }
            // Taken before any printing to the console, and used again for the rate: 250 pages in
            // 2000 ms give 125 pages/s. The size is in units of 1,000,000 bytes.
            const double ms = double(t.nsecsElapsed()) / 1e6;
            report("print to PDF", ms, "-");
            std::printf("%-52s %9d pages, %.0f pages/s, %.1f MB\n", "  pages", printer.pageCount(),
                        printer.pageCount() / (ms / 1000), double(QFileInfo(pdf).size()) / 1e6);
            continue;
        }
        // Times the walk over the grid without writing a file, first with values, then with
        // displayed texts, to show how much of the exports below it accounts for. Each pass fills
        // a new table.
        for (const bool texts : {false, true}) {
            ExportTable table;
            t.start();
            GridOutput(grid).toExportTable(&table, texts, &error);
            report(texts ? "  of which the walk into a table (displayed texts)" : "  of which the walk into a table (values)",
                   double(t.nsecsElapsed()) / 1e6, "-");
        }
        const struct {
            const char *name;
            TableFileFormat format;
            const char *target;
        } kinds[] = {{"export to .xlsx (values)", TableFileFormat::Xlsx, "<= 5000 ms"},
                     {"export to .xls (SpreadsheetML)", TableFileFormat::SpreadsheetMl, "-"},
                     {"export to HTML", TableFileFormat::Html, "-"}};
        for (const auto &kind : kinds) {
            const QString file = dir.filePath(QStringLiteral("liste") + tableFileExtension(kind.format));
            t.start();
            // false exports values; the run after this loop passes true for displayed texts. A
            // format that fails is reported and the others still run.
            if (!grid.exportToFile(kind.format, file, false, &error)) {
                std::printf("%s failed: %s\n", kind.name, qPrintable(error));
                continue;
            }
            report(kind.name, double(t.nsecsElapsed()) / 1e6, kind.target);
        }
        t.start();
        // Has its own file name, so it does not write over the values workbook from the loop.
        grid.exportToFile(TableFileFormat::Xlsx, dir.filePath(QStringLiteral("texts.xlsx")), true, &error);
        report("export to .xlsx (displayed texts)", double(t.nsecsElapsed()) / 1e6, "<= 5000 ms");
    }
}
