#pragma once

#include "engine/PreparedReport.h"

#include <QString>

#include <functional>

class QIODevice;

namespace report {

struct PdfOptions {
    QString title;    // the prepared report's title when empty
    QString creator = QStringLiteral("Corvana");
};

// Told after each page: the pages written and their number.
using PdfProgress = std::function<void(int done, int total)>;

// Writes the prepared pages as a PDF document: each page in the size and orientation of
// its design page, texts as text in embedded fonts, with the title and creator given.
// Throws ReportError when the report has no pages or the document cannot be written;
// a file is replaced only once the whole document is written, readable by its owner only.
void writePdf(const PreparedReport &report, const QString &path, const PdfOptions &options = {},
              const PdfProgress &progress = {});
void writePdf(const PreparedReport &report, QIODevice &device, const PdfOptions &options = {},
              const PdfProgress &progress = {});

} // namespace report
