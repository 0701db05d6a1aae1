#pragma once

#include "export/TableTextFiles.h"

#include <QString>

struct ExportTable;

// The file kinds a table is exported to.
enum class TableFileFormat {
    Xlsx,            // a workbook (.xlsx)
    SpreadsheetMl,   // the old ".xls" name, as a SpreadsheetML 2003 workbook
    Html,
    Xml,
    Text
};

// The usual extension of a kind, with its dot (".xlsx", ".xls", ".html", ".xml", ".txt").
QString tableFileExtension(TableFileFormat format);

// Writes the table as one file of the kind: workbooks on one sheet named after the table's
// title, the titles in the first row; HTML, XML and text as TableTextFiles.h writes them
// (text with `text`'s separator, begin and end). Every kind is written
// whole under a temporary name and then put under its own, readable by its owner only.
// False with the path and the reason in `error`.
bool writeTableFile(const QString &path, const ExportTable &table, TableFileFormat format, QString *error,
                    const TextTableOptions &text = {});
