/*
 * Draws the pages through drawPage onto a QPdfWriter, one PDF page for each prepared page. The
 * overload taking a path wraps the one taking a device in a QSaveFile, so an exception on the way
 * leaves an existing file as it was.
 */
#include "engine/PdfOutput.h"

#include "engine/PageRenderer.h"
#include "engine/ReportError.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {

void writePdf(const PreparedReport &report, QIODevice &device, const PdfOptions &options, const PdfProgress &progress)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("The report has no pages to write"));
    QPdfWriter writer(&device);
    writer.setTitle(options.title.isEmpty() ? report.title : options.title);
    writer.setCreator(options.creator);
    // The first page exists as soon as the painter begins, so its layout must be set before that.
    // For later pages the layout is set before newPage(), which applies it.
    writer.setPageLayout(pageLayout(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("The PDF document cannot be started"));
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayout(report.pages[i]));
            writer.newPage();
        }
        drawPage(painter, report, int(i));
        if (progress)
            progress(int(i) + 1, int(report.pages.size()));
    }
    // Ending the painter completes the document, which must happen before the caller commits the
    // file.
    painter.end();
}

void writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options, const PdfProgress &progress)
{
    QSaveFile file(path);
    // Written for its owner only, as every export of guest data is.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    writePdf(report, file, options, progress);
    if (!file.commit())
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
}

} // namespace report
