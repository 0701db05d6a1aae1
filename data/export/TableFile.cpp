/*
 * Exports a table to one file in the format asked for. Workbook formats go through a `Worksheet`
 * that `placeTable` fills and a workbook writer saves; the other formats are built as one string,
 * encoded as UTF-8 and saved by `writeWholeFile`. Both ways report into the same result and
 * reason, which are turned into one message at the end.
 */
#include "export/TableFile.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/SheetName.h"
#include "export/SheetTable.h"
#include "export/SpreadsheetMlFile.h"
#include "export/XlsxFile.h"

#include <QDir>

QString tableFileExtension(TableFileFormat format)
{
    switch (format) {
    case TableFileFormat::Xlsx:
        return QStringLiteral(".xlsx");
    case TableFileFormat::SpreadsheetMl:
        return QStringLiteral(".xls");
    case TableFileFormat::Html:
        return QStringLiteral(".html");
    case TableFileFormat::Xml:
        return QStringLiteral(".xml");
    case TableFileFormat::Text:
        return QStringLiteral(".txt");
    }
    // Reached just for a value outside the enumeration; the extension is then empty.
    return {};
}

bool writeTableFile(const QString &path, const ExportTable &table, TableFileFormat format, QString *error,
                    const TextTableOptions &text)
{
    // The reason is collected locally, so the writers have somewhere to put it even when the
    // caller passes a null `error`.
    QString reason;
    bool written = false;
    switch (format) {
    case TableFileFormat::Xlsx:
    case TableFileFormat::SpreadsheetMl: {
        // The sheet lives on the stack and is lent to the writer by address for the length of the
        // call.
        Worksheet sheet;
        sheet.name = sheetNameOf(table.title, SheetNaming::Replaced, QStringLiteral("Sayfa1"));
        placeTable(sheet, table, 1, SheetTableStyles(), false);
        written = format == TableFileFormat::Xlsx ? writeXlsxFile(path, {&sheet}, &reason)
                                                  : writeSpreadsheetMlFile(path, {&sheet}, &reason);
        break;
    }
    case TableFileFormat::Html:
        written = writeWholeFile(path, htmlTableText(table).toUtf8(), &reason);
        break;
    case TableFileFormat::Xml:
        written = writeWholeFile(path, xmlTableText(table).toUtf8(), &reason);
        break;
    case TableFileFormat::Text:
        written = writeWholeFile(path, plainTableText(table, text).toUtf8(), &reason);
        break;
    }
    if (!written && error)
        *error = QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), reason);
    return written;
}
