/*
 * Lays a prepared report out as a grid and writes it as a workbook or as separated text. Both
 * writers take the same rows and column edges, and rowCells places each text in the column of its
 * left edge. The workbook path then keeps numbers and dates as typed values and adds style, number
 * format, column widths and page breaks, while the text path uses only what each cell shows. A
 * failure to write leaves either writer as an exception carrying the path and the error text.
 */
#include "engine/SheetExport.h"

#include "engine/ExportFiles.h"
#include "engine/PageRows.h"
#include "engine/Values.h"

#include "export/CsvFile.h"
#include "export/ExportTable.h"
#include "export/SheetName.h"
#include "export/XlsxFile.h"
#include "text/CodePage.h"

#include <QRegularExpression>

#include <algorithm>

namespace report {
namespace {

// Report units per character of a workbook's standard font.
constexpr double kUnitsPerCharacter = 7;
// The day a value that holds only a time stands on.
const QDate kTimeOnlyDay(1899, 12, 30);

// Converts a C-style number format ("%2.2n", "%d", "%10.3f") to the workbook's codes.
QString cStyleNumberFormat(const QString &format)
{
    // Captures the digits after the point and the conversion letter. A width or minus sign is
    // matched but not used, since column width and alignment are set elsewhere.
    static const QRegularExpression conversion(QStringLiteral("%-?\\d*(?:\\.(\\d+))?([dDfFnNeEgGmM])"));
    const QRegularExpressionMatch m = conversion.match(format);
    if (!m.hasMatch())
        return {};
    // A format without a precision gets two decimals. "%2.2n" captures "2" and "n" and gives
    // "#,##0.00"; "%.0n" has no fraction and gives "#,##0".
    const int decimals = m.captured(1).isEmpty() ? 2 : m.captured(1).toInt();
    const QString fraction = decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : QString();
    switch (m.captured(2).at(0).toLower().unicode()) {
    case 'd': return QStringLiteral("0");
    case 'n':
    case 'm': return QStringLiteral("#,##0") + fraction;
    case 'f': return QLatin1Char('0') + fraction;
    case 'e': return QLatin1Char('0') + fraction + QStringLiteral("E+00");
    default: return QStringLiteral("General");
    }
}

// Date-time patterns differ from the workbook's codes only in "n" for minutes and "z"
// for milliseconds; quoted texts are kept.
QString dateTimeNumberFormat(const QString &pattern)
{
    QString out;
    bool quoted = false;
    for (const QChar c : pattern) {
        // Either quote mark toggles the quoted state and is written as a double quote, so 'n' in
        // single quotes stays a literal n instead of becoming minutes.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += QLatin1Char('"');
            continue;
        }
        if (quoted)
            out += c;
        else if (c == QLatin1Char('n') || c == QLatin1Char('N'))
            out += QLatin1Char('m');
        else if (c == QLatin1Char('z') || c == QLatin1Char('Z'))
            out += QLatin1Char('0');
        else
            out += c;
    }
    return out;
}

QVariant cellValue(const QVariant &value)
{
    if (!values::isDateTime(value))
        return value;
    const QDateTime dt = value.toDateTime();
    // Tested before the midnight case, so midnight on the time-only day becomes a time and not a
    // date.
    if (dt.date() == kTimeOnlyDay)
        return dt.time();
    // A date-time at exactly 00:00 is given as a plain date, which later selects the format
    // without a time.
    return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
}

CellStyle::Align cellAlign(HAlign align)
{
    switch (align) {
    case HAlign::Right: return CellStyle::Align::Right;
    case HAlign::Center: return CellStyle::Align::Centre;
    case HAlign::Left:
    case HAlign::Justify: break;
    }
    return CellStyle::Align::Left;
}

// What a text gives its cell: its value when it shows one number or date, its text otherwise.
struct SheetCell {
    // Becomes a string once a second text joins the cell, even if the first one was a number.
    QVariant value;
    QString text;  // what the cell's texts show
    const PageItem *item = nullptr;
};

// The cells of a row by column; texts that meet in one column share its cell as text.
QList<std::pair<int, SheetCell>> rowCells(const PageRow &row, const std::vector<double> &edges)
{
    QList<std::pair<int, SheetCell>> cells;
    for (const PageItem *item : row.texts) {
        const int column = columnOf(edges, item->rect.left());
        // Only the last cell is compared, so texts of one column are joined when they follow each
        // other in the row. The cell keeps the first text's item, and with it that text's font,
        // fill and alignment.
        if (!cells.isEmpty() && cells.last().first == column) {
            SheetCell &shared = cells.last().second;
            shared.text += QLatin1Char(' ') + item->text;
            shared.value = shared.text;
            continue;
        }
        cells.append({column, SheetCell{item->value.isNull() ? QVariant(item->text) : cellValue(item->value), item->text, item}});
    }
    return cells;
}

// The fill a text is printed on: the box of its object, placed just before it.
QColor textFill(const PreparedPage &page, const PageItem *item)
{
    // The first item of a page has nothing before it, so stepping back would leave the array. The
    // item must point into this same page's items.
    if (item == page.items.data())
        return {};
    const PageItem &box = *(item - 1);
    // An item just before the text counts as its box only when the rectangles are equal; an
    // invalid or fully transparent fill means none.
    if (box.kind != ItemKind::Box || box.rect != item->rect || !box.fill.isValid() || box.fill.alpha() == 0)
        return {};
    return box.fill;
}

} // namespace

