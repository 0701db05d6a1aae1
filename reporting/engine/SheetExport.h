#pragma once

#include "engine/ReportExport.h"

namespace report {

// The report as a table (PageRows.h): a row for each row of a printed band, a column for
// each distinct left edge of the texts.

// A workbook of one sheet named after the report, written in constant-memory mode: a text
// that shows one number or date is a cell of that kind in the object's display format,
// any other text a text cell; font, bold, colour, fill and alignment follow the text; each
// page after the first starts with a page break; column widths follow the distances
// between the edges.
ExportResult writeWorkbook(const PreparedReport &report, const QString &path, const ExportProgress &progress = {});

// The same rows as Windows-1254 text: values separated by ";", quoted only where needed.
ExportResult writeCsv(const PreparedReport &report, const QString &path);

// The workbook number format that shows a value as the display format does ("#,##0.00"
// for "%2.2n", "dd.mm.yyyy hh:mm" for "dd.mm.yyyy hh:nn"); `value` chooses the format of
// a value shown without one.
QString workbookNumberFormat(const DisplayFormat *format, const QVariant &value);

} // namespace report
