// Prepares a list report over a 10,000-row table (two group levels, eight columns, group
// and report sums, "Sayfa : [Page#]/[TotalPages#]" in the page footer), writes it as a PDF
// and checks the page count with pdfinfo, then writes it as a workbook, CSV and text,
// printing the time and memory each step takes. Then the reporting tool's laser layout made
// from a grid of the same columns and groups: made and prepared, and written as a PDF.
// Run it by hand, from a release build:
//   QT_QPA_PLATFORM=offscreen ./corvana_report_bench [rows] [pdf path]

#include "ListDesign.h"

#include "engine/PdfOutput.h"
#include "engine/ReportExport.h"
#include "engine/Preparation.h"

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "grid/GridPageSettings.h"
#include "tool/GridReportLayout.h"
#include "tool/ReportToolDM.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Reads one figure of this process from the kernel's status text. For "VmRSS:     5120 kB" the key
// is cut off, the blanks are trimmed and the first word gives 5120. The key needs its colon, and a
// missing file or line gives 0.
long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return 0;
}

// Forgets the peak so far: the next peak is that of the steps that follow.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Both figures are differences from residentBefore. The peak is the highest since the last
// resetPeak(), so it covers more than one step when no reset lies between them; the resident
// figure can be negative when memory was given back.
void step(const char *name, qint64 ms, long residentBefore)
{
    std::printf("%-34s %8lld ms   peak %+8ld KB   resident %+8ld KB\n", name, static_cast<long long>(ms),
                statusKb("VmHWM:") - residentBefore, statusKb("VmRSS:") - residentBefore);
}

} // namespace

