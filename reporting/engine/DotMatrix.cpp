/*
 * Lays report pages out in character cells and turns them into text for a dot-matrix printer. The
 * grid comes from the page's pitch and margins; item sizes and positions in units are rounded to
 * its cells. Text is first broken into lines that fit its item and stored joined by line feeds,
 * and later split at those line feeds, aligned and laid over the rows of the page. The finished
 * rows of all pages form one string, which is then encoded as Windows-1254.
 */
#include "engine/DotMatrix.h"

#include "engine/ReportError.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"

#include "text/CodePage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace report {
namespace {

// The advance of a character of the fixed-pitch font, in ems.
constexpr double kAdvancePerEm = 0.6;
constexpr double kPointsPerInch = 72.0;
// Bounds the columns and the lines of a page, which keeps both within int and limits the rows
// allocated per page.
constexpr double kMostCells = 100000;

QString aligned(QString line, int columns, HAlign align)
{
    // An odd spare leaves the extra blank on the right: 5 characters centred in 10 columns get 2
    // blanks in front. Nothing is added behind, and a line that is too long is returned as it is.
    const int spare = columns - int(line.size());
    if (spare > 0 && align == HAlign::Right)
        line.prepend(QString(spare, QLatin1Char(' ')));
    else if (spare > 0 && align == HAlign::Center)
        line.prepend(QString(spare / 2, QLatin1Char(' ')));
    return line;
}

// A paragraph broken at blanks into lines of at most `columns` characters; a word longer
// than a line is broken where the line ends.
QStringList wrapped(const QString &paragraph, int columns)
{
    // Runs of blanks count as one. With 4 columns, "ab cdefgh i" gives "ab", "cdef" and "gh i".
    // columns must be above 0, or the loop that cuts long words would not end.
    QStringList lines;
    QString line;
    for (QStringView word : QStringView(paragraph).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > columns) {
            lines << line;
            line.clear();
        }
        if (!line.isEmpty())
            line += QLatin1Char(' ');
        // A long word is cut by moving along it, never by copying what is left of it.
        while (line.size() + word.size() > columns) {
            // line is empty here, since a line the word did not fit on was put out above, so each
            // cut takes a full line of characters.
            const qsizetype room = columns - line.size();
            lines << line + word.left(room).toString();
            word = word.sliced(room);
            line.clear();
        }
        line += word;
    }
    // Added even when empty, so an empty paragraph remains a blank line.
    lines << line;
    return lines;
}

} // namespace

CharacterGrid characterGrid(const ReportPage &page)
{
    const double perInchAcross = page.charactersPerInch();
    const double perInchDown = page.linesPerInch();
    // Written as negations so that NaN is refused too.
    if (!(perInchAcross > 0) || !(perInchDown > 0))
        throw ReportError(QStringLiteral("%1: a dot-matrix page needs characters and lines per inch above 0 (it has %2 and %3)")
                              .arg(page.name())
                              .arg(perInchAcross)
                              .arg(perInchDown));
    CharacterGrid grid;
    grid.cellWidth = kUnitsPerInch / perInchAcross;
    grid.lineHeight = kUnitsPerInch / perInchDown;
    // The small addition keeps rounding errors from costing a cell: a quotient of 79.9999999 still
    // counts as 80 columns.
    const double columns = std::floor(page.printableWidth() / grid.cellWidth + 1e-6);
    const double lines = std::floor(page.printableHeight() / grid.lineHeight + 1e-6);
    // Tested as doubles, before the casts below, because converting a double outside int's range
    // is undefined.
    if (!(columns >= 1 && lines >= 1 && columns <= kMostCells && lines <= kMostCells))
        throw ReportError(QStringLiteral("%1: %2 characters and %3 lines fit between the dot-matrix page's margins; "
                                         "it needs at least 1 and at most %4 of each")
                              .arg(page.name())
                              .arg(columns)
                              .arg(lines)
                              .arg(kMostCells));
    grid.columns = int(columns);
    grid.lines = int(lines);
    grid.origin = QPointF(millimetresToUnits(page.leftMargin()), millimetresToUnits(page.topMargin()));
    return grid;
}

int cellsAcross(const CharacterGrid &grid, double units)
{
    // Rounds to the nearest cell, so a width of 9.6 cells becomes 10. A position before the origin
    // gives a negative number, which dotMatrixText leaves out.
    return int(std::lround(units / grid.cellWidth));
}

int linesDown(const CharacterGrid &grid, double units)
{
    return int(std::lround(units / grid.lineHeight));
}

FontDef characterFont(const CharacterGrid &grid, const FontDef &design)
{
    FontDef font = design;
    font.name = QStringLiteral("Courier New");
    // Chooses the size at which one character is as wide as one cell. At 10 characters per inch
    // that is 1/10 inch / 0.6 * 72 = 12 points.
    font.size = grid.cellWidth / kAdvancePerEm * kPointsPerInch / kUnitsPerInch;
    return font;
}

