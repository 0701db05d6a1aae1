#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class Worksheet;

// The sheets as a SpreadsheetML 2003 workbook: the XML form that spreadsheet programs open
// under the old ".xls" name. Values keep their kinds (numbers, moments, Booleans, texts),
// cells their looks (font, colours, borders, alignment, number format), merged ranges,
// column widths and hidden columns carry over. Sheet names are cut to 31 characters.
QByteArray spreadsheetMlBytes(const QList<const Worksheet *> &sheets);

// Writes the workbook at `path` through `writeWholeFile` (CsvFile.h): readable by its
// owner only, and under its name only once complete. False with the reason in `error`.
bool writeSpreadsheetMlFile(const QString &path, const QList<const Worksheet *> &sheets, QString *error);