// The exit code is 0 only when both reports could be prepared and pdfinfo counts as many pages in
// the first PDF as were prepared.
int main(int argc, char **argv)
{
    // Has to come before the application object, which loads the platform plugin when it is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    // Removes the directory with all its files at the end, so only a PDF written to a path from
    // the command line is kept. Declared before the database, it outlives the connection to the
    // file inside it.
    QTemporaryDir dir;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));

    TCorvanaDB db(QStringLiteral("bench"));
    db.CreateIfMissing = true;
    db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("bench.sqlite")));
    db.Open();
    db.Execute(QStringLiteral("CREATE TABLE SATIS (ID INT PRIMARY KEY, BOLGE VARCHAR(20), SEHIR VARCHAR(20), KODU VARCHAR(20), "
                              "ADI VARCHAR(50), TARIH DATETIME, ADET INT, FIYAT FLOAT, TUTAR FLOAT, ORAN FLOAT)"));
    // The remainders spread the rows evenly over 5 regions with 4 towns each, so 10,000 rows give
    // 20 inner groups of 500. Row 7 gets 'Bölge 2', 'Şehir 2-3', a count of 7, a price of 5.25 and
    // a total of 36.75.
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                              "INSERT INTO SATIS SELECT i, 'Bölge ' || (i % 5), 'Şehir ' || (i % 5) || '-' || (i % 4), 'K' || i, "
                              "'Müşteri kaydı ' || i, '2024-01-' || printf('%02d', 1 + i % 28) || ' 10:00:00.000', i % 9, "
                              "i * 0.75, (i % 9) * i * 0.75, (i % 100) / 3.0 FROM n")
                   .arg(rows));

    DataSet sales;
    sales.setConnection(&db);
    // Sorted by the two group fields in the order the designs nest them, so that the rows of a
    // group lie together; ID fixes the order inside a group.
    sales.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY BOLGE, SEHIR, ID"));
    sales.Open();

    const report::DisplayFormat amount{report::FormatKind::Numeric, QStringLiteral("#,##0.00"), QString(), QString()};
    const report::DisplayFormat date{report::FormatKind::DateTime, QStringLiteral("dd.mm.yyyy"), QString(), QString()};
    report::Report list;
    list.bindDataSet(QStringLiteral("MasterDataSet"), &sales);
    buildListDesign(list, {QStringLiteral("MasterDataSet"),
                           QStringLiteral("Satış Listesi"),
                           {QStringLiteral("BOLGE"), QStringLiteral("SEHIR")},
                           {column(QStringLiteral("ID"), QStringLiteral("No"), 60, false, report::HAlign::Right),
                            column(QStringLiteral("KODU"), QStringLiteral("Kodu"), 80),
                            column(QStringLiteral("ADI"), QStringLiteral("Adı"), 220),
                            column(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90, false, report::HAlign::Left, date),
                            column(QStringLiteral("ADET"), QStringLiteral("Adet"), 60, true, report::HAlign::Right),
                            column(QStringLiteral("FIYAT"), QStringLiteral("Fiyat"), 110, false, report::HAlign::Right, amount),
                            column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 130, true, report::HAlign::Right, amount),
                            column(QStringLiteral("ORAN"), QStringLiteral("Oran"), 80, false, report::HAlign::Right, amount)}});
    std::printf("%d rows, 8 columns, 2 group levels\n", rows);

    QElapsedTimer t;
    resetPeak();
    // Taken after the reset and before the work starts; it is the baseline for both the
    // preparation and the PDF below.
    long kb = statusKb("VmRSS:");
    t.start();
    // Constructed after the clock starts, so its set-up counts as preparation.
    report::ReportPreparation preparation(list);
    if (preparation.run() != report::PreparationOutcome::Finished) {
        std::printf("preparation failed: %s\n", qPrintable(preparation.errorText()));
        return 1;
    }
    const auto prepared = preparation.result();
    size_t items = 0;
    for (const report::PreparedPage &p : prepared->pages)
        items += p.items.size();
    step("prepared", t.elapsed(), kb);
    std::printf("%-34s %zu pages, %zu items\n", "", prepared->pages.size(), items);

    // Only the clock starts again here. The peak printed for the PDF is therefore the higher of
    // preparing and writing, measured from the same baseline.
    t.restart();
    report::writePdf(*prepared, pdf);
    step("PDF written", t.elapsed(), kb);
    std::printf("%-34s %lld bytes\n", "", static_cast<long long>(QFile(pdf).size()));

    // Each format is written from the pages already prepared and has its own peak and baseline, so
    // the three can be compared with one another.
    for (const auto &[format, name] : {std::pair{report::ExportFormat::Xlsx, "workbook written"},
                                       std::pair{report::ExportFormat::Csv, "CSV written"},
                                       std::pair{report::ExportFormat::Text, "text written"}}) {
        const QString path = dir.filePath(QStringLiteral("bench.") + report::exportFormatInfo(format).suffix);
        resetPeak();
        kb = statusKb("VmRSS:");
        t.restart();
        report::exportReport(*prepared, format, path);
        step(name, t.elapsed(), kb);
        std::printf("%-34s %lld bytes\n", "", static_cast<long long>(QFile(path).size()));
    }

    // The reporting tool's layout of a grid showing the same rows.
    GridViewDescription grid;
    // Builds one grid column. The captions hold Turkish letters as UTF-8 bytes, hence fromUtf8.
    // With summed set, the same Sum goes into both the group footer and the grid footer.
    const auto gridColumn = [](const char *field, const char *caption, int width, report::HAlign align,
                               std::optional<GridEditorKind> editor, const char *format, bool summed) {
        GridViewColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.caption = QString::fromUtf8(caption);
        c.width = width;
        c.bound = true;
        c.alignment = c.fieldAlignment = align;
        c.editor = editor;
        c.displayFormat = QString::fromUtf8(format);
        if (summed)
            c.footer = c.groupFooter = {SummaryKind::Sum, QString()};
        return c;
    };
    const auto right = report::HAlign::Right;
    const auto left = report::HAlign::Left;
    grid.columns = {gridColumn("BOLGE", "Bölge", 80, left, {}, "", false),
                    gridColumn("SEHIR", "Şehir", 80, left, {}, "", false),
                    gridColumn("ID", "No", 60, right, {}, "", false),
                    gridColumn("KODU", "Kodu", 80, left, {}, "", false),
                    gridColumn("ADI", "Adı", 220, left, {}, "", false),
                    gridColumn("TARIH", "Tarih", 90, left, GridEditorKind::Date, "dd.mm.yyyy", false),
                    gridColumn("ADET", "Adet", 60, right, {}, "", true),
                    gridColumn("FIYAT", "Fiyat", 110, right, GridEditorKind::Currency, ",0.00", false),
                    gridColumn("TUTAR", "Tutar", 130, right, GridEditorKind::Currency, ",0.00", true),
                    gridColumn("ORAN", "Oran", 80, right, GridEditorKind::Currency, ",0.00", false)};
    // The grouped columns are hidden as columns of their own. The numbers in groupedColumns are
    // positions in grid.columns, so a column put in front of these two means changing both lines.
    grid.columns[0].visible = grid.columns[1].visible = false;
    grid.groupedColumns = {0, 1};
    GridPageSettings settings = TfReportToolDM::gridLinkDefaults();
    report::Report generated;
    generated.bindDataSet(QStringLiteral("MasterDataSet"), &sales);
    generated.valueRequest = &TfReportToolDM::frxGetValue;
    resetPeak();
    // The first report and its prepared pages are still in memory and so belong to this baseline;
    // the figures show what the generated layout adds.
    kb = statusKb("VmRSS:");
    t.restart();
    GridReportLayout layout(generated, kLaserLayout, grid, settings);
    layout.reportCaption = QStringLiteral("Satış Listesi");
    layout.build();
    // Works on the report that build() has just laid out, so it has to come after it. The time
    // printed covers layout and preparation together.
    report::ReportPreparation generatedRun(generated);
    if (generatedRun.run() != report::PreparationOutcome::Finished) {
        std::printf("the generated layout failed: %s\n", qPrintable(generatedRun.errorText()));
        return 1;
    }
    step("generated layout made and prepared", t.elapsed(), kb);
    std::printf("%-34s %zu pages\n", "", generatedRun.result()->pages.size());
    // As with the first PDF, the clock restarts but the peak and the baseline carry on from the
    // step before.
    t.restart();
    report::writePdf(*generatedRun.result(), dir.filePath(QStringLiteral("generated.pdf")));
    step("generated layout's PDF written", t.elapsed(), kb);

    // Counts the pages with a separate program, so the check doesn't rest on the writer's own
    // figures. Only the first PDF is checked.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    // Takes what lies between "Pages:" and the end of that line, so "Pages:          250" gives
    // "250". If pdfinfo can't be run the text is empty and counts as 0, which differs from any
    // report that has pages.
    const QString pages = QString::fromUtf8(info.readAllStandardOutput()).section(QStringLiteral("Pages:"), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    std::printf("pdfinfo: %s pages (%s)\n", qPrintable(pages), pages.toInt() == int(prepared->pages.size()) ? "as prepared" : "DIFFERENT");
    return pages.toInt() == int(prepared->pages.size()) ? 0 : 1;
}
