#pragma once

#include "export/Worksheet.h"

struct ExportTable;

// How a table looks on a sheet: its column titles, its data cells, its group rows and its
// summary rows (the sum row too), and the number formats of its date, date-time and time
// columns.
struct SheetTableStyles {
    CellStyle title;
    CellStyle data;
    CellStyle summary;
    CellStyle group = [] {
        CellStyle s;
        s.bold = true;
        return s;
    }();
    QString dateFormat = QStringLiteral("dd.mm.yyyy");
    QString dateTimeFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    QString timeFormat = QStringLiteral("hh:mm:ss");
};

// Writes the table from column A: the column titles in `titleRow`, the rows below them and,
// with `sumRow`, one more row holding the sum of each numeric column over the data rows.
// A group row's text spans the table (merged); summary rows take the summary style. A
// column with a shown width keeps it (7 pixels a character); the others are fitted to the
// texts of their titles and data. Returns the row after the last table row (the sum row,
// when there is one).
int placeTable(Worksheet &sheet, const ExportTable &table, int titleRow, const SheetTableStyles &styles, bool sumRow);
