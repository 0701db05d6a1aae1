#pragma once

#include "export/XlsxReader.h"

#include <QString>
#include <QStringList>

// A workbook read back from its .xlsx file through the program's own reader, for tests that
// check what a writer put where: cell values, the look of a cell, merged ranges, column
// widths and hidden columns, sheet names.
class XlsxReadBack {
public:
    using Cell = XlsxCell;
    using Style = XlsxCellStyle;
    using Column = XlsxSheet::Column;

    // Reads the workbook and its sheet `sheetIndex` (0 the first).
    explicit XlsxReadBack(const QString &path, int sheetIndex = 0);

    // Empty when the file was read; otherwise what went wrong.
    const QString &error() const { return m_error; }
    const QStringList &sheetNames() const { return m_sheetNames; }

    // Whether the cell holds a value (a cell that only carries a style holds none).
    bool has(const QString &ref) const { return !m_sheet.cells.value(ref).raw.isEmpty(); }
    // The cell's text or number as written; empty for a cell that is not there.
    QString text(const QString &ref) const { return m_sheet.cells.value(ref).raw; }
    double number(const QString &ref) const { return m_sheet.cells.value(ref).raw.toDouble(); }
    Cell cell(const QString &ref) const { return m_sheet.cells.value(ref); }
    Style style(const QString &ref) const { return m_styles.value(m_sheet.cells.value(ref).style); }
    const QStringList &merges() const { return m_sheet.merges; }
    Column column(int index) const { return m_sheet.column(index); }   // 1-based
    const XlsxSheet &sheet() const { return m_sheet; }

private:
    QString m_error;
    QStringList m_sheetNames;
    QList<XlsxCellStyle> m_styles;
    XlsxSheet m_sheet;
};
