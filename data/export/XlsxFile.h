#pragma once

#include "export/Worksheet.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// Writes the sheets, in order, as an .xlsx workbook at `path`, readable by its owner only
// (exports hold guest data): into a temporary file beside it that replaces the file once
// the workbook is complete, so a failure leaves the old file (or none) and nothing
// half-written. False with the reason in `error`.
// Texts longer than a cell can hold (32767 characters) are cut; `cutTexts` counts them.
bool writeXlsxFile(const QString &path, const QList<const Worksheet *> &sheets, QString *error, int *cutTexts = nullptr);

// One sheet written row by row in the workbook's constant-memory mode: only the row being
// written is held, so a sheet of any length costs the same memory. Rows come in order from
// the first; the workbook is made in a temporary file beside `path` (owner-only) and
// replaces the file once finish() succeeds; a writer that goes without finishing leaves
// nothing behind.
class XlsxRowWriter {
public:
    struct Cell {
        int column = 1;   // 1-based
        QVariant value;   // a number, date, time, Boolean or text; null for a styled blank
        CellStyle style;
    };

    XlsxRowWriter(const QString &path, const QString &sheetName);
    ~XlsxRowWriter();
    XlsxRowWriter(const XlsxRowWriter &) = delete;
    XlsxRowWriter &operator=(const XlsxRowWriter &) = delete;

    // Empty while all is well; otherwise why the workbook cannot be written.
    const QString &error() const;
    // A width in characters of the standard font.
    void setColumnWidth(int column, double width);
    // Writes the cells (in column order) as the next row; false once something failed.
    // Texts longer than a cell can hold are cut; `cutTexts` counts them.
    bool addRow(const QList<Cell> &cells, int *cutTexts = nullptr);
    // The next row starts a new printed page.
    void pageBreak();
    int rowCount() const;
    // Completes the workbook and puts it in place; false with the reason.
    bool finish(QString *error);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
