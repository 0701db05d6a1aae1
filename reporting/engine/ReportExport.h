#pragma once

#include "engine/PreparedReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace report {

// The files a prepared report can be written as.
enum class ExportFormat {
    Pdf,   // a PDF document
    Png,   // one picture per page
    Jpeg,
    Bmp,
    Tiff,
    Html,  // one web page: each page a block of its own width, pictures as PNG files beside it
    Xlsx,  // a workbook: one row per row of a printed band, a column per left edge of its texts
    Csv,   // the same rows as ";"-separated Windows-1254 text
    Text   // the pages as lines of fixed-pitch Windows-1254 text
};

struct ExportFormatInfo {
    ExportFormat format;
    QString caption;  // as the export menu offers it
    QString filter;   // a file dialog's filter
    QString suffix;   // the file name's usual extension, without the dot
};

// Every format, in the order an export menu lists them.
const QList<ExportFormatInfo> &exportFormats();
const ExportFormatInfo &exportFormatInfo(ExportFormat format);

struct ExportResult {
    QStringList files;           // what was written, the main file first
    int replacedCharacters = 0;  // characters the code page lacks, written as "?"
    int cutTexts = 0;            // texts too long for a workbook's cell, cut
};

// Told after each page is written: the pages done and the number of pages.
using ExportProgress = std::function<void(int done, int total)>;

// Writes the prepared report at `path` in the format, without asking anything: a name
// ending ".xls" gets the same workbook as ".xlsx". The files appear only once all of them
// are complete, readable by their owner only; a failure throws ReportError naming the file
// and leaves nothing half-written.
ExportResult exportReport(const PreparedReport &report, ExportFormat format, const QString &path,
                          const ExportProgress &progress = {});

} // namespace report
