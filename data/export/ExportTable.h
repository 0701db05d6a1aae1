#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class DataSet;

// A table on its way to a file: its columns (name, title, kind) and its rows of values, in
// the order they are written. Datasets, grids and reports fill one; the writers of this
// folder (workbook sheets, CSV files) take it from there.
struct ExportColumn {
    enum class Kind { Text, Integer, Number, Date, DateTime, Time, Boolean };

    QString name;
    QString title;
    Kind kind = Kind::Text;
    int size = 0;   // the longest text a text column holds, in characters (0: no limit known)

    bool isNumeric() const { return kind == Kind::Integer || kind == Kind::Number; }
};

struct ExportTable {
    QList<ExportColumn> columns;
    QList<QVariantList> rows;   // one value per column; a null value is an empty cell
};

// The rows of a dataset as it shows them (its filter applied), whatever its cursor; the
// cursor is not moved. With `visibleOnly` the fields marked invisible are left out. Titles
// are the fields' display labels.
ExportTable tableFromDataSet(DataSet &data, bool visibleOnly);

// The text a value shows as: numbers in the program's decimal separator (no thousands
// separators), dates and times in the program's formats, the rest as the field shows it.
QString exportCellText(const ExportColumn &column, const QVariant &value);
