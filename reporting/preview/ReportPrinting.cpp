/*
 * Sends a prepared report to paper by one of two routes. printReport chooses: dot-matrix pages go
 * out through printAsText as a single raw text job, and other pages are painted by printPages on
 * the named printer or on the one accepted in the print dialog. Both routes refuse a report
 * without pages. Failures surface as ReportError, while a false result means that no printer was
 * settled on.
 */
#include "preview/ReportPrinting.h"

#include "engine/DotMatrix.h"
#include "engine/PageRenderer.h"
#include "engine/ReportError.h"
#include "formml/ModalCalistir.h"
#include "sdm/FormKancalari.h"
#include "sdm/TranPrn.h"

#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace report {

void printPages(const PreparedReport &report, QPrinter &printer, const ExportProgress &progress)
{
    const int pages = int(report.pages.size());
    if (pages == 0)
        throw ReportError(QStringLiteral("The report has no pages to print"));
    int first = 0;
    int last = pages - 1;
    // The printer counts pages from 1, the vector from 0: a range of 3 to 5 gives first 2 and last
    // 4. A missing end runs to the last page, and with 10 pages a start of 12 is clamped to index
    // 9, so that one page prints.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, last);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
    }
    printer.setFullPage(true);
    // The first sheet's layout has to be in place before the painter begins, because begin() opens
    // that page.
    printer.setPageLayout(pageLayout(report.pages[size_t(first)]));
    if (progress)
        progress(0, last - first + 1);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer %1 cannot print").arg(printer.printerName()));
    for (int page = first; page <= last; ++page) {
        // begin() already opened the first page, so newPage() is called only from the second on.
        // The layout is set ahead of it because it applies to the page being started.
        if (page > first) {
            printer.setPageLayout(pageLayout(report.pages[size_t(page)]));
            if (!printer.newPage())
                throw ReportError(QStringLiteral("The printer %1 cannot print").arg(printer.printerName()));
        }
        drawPage(painter, report, page);
        if (progress)
            progress(page - first + 1, last - first + 1);
    }
    // The job is completed here, so a failure that page calls did not show can still appear.
    if (!painter.end())
        throw ReportError(QStringLiteral("The printer %1 cannot print").arg(printer.printerName()));
}

bool printAsText(const PreparedReport &report, const QString &printerName, const ExportProgress &progress)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("The report has no pages to print"));
    QString printer = printerName;
    if (printer.isEmpty()) {
        // The choice writes the printer into `printer`. A hook that is not set ends like a
        // cancelled choice.
        const auto &choice = formKancalari().dosYazicisi;
        if (!choice || !choice(printer) || printer.isEmpty())
            return false;
    }
    if (progress)
        progress(0, 1);
    // The folder deletes itself and the job file when the function is left, on an error too.
    QTemporaryDir folder;
    QFile job(folder.filePath(QStringLiteral("Rapor.txt")));
    const QByteArray bytes = dotMatrixBytes(report);
    // QFile buffers its writes, so flush() is part of the test: a full disk may show only there.
    if (!folder.isValid() || !job.open(QIODevice::WriteOnly) || job.write(bytes) != bytes.size() || !job.flush())
        throw ReportError(QStringLiteral("The print file %1 cannot be written: %2").arg(job.fileName(), job.errorString()));
    job.close();
    TTranPrn prn;
    prn.DefaultMessage = false;
    prn.FileName = job.fileName();
    prn.PrinterName = printer;
    prn.DocumentName = report.title.isEmpty() ? QStringLiteral("Rapor") : report.title;
    if (!prn.Print()) {
        QString text = QStringLiteral("%1: %2").arg(printer, prn.LastError());
        if (!prn.LastErrorDetail().isEmpty())
            text += QLatin1Char('\n') + prn.LastErrorDetail();
        throw ReportError(text);
    }
    if (progress)
        progress(1, 1);
    return true;
}

bool printReport(const PreparedReport &report, const QString &printerName, QWidget *parent, const ExportProgress &progress)
{
    // Tested before the name, so a dot-matrix report never reaches the QPrinterInfo check below.
    if (isDotMatrix(report))
        return printAsText(report, printerName, progress);
    if (!printerName.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
        if (info.isNull())
            throw ReportError(QStringLiteral("The printer %1 is not installed").arg(printerName));
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(report.title);
        printPages(report, printer, progress);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setFromTo(1, int(report.pages.size()));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, int(report.pages.size()));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return false;
    printPages(report, printer, progress);
    return true;
}

} // namespace report