QString workbookNumberFormat(const DisplayFormat *format, const QVariant &value)
{
    if (format && !format->format.isEmpty()) {
        // The format is used only when its kind suits the value; a numeric format on a date falls
        // through to the defaults below.
        if (format->kind == FormatKind::Numeric && values::isNumber(value)) {
            if (format->format.contains(QLatin1Char('%')))
                return cStyleNumberFormat(format->format);
            return format->format;
        }
        if (format->kind == FormatKind::DateTime && values::isDateTime(value))
            return dateTimeNumberFormat(format->format);
    }
    // cellValue decides between date, time and both, so the default format matches the type the
    // cell is written with. Numbers get no format here.
    switch (cellValue(value).typeId()) {
    case QMetaType::QDate: return QStringLiteral("dd.mm.yyyy");
    case QMetaType::QTime: return QStringLiteral("hh:mm:ss");
    case QMetaType::QDateTime: return QStringLiteral("dd.mm.yyyy hh:mm:ss");
    default: return {};
    }
}

ExportResult writeWorkbook(const PreparedReport &report, const QString &path, const ExportProgress &progress)
{
    const std::vector<PageRow> rows = pageRows(report);
    const std::vector<double> edges = columnEdges(rows);

    XlsxRowWriter sheet(path, sheetNameOf(report.title, SheetNaming::Dropped, QStringLiteral("Rapor")));
    if (!sheet.error().isEmpty())
        throw cannotWrite(path, sheet.error());
    // The rightmost extent of the texts in each column, needed for the last column, which has no
    // next edge to end at.
    std::vector<double> rights(edges.size(), 0.0);
    for (const PageRow &row : rows)
        for (const PageItem *item : row.texts) {
            double &right = rights[size_t(columnOf(edges, item->rect.left()))];
            right = std::max(right, item->rect.right());
        }
    for (size_t c = 0; c < edges.size(); ++c) {
        const double end = c + 1 < edges.size() ? edges[c + 1] : rights[c];
        // Edges at 0 and 70 give 70 / 7 = 10 characters; columns closer together than 14 units
        // still get a width of 2.
        sheet.setColumnWidth(int(c) + 1, std::max(2.0, (end - edges[c]) / kUnitsPerCharacter));
    }

    ExportResult result{{path}};
    int page = 0;
    const int pages = int(report.pages.size());
    for (const PageRow &row : rows) {
        // Runs once for each page passed, so going from page 0 to page 2 writes two breaks, even
        // if page 1 has no rows. It relies on rows coming in page order.
        while (page < row.page) {
            if (progress)
                progress(page + 1, pages);
            ++page;
            sheet.pageBreak();
        }
        QList<XlsxRowWriter::Cell> cells;
        for (const auto &[column, cell] : rowCells(row, edges)) {
            const FontDef &font = report.fonts[cell.item->font];
            CellStyle style;
            style.fontName = font.name;
            style.fontSize = font.size > 0 ? font.size : 10;
            style.bold = font.style & FontBold;
            // Black is left at the style's default; other colours are stored as RGB without the
            // alpha byte.
            if (font.color.isValid() && font.color != QColor(Qt::black))
                style.fontColour = int(font.color.rgb() & 0xFFFFFF);
            style.align = cellAlign(HAlign(cell.item->hAlign));
            if (const QColor fill = textFill(report.pages[size_t(row.page)], cell.item); fill.isValid())
                style.fill = int(fill.rgb() & 0xFFFFFF);
            const DisplayFormat *format = cell.item->format >= 0 ? &report.formats[size_t(cell.item->format)] : nullptr;
            // Joined texts are strings by now and get no number format. The item's own value is
            // passed because workbookNumberFormat does its own date and time conversion.
            if (!cell.item->value.isNull() && cell.value.typeId() != QMetaType::QString)
                style.numberFormat = workbookNumberFormat(format, cell.item->value);
            // columnOf counts from 0, the sheet's columns from 1.
            cells.append({column + 1, cell.value, style});
        }
        if (!sheet.addRow(cells, &result.cutTexts))
            throw cannotWrite(path, sheet.error());
    }
    if (progress)
        progress(pages, pages);
    QString error;
    // Finishing can fail too, so the result is returned only after this check.
    if (!sheet.finish(&error))
        throw cannotWrite(path, error);
    return result;
}

ExportResult writeCsv(const PreparedReport &report, const QString &path)
{
    const std::vector<PageRow> rows = pageRows(report);
    const std::vector<double> edges = columnEdges(rows);
    ExportTable table;
    for (size_t c = 0; c < edges.size(); ++c)
        table.columns.append({QString(), QString(), ExportColumn::Kind::Text});
    for (const PageRow &row : rows) {
        // One slot per column edge; columns without a text in this row keep an empty value, so
        // later values stay in place.
        QVariantList values(qsizetype(edges.size()));
        for (const auto &[column, cell] : rowCells(row, edges))
            values[column] = cell.text;
        table.rows.append(values);
    }
    ExportResult result{{path}};
    // Characters that Windows-1254 cannot hold are replaced, and the result records them in
    // replacedCharacters.
    const QByteArray bytes = encodeWindows1254Replacing(separatedText(table, QLatin1Char(';'), false), &result.replacedCharacters);
    QString error;
    if (!writeWholeFile(path, bytes, &error))
        throw cannotWrite(path, error);
    return result;
}

} // namespace report