QStringList characterLines(const QString &text, int columns, bool wordWrap)
{
    if (columns <= 0)
        return {};
    QString t = text;
    // The pair must be replaced before the single CR, or each CR LF would give two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QStringList lines;
    for (const QString &paragraph : t.split(QLatin1Char('\n')))
        for (QString line : wordWrap ? wrapped(paragraph, columns) : QStringList{paragraph.left(columns)}) {
            // Trailing blanks would count as part of the line and shift centred or right-aligned
            // text to the left.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines << line;
        }
    return lines;
}

QStringList placedLines(const QStringList &lines, int columns, int rows, HAlign across, VAlign down)
{
    if (rows <= 0)
        return {};
    const int spare = std::max(rows - int(lines.size()), 0);
    // With 2 lines in 5 rows, bottom alignment puts 3 empty rows above and centring 1. With more
    // lines than rows spare is 0, and the lines past the last row are cut.
    const int above = down == VAlign::Bottom ? spare : down == VAlign::Center ? spare / 2 : 0;
    QStringList out;
    for (int i = 0; i < above; ++i)
        out << QString();
    for (const QString &line : lines.mid(0, rows - above))
        out << aligned(line, columns, across);
    return out;
}

void layOnGrid(PageItem &item, const QString &text, const CharacterGrid &grid)
{
    // The item's rectangle and wrap setting must be in place before this call, since they decide
    // the breaks. Lines beyond the item's height are dropped.
    const QStringList lines = characterLines(text, cellsAcross(grid, item.rect.width()), item.wordWrap);
    item.text = lines.mid(0, linesDown(grid, item.rect.height())).join(QLatin1Char('\n'));
}

QStringList gridRows(const PageItem &item, const CharacterGrid &grid)
{
    return placedLines(item.text.split(QLatin1Char('\n')), cellsAcross(grid, item.rect.width()),
                       linesDown(grid, item.rect.height()), HAlign(item.hAlign), VAlign(item.vAlign));
}

bool isDotMatrix(const PreparedReport &report)
{
    // The emptiness test is needed because all_of is true for a report without pages.
    return !report.pages.empty() &&
           std::all_of(report.pages.begin(), report.pages.end(), [](const PreparedPage &p) { return p.grid.isSet(); });
}

QString dotMatrixText(const PreparedReport &report)
{
    QString out;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages[p];
        const CharacterGrid &grid = page.grid;
        // A form feed separates pages; none follows the last one.
        if (p > 0)
            out += QLatin1Char('\f');
        std::vector<QString> rows(size_t(std::max(grid.lines, 0)));
        for (const PageItem &item : page.items) {
            if (item.kind != ItemKind::Text || !grid.isSet())
                continue;
            // Cells are counted from the grid's origin, the corner at the margins, not from the
            // paper's edge.
            const int column = cellsAcross(grid, item.rect.left() - grid.origin.x());
            const int first = linesDown(grid, item.rect.top() - grid.origin.y());
            const int width = cellsAcross(grid, item.rect.width());
            const QStringList lines = gridRows(item, grid);
            for (qsizetype l = 0; l < lines.size(); ++l) {
                const int row = first + int(l);
                if (row < 0 || row >= grid.lines)
                    continue;
                // A band cut at the page's foot shows only the lines above the cut.
                const double bottom = grid.origin.y() + (row + 1) * grid.lineHeight;
                // The tolerance keeps a line whose foot lies on the cut itself from being lost to
                // rounding.
                if (!item.clip.isNull() && bottom > item.clip.bottom() + 0.01)
                    continue;
                QString &target = rows[size_t(row)];
                const QString &line = lines.at(l);
                for (qsizetype c = 0; c < line.size() && c < width; ++c) {
                    const int at = column + int(c);
                    // Blanks are not laid down, so where items overlap the earlier text shows
                    // through them; any other character replaces what was there.
                    if (at < 0 || at >= grid.columns || line.at(c) == QLatin1Char(' '))
                        continue;
                    // A row grows only as far as its last visible character, so rows carry no
                    // trailing blanks.
                    if (target.size() <= at)
                        target.resize(at + 1, QLatin1Char(' '));
                    target[at] = line.at(c);
                }
            }
        }
        // Empty rows at the foot are dropped, while those higher up stay as empty lines to hold
        // the text below in place.
        while (!rows.empty() && rows.back().isEmpty())
            rows.pop_back();
        for (const QString &row : rows)
            out += row + QStringLiteral("\r\n");
    }
    return out;
}

QByteArray dotMatrixBytes(const PreparedReport &report, int *replaced)
{
    int count = 0;
    const QByteArray bytes = encodeWindows1254Replacing(dotMatrixText(report), &count);
    // The count of replaced characters is optional: a null pointer means the caller does not want
    // it.
    if (replaced)
        *replaced = count;
    return bytes;
}

} // namespace report
