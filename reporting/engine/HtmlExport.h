#pragma once

#include "engine/PreparedReport.h"

#include <QStringList>

#include <functional>

namespace report {

// Writes the report as one web page at `path`: each page a block of its own fixed size in
// which every item stands where it stands on paper (texts with their fonts and alignment,
// fills and frame lines, lines and shapes as SVG), the pictures as PNG files
// <name>_<n>.png beside the page. The markup is well-formed XML. Returns the files, the
// page first. Throws ReportError naming the file that cannot be written; then none is left.
QStringList writeHtml(const PreparedReport &report, const QString &path,
                      const std::function<void(int done, int total)> &progress = {});

} // namespace report
