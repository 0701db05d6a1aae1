#pragma once

#include "engine/ReportExport.h"

namespace report {

// The report as lines of fixed-pitch text: a line for each row of a printed band (a text of
// several lines gives several), each text at the character column of its left edge in the
// report's most used font, aligned within its box; frames, lines, shapes and pictures left
// out, no empty lines. A text that wraps on paper wraps at its box's width; one that does
// not and is longer than its box runs on and pushes what follows it to the right rather
// than being cut. Blank character columns are removed: the margin wholly,
// every other run of them down to one blank. Lines end with CR LF.
// A report of dot-matrix pages is its pages' character lines instead (dotMatrixText), with
// a form feed between pages.
QString reportText(const PreparedReport &report);

// Writes reportText as Windows-1254.
ExportResult writeText(const PreparedReport &report, const QString &path);

} // namespace report
