#include "export/TableFile.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/SheetTable.h"
#include "export/SpreadsheetMlFile.h"
#include "export/XlsxFile.h"

#include <QDir>

namespace {

// A title as a sheet's name: without the characters a sheet name cannot hold, at most 31
// characters, "Sayfa1" when nothing is left.
QString sheetName(QString title)
{
    static const QString kNotAllowed = QStringLiteral("[]:*?/\\");
    for (QChar &c : title)
        if (kNotAllowed.contains(c))
            c = QLatin1Char('_');
    title = title.left(31).trimmed();
    return title.isEmpty() ? QStringLiteral("Sayfa1") : title;
}

} // namespace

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
    return {};
}

bool writeTableFile(const QString &path, const ExportTable &table, TableFileFormat format, QString *error,
                    const TextTableOptions &text)
{
    QString reason;
    bool written = false;
    switch (format) {
    case TableFileFormat::Xlsx:
    case TableFileFormat::SpreadsheetMl: {
        Worksheet sheet;
        sheet.name = sheetName(table.title);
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
