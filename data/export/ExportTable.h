#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class DataSet;
struct FieldDef;

// A table on its way to a file: its columns (name, title, kind, shown width and alignment)
// and its rows of values, in the order they are written. Datasets, grids and reports fill
// one; the writers of this folder take it from there: workbook sheets (SheetTable.h, then
// XlsxFile.h or SpreadsheetMlFile.h), CSV (CsvFile.h), HTML, XML and plain text
// (TableTextFiles.h).
//
// A value is written in its own kind (a number as a number, a date as a date); a caller
// that wants the texts a screen shows puts those texts in as strings.
//
// Besides plain data rows a table may hold group rows (a heading whose text is the row's
// first value, spanning the table, at a nesting level) and summary rows (sums or other
// totals under their columns: a group's footer, the table's footer).
struct ExportColumn {
    enum class Kind { Text, Integer, Number, Date, DateTime, Time, Boolean };
    enum class Align { Default, Left, Centre, Right };   // Default: numbers right, the rest left

    QString name;
    QString title;
    Kind kind = Kind::Text;
    int width = 0;               // the width it shows at on screen, in pixels; 0: fitted to its texts
    Align align = Align::Default;
    int size = 0;                // the longest text a text column holds, in characters (0: no limit known)

    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Number; }
    // Left, centre or right, the default resolved by the kind.
    Align alignment() const;
};

enum class ExportRowKind { Data, Group, Summary };

struct ExportRowStyle {
    ExportRowKind kind = ExportRowKind::Data;
    int level = 0;   // nesting: a group row's level; data and summary rows of a group sit one deeper
};

struct ExportTable {
    QString title;                 // what the table is (a file's title, a sheet's name); may be empty
    QList<ExportColumn> columns;
    QList<QVariantList> rows;      // one value per column; a null value is an empty cell
    // The kind of each row that is not a plain data row; rows past its end are data rows.
    // `appendRow` keeps the two lists in step.
    QList<ExportRowStyle> rowStyles;

    void appendRow(const QVariantList &values, ExportRowKind kind = ExportRowKind::Data, int level = 0);
    ExportRowStyle rowStyle(int row) const { return row < rowStyles.size() ? rowStyles.at(row) : ExportRowStyle(); }
};

// The kind a field's values are written as.
ExportColumn::Kind exportKindOf(const FieldDef &field);

// The rows of a dataset as it shows them (its filter applied), whatever its cursor; the
// cursor is not moved. With `visibleOnly` the fields marked invisible are left out. Titles
// are the fields' display labels.
ExportTable tableFromDataSet(DataSet &data, bool visibleOnly);

// The text a value shows as: numbers in the program's decimal separator (no thousands
// separators), dates and times in the program's formats, the rest as the field shows it.
// A text stays as it is.
QString exportCellText(const ExportColumn &column, const QVariant &value);
