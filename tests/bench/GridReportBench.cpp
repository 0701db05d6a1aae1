// A reporting-tool report bound to server mode through its statement (the business-date
// word replaced, the report's key field) over a generated SQLite table of `rows` rows: the
// first page, a jump to the last page, a footer sum and the group rows of one column. Two
// statements: the table's rows as they are, and the rows up to the business date (a
// condition every count, sum and group has to read every row for).

#include "BenchSupport.h"

#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"
#include "tool/GridRoutines.h"
#include "tool/ReportDesigner.h"
#include "tool/SqlHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdio>

// GridBench.h's helpers, declared here: its step printer's name is the report engine's
// namespace, which the reporting tool's headers bring in.
void paint(DataGrid &grid);
double untilShown(DataGrid &grid, QElapsedTimer &t);
void benchReportServerMode(QApplication &app, int rows);

namespace {

void step(const char *name, double ms, const char *target)
{
    std::printf("%-52s %9.1f ms   (target %s)\n", name, ms, target);
}

void benchStatement(TCorvanaDB &db, const QString &sql)
{
    TCvnReportDesigner designer;
    designer.setCnn(&db);
    designer.SetReportSql(sql);
    designer.setKeyFields(QStringLiteral("STOKID"));
    ServerModeSource source;
    source.setConnection(*designer.Cnn());
    source.setSql(ApplyFilterToSql(designer.GetSql(), nullptr));
    source.setKeyFieldNames(designer.KeyFields());
    QWidget window;
    window.resize(1280, 800);
    auto *layout = new QVBoxLayout(&window);
    DataGrid *grid = CreateServerModeView(&window, source);
    layout->addWidget(grid);
    window.show();
    paint(*grid);

    QElapsedTimer t;
    t.start();
    source.open();
    step("report: open, first page shown", untilShown(*grid, t), "<= 150 ms");
    QScrollBar *bar = grid->view()->verticalScrollBar();
    source.waitForIdle();
    t.restart();
    bar->setValue(bar->maximum());
    step("report: jump to the last page", untilShown(*grid, t), "<= 150 ms");
    source.waitForIdle();

    const int fiyat = grid->columnOfField(QStringLiteral("FIYAT"));
    GridColumn price = grid->column(fiyat);
    price.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    price.summary(SummaryPosition::GroupRow) = {SummaryKind::Sum, QStringLiteral(",0.00")};
    grid->setColumn(fiyat, price);
    source.waitForIdle();
    t.restart();
    grid->setFooterVisible(true);
    source.waitForIdle();
    paint(*grid);
    step("report: footer SUM", double(t.nsecsElapsed()) / 1e6, "<= 300 ms");
    std::printf("%-52s %s\n", "  footer shows", qPrintable(grid->model()->summaryCellText(fiyat, SummaryPosition::Footer)));

    t.restart();
    grid->groupBy(grid->columnOfField(QStringLiteral("GRUP")));
    source.waitForIdle();
    paint(*grid);
    step("report: group rows of one column, with sums", double(t.nsecsElapsed()) / 1e6, "<= 1000 ms");
    std::printf("%-52s %9d groups\n", "", grid->shownRows().groupCount());
}

} // namespace

void benchReportServerMode(QApplication &, int rows)
{
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("reportbench"));
    QElapsedTimer t;
    t.start();
    createStockTable(db, dir.filePath(QStringLiteral("report.sqlite")), rows, true);
    db.Execute(QStringLiteral("CREATE TABLE PTARIH (TARIH DATETIME)"));
    db.Execute(QStringLiteral("INSERT INTO PTARIH VALUES ('2024-12-31 00:00:00.000')"));
    std::printf("\nreport in server mode: %d rows (table made in %.1f s)\n", rows, double(t.elapsed()) / 1000);

    std::printf("\nSELECT STOKID, KODU, ADI, FIYAT, ADET, GRUP FROM STOK\n");
    benchStatement(db, QStringLiteral("SELECT STOKID, KODU, ADI, FIYAT, ADET, GRUP\r\nFROM STOK"));
    std::printf("\nthe same WHERE TARIH<=BUGUN\n");
    benchStatement(db, QStringLiteral("SELECT STOKID, KODU, ADI, FIYAT, ADET, GRUP\r\nFROM STOK\r\nWHERE TARIH<=BUGUN"));
}
