#pragma once

#include "engine/PreparedReport.h"

#include <QStringList>

#include <functional>

namespace report {

// Writes each page as a picture of the format ("PNG", "JPEG", "BMP", "TIFF") at 96 dots
// per inch: a report of one page at `path`, a longer one as <name>_1.<ext>, <name>_2.<ext>,
// ... beside it. Returns the files, in page order. Throws ReportError naming the file that
// cannot be written; then none of them is left.
QStringList writePageImages(const PreparedReport &report, const QString &path, const char *format,
                            const std::function<void(int done, int total)> &progress = {});

// The file of page `page` (0-based) among `pages` pictures written at `path`.
QString pageImagePath(const QString &path, int page, int pages);

} // namespace report
