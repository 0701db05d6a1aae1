// Opens a 100,000-row table in a TDDSet and scrolls it page by page through a grid view,
// printing the time and memory each step takes. Run it by hand:
//   QT_QPA_PLATFORM=offscreen ./corvana_dataset_bench [rows]

#include "BenchSupport.h"
#include "dataset/DataSetTableModel.h"
#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlQuery>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The memory figure is read here, at print time, so it is the change since the caller took
// kbBefore; it is signed because memory can also have been given back.
void report(const char *step, qint64 ms, long kbBefore)
{
    std::printf("%-42s %8lld ms   %+8ld KB resident\n", step, static_cast<long long>(ms), residentKb() - kbBefore);
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform plugin while it is constructed, so the default has to be in
    // the environment before that; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    // Declared before db, so it is destroyed after it: the folder and the database file in it go
    // only once the connection object is gone.
    QTemporaryDir dir;
    TCorvanaDB db(QStringLiteral("bench"));
    createStockTable(db, dir.filePath(QStringLiteral("bench.sqlite")), rows, false);
    std::printf("%d rows of 10 columns\n", rows);

    QElapsedTimer t;
    long kb = residentKb();
    t.start();
    TDDSet ds;
    ds.setConnection(&db);
    ds.eTableName = QStringLiteral("STOK");
    ds.eOrder = QStringLiteral("STOKID");
    ds.Open();
    report("open (fetch into the row buffer)", t.elapsed(), kb);

    kb = residentKb();
    {
        // For comparison: the same rows held as one QVariant per cell.
        t.start();
        QSqlQuery q = db.Execute(QStringLiteral("SELECT * FROM STOK ORDER BY STOKID"));
        QList<QVariantList> cells;
        while (q.next()) {
            QVariantList row;
            row.reserve(10);
            for (int c = 0; c < 10; ++c)
                row.append(q.value(c));
            cells.append(row);
        }
        // Reported inside the block, while cells still holds every value; after the brace the copy
        // is released, and the grid's baseline below is taken without it.
        report("reference: one QVariant per cell", t.elapsed(), kb);
    }


    kb = residentKb();
    t.restart();
    DataSetTableModel model(&ds);
    QTableView view;
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    QApplication::processEvents();
    view.viewport()->repaint();
    report("grid shown, first page painted", t.elapsed(), kb);

    kb = residentKb();
    t.restart();
    QScrollBar *bar = view.verticalScrollBar();
    // At least 1, since a page step of 0 would keep the loop below from advancing.
    const int page = qMax(1, bar->pageStep());
    int pages = 0;
    // Stops at the last multiple of page within the range: with a maximum of 95 and a page of 30
    // it visits 0, 30, 60 and 90, which is 4 pages.
    for (int v = 0; v <= bar->maximum(); v += page, ++pages) {
        bar->setValue(v);
        view.viewport()->repaint();
    }
    const qint64 scrolled = t.elapsed();
    report("scrolled through every page", scrolled, kb);
    std::printf("%-42s %8.3f ms per page (%d pages)\n", "", double(scrolled) / qMax(1, pages), pages);

    t.restart();
    qint64 chars = 0;
    // Both qMax calls guard a zero: the inner one the division, the outer one the step of the loop
    // below. A 750 pixel viewport with 30 pixel rows gives 25.
    const int visibleRows = qMax(1, view.viewport()->height() / qMax(1, view.verticalHeader()->defaultSectionSize()));
    for (int first = 0; first < rows; first += visibleRows)
        for (int r = first; r < qMin(rows, first + visibleRows); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                chars += model.index(r, c).data().toString().size();
    report("every cell's text read once, no painting", t.elapsed(), kb);

    t.restart();
    ds.Last();
    ds.First();
    ds.Locate(QStringLiteral("KODU"), QStringLiteral("K%1").arg(rows), false);
    report("Last, First and a Locate of the last row", t.elapsed(), kb);

    t.restart();
    // Edit works on the current row, so the row changed here depends on the moves and the Locate
    // before it.
    ds.Edit();
    ds.FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Değişti"));
    ds.Post();
    report("edit and post of one row", t.elapsed(), kb);
    return 0;
}
