#include "engine/PdfOutput.h"

#include "engine/PageRenderer.h"
#include "engine/ReportError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace report {
namespace {

// The page's sheet as the paper it is cut from (named when it is a known size) and the
// way it is turned.
QPageLayout layoutOf(const PreparedPage &page)
{
    const bool landscape = page.orientation == Orientation::Landscape;
    const QSizeF portrait = landscape ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

void writePdf(const PreparedReport &report, QIODevice &device, const PdfOptions &options)
{
    if (report.pages.empty())
        throw ReportError(QStringLiteral("The report has no pages to write"));
    QPdfWriter writer(&device);
    writer.setTitle(options.title.isEmpty() ? report.title : options.title);
    writer.setCreator(options.creator);
    writer.setPageLayout(layoutOf(report.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("The PDF document cannot be started"));
    for (size_t i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(report.pages[i]));
            writer.newPage();
        }
        drawPage(painter, report, int(i));
    }
    painter.end();
}

void writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
    writePdf(report, file, options);
    if (!file.commit())
        throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString()));
}

} // namespace report
