#include "export/SheetTable.h"

#include "export/ExportTable.h"

int placeTable(Worksheet &sheet, const ExportTable &table, int titleRow, const SheetTableStyles &styles, bool sumRow)
{
    const int columns = int(table.columns.size());
    QList<CellStyle> dataStyles;
    for (int c = 0; c < columns; ++c) {
        const ExportColumn &column = table.columns.at(c);
        sheet.setValue(titleRow, c + 1, column.title);
        sheet.setStyle(titleRow, c + 1, styles.title);
        CellStyle style = styles.data;
        if (column.kind == ExportColumn::Kind::Date)
            style.numberFormat = styles.dateFormat;
        else if (column.kind == ExportColumn::Kind::DateTime)
            style.numberFormat = styles.dateTimeFormat;
        else if (column.kind == ExportColumn::Kind::Time)
            style.numberFormat = styles.timeFormat;
        dataStyles << style;
    }
    int row = titleRow + 1;
    QList<double> sums(columns, 0.0);
    for (const QVariantList &values : table.rows) {
        for (int c = 0; c < columns; ++c) {
            const QVariant value = values.value(c);
            sheet.setValue(row, c + 1, value);
            sheet.setStyle(row, c + 1, dataStyles.at(c));
            if (table.columns.at(c).isNumeric())
                sums[c] += value.toDouble();
        }
        ++row;
    }
    if (columns > 0)
        sheet.fitColumns(1, columns, titleRow, row - 1);
    if (sumRow) {
        for (int c = 0; c < columns; ++c) {
            if (table.columns.at(c).isNumeric())
                sheet.setValue(row, c + 1, sums.at(c));
            sheet.setStyle(row, c + 1, styles.summary);
        }
    }
    return row;
}
