#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// How a cell looks: font, colours, border, alignment, number format. Colours are 0xRRGGBB;
// -1 is the automatic font colour or no fill.
struct CellStyle {
    enum class Border { None, Thin, Double };
    enum class Align { General, Left, Centre, Right };

    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    bool bold = false;
    int fontColour = -1;
    int fill = -1;
    Border border = Border::None;
    Align align = Align::General;
    QString numberFormat;   // in the workbook's own codes ("#,##0.00", "dd.mm.yyyy")
    bool wrap = false;

    bool operator==(const CellStyle &) const = default;
};

// One sheet of a workbook in memory: values and styles of cells, merged ranges, column
// widths and hidden columns. Rows and columns count from 1, as the sheet shows them; the
// sheet grows to whatever is set. Everything is laid out here first and written in one go
// (XlsxFile.h), so later steps can still read and change what earlier ones wrote.
class Worksheet {
public:
    struct Range {
        int firstRow, firstColumn, lastRow, lastColumn;
    };

    QString name;

    Worksheet();

    void setValue(int row, int column, const QVariant &value);
    QVariant value(int row, int column) const;
    void setStyle(int row, int column, const CellStyle &style);
    const CellStyle &style(int row, int column) const;
    // Changes the style of every cell of the range, cells without a value included: each
    // keeps what `change` leaves alone.
    void format(const Range &range, const std::function<void(CellStyle &)> &change);

    // A merged range shows the value and style of its first cell.
    void merge(const Range &range);
    const QList<Range> &merges() const { return m_merges; }

    // A width in characters of the standard font; -1 (the default) lets the workbook choose.
    void setColumnWidth(int column, double width);
    double columnWidth(int column) const;
    void hideColumns(int firstColumn, int lastColumn);
    bool isColumnHidden(int column) const;
    // Sets the width of each of the columns from the longest text its cells show in the
    // rows given (what a spreadsheet's automatic fit would choose).
    void fitColumns(int firstColumn, int lastColumn, int firstRow, int lastRow);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columnCount; }

private:
    struct Cell {
        QVariant value;
        int style = 0;
    };
    struct Column {
        double width = -1;
        bool hidden = false;
    };

    Cell &cellAt(int row, int column);
    const Cell *findCell(int row, int column) const;
    int styleIndex(const CellStyle &style);
    Column &columnAt(int column);

    QList<QList<Cell>> m_rows;
    int m_columnCount = 0;
    QList<CellStyle> m_styles;   // index 0: the default style
    QList<Column> m_columns;
    QList<Range> m_merges;
};
