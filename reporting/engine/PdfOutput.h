#pragma once

#include "engine/PreparedReport.h"

#include <QString>

class QIODevice;

namespace report {

struct PdfOptions {
    QString title;    // the prepared report's title when empty
    QString creator = QStringLiteral("Corvana");
};

// Writes the prepared pages as a PDF document: each page in the size and orientation of
// its design page, texts as text in embedded fonts, with the title and creator given.
// Throws ReportError when the report has no pages or the document cannot be written;
// a file is replaced only once the whole document is written.
void writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options = {});
void writePdf(const PreparedReport &report, QIODevice &device, const PdfOptions &options = {});

} // namespace report
