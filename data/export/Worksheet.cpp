/*
 * Keeps a sheet as rows of cells that grow on demand, with looks stored once in a shared list and
 * named in cells by index. Writing goes through `cellAt`, which grows the sheet, and reading
 * through `findCell`, which never does. Rows may differ in length, so `m_columnCount` holds the
 * widest extent. Column widths and hidden marks live in a separate list that does not affect the
 * sheet's size.
 */
#include "export/Worksheet.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

// About how many characters of the standard font a value takes on the sheet.
int shownLength(const QVariant &value, const CellStyle &style)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        // A date is measured by its format, not its value: "dd.mm.yyyy" counts as 10, and a short
        // or empty format as 8.
        return std::max(8, int(style.numberFormat.size()));
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double d = value.toDouble();
        const qsizetype point = style.numberFormat.indexOf(QLatin1Char('.'));
        // Counts what follows the point: in "#,##0.00" it is at position 5 of 8 characters, which
        // leaves 8 - 5 - 1 = 2 decimals.
        const int decimals = point < 0 ? 0 : int(style.numberFormat.size() - point - 1);
        int length = int(QString::number(std::abs(d), 'f', point < 0 ? -1 : decimals).size()) + (d < 0 ? 1 : 0);
        // Adds one place per group of three digits: 1234567.5 has a logarithm of about 6.09, so 6
        // / 3 = 2 separators. The floor of 1.0 keeps zero and fractions from giving a negative or
        // infinite logarithm.
        if (style.numberFormat.contains(QLatin1Char(',')))
            length += (int(std::log10(std::max(1.0, std::abs(d))))) / 3;
        return length;
    }
    default: {
        // A text with line breaks is as wide as its longest line.
        int longest = 0;
        for (const QString &line : value.toString().split(QLatin1Char('\n')))
            longest = std::max(longest, int(line.size()));
        return longest;
    }
    }
}

} // namespace

Worksheet::Worksheet()
{
    // Index 0 must exist from the start: new cells point to it, and `style` returns it for cells
    // that were never stored.
    m_styles << CellStyle();
}

// The reference lasts until the sheet grows again, since resizing may move the cells.
Worksheet::Cell &Worksheet::cellAt(int row, int column)
{
    Q_ASSERT(row >= 1 && column >= 1);
    if (m_rows.size() < row)
        m_rows.resize(row);
    QList<Cell> &cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    m_columnCount = std::max(m_columnCount, column);
    return cells[column - 1];
}

const Worksheet::Cell *Worksheet::findCell(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1)
        return nullptr;
    const QList<Cell> &cells = m_rows.at(row - 1);
    return column <= cells.size() ? &cells.at(column - 1) : nullptr;
}

// Styles are appended and never changed or removed, so the indexes held by cells stay valid.
int Worksheet::styleIndex(const CellStyle &style)
{
    const qsizetype at = m_styles.indexOf(style);
    if (at >= 0)
        return int(at);
    m_styles << style;
    return int(m_styles.size() - 1);
}

void Worksheet::setValue(int row, int column, const QVariant &value)
{
    cellAt(row, column).value = value;
}

QVariant Worksheet::value(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    return cell ? cell->value : QVariant();
}

void Worksheet::setStyle(int row, int column, const CellStyle &style)
{
    const int index = styleIndex(style);
    cellAt(row, column).style = index;
}

// The reference points into the style list, so it should not be kept across calls that may add a
// style.
const CellStyle &Worksheet::style(int row, int column) const
{
    const Cell *cell = findCell(row, column);
    return m_styles.at(cell ? cell->style : 0);
}

void Worksheet::format(const Range &range, const std::function<void(CellStyle &)> &change)
{
    // Cells that share a look are changed together: `change` runs once for each distinct style in
    // the range, so its result must depend on nothing but the style it is given.
    QHash<int, int> changed;   // style before -> style after
    for (int row = range.firstRow; row <= range.lastRow; ++row) {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
            Cell &cell = cellAt(row, column);
            auto known = changed.constFind(cell.style);
            if (known == changed.constEnd()) {
                // Works on a copy, because cells outside the range may use the same style.
                CellStyle style = m_styles.at(cell.style);
                change(style);
                known = changed.insert(cell.style, styleIndex(style));
            }
            cell.style = known.value();
        }
    }
}

void Worksheet::merge(const Range &range)
{
    // Touching the last cell grows the sheet to hold the whole range, which writers that index by
    // row and column count rely on.
    cellAt(range.lastRow, range.lastColumn);
    m_merges << range;
}

Worksheet::Column &Worksheet::columnAt(int column)
{
    if (m_columns.size() < column)
        m_columns.resize(column);
    return m_columns[column - 1];
}

void Worksheet::setColumnWidth(int column, double width)
{
    columnAt(column).width = width;
}

double Worksheet::columnWidth(int column) const
{
    return column >= 1 && column <= m_columns.size() ? m_columns.at(column - 1).width : -1;
}

void Worksheet::hideColumns(int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        columnAt(column).hidden = true;
}

bool Worksheet::isColumnHidden(int column) const
{
    return column >= 1 && column <= m_columns.size() && m_columns.at(column - 1).hidden;
}

void Worksheet::fitColumns(int firstColumn, int lastColumn, int firstRow, int lastRow)
{
    constexpr double kMinimum = 4;
    constexpr double kMaximum = 80;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        double widest = 0;
        for (int row = firstRow; row <= lastRow; ++row) {
            const Cell *cell = findCell(row, column);
            // Empty cells do not count, and rows or cells never stored are passed over without
            // creating them.
            if (!cell || cell->value.isNull())
                continue;
            const CellStyle &style = m_styles.at(cell->style);
            // Widths count characters of the 11 point standard font; bold text is wider.
            const double scale = style.fontSize / 11.0 * (style.bold ? 1.1 : 1.0);
            // Twenty characters in bold 10 point give 20 * 10 / 11 * 1.1 = 20, and with the margin
            // of 2 below, a width of 22.
            widest = std::max(widest, shownLength(cell->value, style) * scale);
        }
        // A column without values comes to 0 + 2 and is raised to 4, while very long texts stop at
        // 80. A width set earlier is overwritten.
        setColumnWidth(column, std::clamp(widest + 2, kMinimum, kMaximum));
    }
}
