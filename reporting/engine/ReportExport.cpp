/*
 * Lists the formats a prepared report can be written as and hands each export to the writer of its
 * format. One static table holds the caption, file filter and suffix of every format. An export
 * first checks that there are pages, then picks the writer by the format alone, never by the
 * path's suffix. The writers' results come back as one ExportResult, whether they return only file
 * names or the whole result.
 */
#include "engine/ReportExport.h"

#include "engine/HtmlExport.h"
#include "engine/ImageExport.h"
#include "engine/PdfOutput.h"
#include "engine/ReportError.h"
#include "engine/SheetExport.h"
#include "engine/TextExport.h"

namespace report {

const QList<ExportFormatInfo> &exportFormats()
{
    static const QList<ExportFormatInfo> formats = {
        {ExportFormat::Pdf, QStringLiteral("PDF"), QStringLiteral("PDF Dosyası (*.pdf)"), QStringLiteral("pdf")},
        {ExportFormat::Xlsx, QStringLiteral("Excel"), QStringLiteral("Excel Çalışma Kitabı (*.xlsx *.xls)"), QStringLiteral("xlsx")},
        {ExportFormat::Html, QStringLiteral("Web Sayfası"), QStringLiteral("Web Sayfası (*.html *.htm)"), QStringLiteral("html")},
        {ExportFormat::Csv, QStringLiteral("CSV"), QStringLiteral("CSV Dosyası (*.csv)"), QStringLiteral("csv")},
        {ExportFormat::Text, QStringLiteral("Metin"), QStringLiteral("Metin Dosyası (*.txt)"), QStringLiteral("txt")},
        {ExportFormat::Png, QStringLiteral("PNG Resmi"), QStringLiteral("PNG Resmi (*.png)"), QStringLiteral("png")},
        {ExportFormat::Jpeg, QStringLiteral("JPEG Resmi"), QStringLiteral("JPEG Resmi (*.jpg *.jpeg)"), QStringLiteral("jpg")},
        {ExportFormat::Bmp, QStringLiteral("BMP Resmi"), QStringLiteral("BMP Resmi (*.bmp)"), QStringLiteral("bmp")},
        {ExportFormat::Tiff, QStringLiteral("TIFF Resmi"), QStringLiteral("TIFF Resmi (*.tif *.tiff)"), QStringLiteral("tif")},
    };
    return formats;
}

// The reference points into the static table, so it stays valid for callers to keep. A value the
// table lacks gets the first entry, PDF.
const ExportFormatInfo &exportFormatInfo(ExportFormat format)
{
    for (const ExportFormatInfo &info : exportFormats())
        if (info.format == format)
            return info;
    return exportFormats().front();
}

ExportResult exportReport(const PreparedReport &report, ExportFormat format, const QString &path,
                          const ExportProgress &progress)
{
    // Checked before a writer is called, so an empty report creates no file.
    if (report.pages.empty())
        throw ReportError(QStringLiteral("The report has no pages to write"));
    switch (format) {
    case ExportFormat::Pdf:
        writePdf(report, path, {}, progress);
        return {{path}};
    case ExportFormat::Png: return {writePageImages(report, path, "PNG", progress)};
    case ExportFormat::Jpeg: return {writePageImages(report, path, "JPEG", progress)};
    case ExportFormat::Bmp: return {writePageImages(report, path, "BMP", progress)};
    case ExportFormat::Tiff: return {writePageImages(report, path, "TIFF", progress)};
    case ExportFormat::Html: return {writeHtml(report, path, progress)};
    case ExportFormat::Xlsx: return writeWorkbook(report, path, progress);
    // CSV and text are written without the progress callback, so a caller must not wait for it to
    // learn that they are done.
    case ExportFormat::Csv: return writeCsv(report, path);
    case ExportFormat::Text: return writeText(report, path);
    }
    return {};
}

} // namespace report
