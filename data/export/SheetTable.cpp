/*
 * Places an ExportTable on a worksheet: titles in titleRow, the table's rows below, and a row of
 * sums if asked for. placeTable works out a data and a summary style per column, writes the data
 * and summary rows while adding up, sets the column widths, and only then fills in the group
 * headings. Table columns count from 0 and sheet columns from 1, hence the c + 1 throughout.
 */
#include "export/SheetTable.h"

#include "export/ExportTable.h"

namespace {

CellStyle::Align sheetAlign(const ExportColumn &column)
{
    switch (column.align) {
    case ExportColumn::Align::Left:
        return CellStyle::Align::Left;
    case ExportColumn::Align::Centre:
        return CellStyle::Align::Centre;
    case ExportColumn::Align::Right:
        return CellStyle::Align::Right;
    case ExportColumn::Align::Default:
        break;
    }
    // A default alignment stays General here and is not resolved by kind as
    // ExportColumn::alignment does.
    return CellStyle::Align::General;
}

} // namespace

int placeTable(Worksheet &sheet, const ExportTable &table, int titleRow, const SheetTableStyles &styles, bool sumRow)
{
    const int columns = int(table.columns.size());
    QList<CellStyle> dataStyles;
    QList<CellStyle> summaryStyles;
    for (int c = 0; c < columns; ++c) {
        const ExportColumn &column = table.columns.at(c);
        sheet.setValue(titleRow, c + 1, column.title);
        sheet.setStyle(titleRow, c + 1, styles.title);
        CellStyle style = styles.data;
        CellStyle summary = styles.summary;
        if (column.kind == ExportColumn::Kind::Date)
            style.numberFormat = styles.dateFormat;
        else if (column.kind == ExportColumn::Kind::DateTime)
            style.numberFormat = styles.dateTimeFormat;
        else if (column.kind == ExportColumn::Kind::Time)
            style.numberFormat = styles.timeFormat;
        // An alignment set in the caller's data style outranks the column's own.
        if (style.align == CellStyle::Align::General)
            style.align = sheetAlign(column);
        // Must follow the choice of date and time formats above, so that a summary cell without a
        // format of its own shows values as its column does.
        if (summary.numberFormat.isEmpty())
            summary.numberFormat = style.numberFormat;
        dataStyles << style;
        summaryStyles << summary;
    }
    int row = titleRow + 1;
    QList<double> sums(columns, 0.0);
    QList<int> groupRows;
    for (int r = 0; r < table.rows.size(); ++r, ++row) {
        const QVariantList &values = table.rows.at(r);
        switch (table.rowStyle(r).kind) {
        case ExportRowKind::Group:
            // Written once the columns are fitted: a heading is not what a column's width follows.
            groupRows << r;
            break;
        case ExportRowKind::Summary:
            for (int c = 0; c < columns; ++c) {
                sheet.setValue(row, c + 1, values.value(c));
                sheet.setStyle(row, c + 1, summaryStyles.at(c));
            }
            break;
        case ExportRowKind::Data:
            for (int c = 0; c < columns; ++c) {
                const QVariant value = values.value(c);
                sheet.setValue(row, c + 1, value);
                sheet.setStyle(row, c + 1, dataStyles.at(c));
                // Only data rows are added up; counting summary rows too would include their
                // amounts twice. A null adds 0.
                if (table.columns.at(c).isNumeric())
                    sums[c] += value.toDouble();
            }
            break;
        }
    }
    for (int c = 0; c < columns; ++c) {
        // A known pixel width is converted, 140 giving 20; otherwise the column is fitted from the
        // title to the last table row.
        if (table.columns.at(c).width > 0)
            sheet.setColumnWidth(c + 1, table.columns.at(c).width / 7.0);
        else
            sheet.fitColumns(c + 1, c + 1, titleRow, row - 1);
    }
    for (int r : groupRows) {
        // The row passed over earlier: with titleRow 1, table row 2 lies at sheet row 4.
        const int at = titleRow + 1 + r;
        sheet.setValue(at, 1, table.rows.at(r).value(0));
        for (int c = 0; c < columns; ++c)
            sheet.setStyle(at, c + 1, styles.group);
        if (columns > 1)
            sheet.merge({at, 1, at, columns});
    }
    if (sumRow) {
        for (int c = 0; c < columns; ++c) {
            if (table.columns.at(c).isNumeric())
                sheet.setValue(row, c + 1, sums.at(c));
            sheet.setStyle(row, c + 1, styles.summary);
        }
    }
    // The row just below the table, which is the sum row when one was written: titleRow 1 and
    // three rows give 5 either way.
    return row;
}
