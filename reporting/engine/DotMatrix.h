#pragma once

#include "engine/PreparedReport.h"
#include "engine/ReportTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace report {

class ReportPage;

// Dot-matrix pages: the room between a page's margins is a grid of fixed-pitch characters
// (cells) in lines. Bands are whole lines high; objects stand on whole cells; texts are
// laid out character by character, so that the page drawn on screen or in a PDF and the
// page sent to the printer as text are the same.

// The grid of a dot-matrix page: as many whole characters and lines as fit between its
// margins, from the margins' top left corner. Throws ReportError naming the page when its
// characters or lines per inch are not above 0, or when not one whole character and line
// (or more than 100000 of either) fits.
CharacterGrid characterGrid(const ReportPage &page);

// A length in report units as whole cells across or whole lines down (the nearest).
int cellsAcross(const CharacterGrid &grid, double units);
int linesDown(const CharacterGrid &grid, double units);

// The fixed-pitch font whose characters are one cell wide; the design font's style and
// colour stay.
FontDef characterFont(const CharacterGrid &grid, const FontDef &design);

// A text laid out in a box `columns` characters wide: broken into lines at the width when
// it wraps (at blanks where a word fits, inside a longer word), cut at the width when it
// does not; blanks at the lines' ends dropped. Nothing for a box without a column.
QStringList characterLines(const QString &text, int columns, bool wordWrap);
// Lines placed in a box of `columns` by `rows`: each aligned across with leading blanks,
// moved down with empty lines when aligned to the centre or the bottom, cut at the box's
// last line.
QStringList placedLines(const QStringList &lines, int columns, int rows, HAlign across, VAlign down);
// Lays a text out in a grid text item's box (its cells and wrapping): at most as many lines
// as the box has.
void layOnGrid(PageItem &item, const QString &text, const CharacterGrid &grid);
// A grid text item's lines as they stand in its box, from its top line.
QStringList gridRows(const PageItem &item, const CharacterGrid &grid);

// Whether the report has pages and every one is a dot-matrix page.
bool isDotMatrix(const PreparedReport &report);

// The report's dot-matrix pages as text: one line for each line of a page's grid, each
// text at its cell (what stands outside the grid or below a cut left out, blanks at the
// ends of lines dropped, no lines after a page's last text), lines ending in CR LF and a
// form feed between pages.
QString dotMatrixText(const PreparedReport &report);
// That text in Windows-1254; `replaced` counts the characters the code page lacks,
// written as "?".
QByteArray dotMatrixBytes(const PreparedReport &report, int *replaced = nullptr);

} // namespace report
