/*
 * Turns worksheets held in memory into one XML workbook and hands the finished bytes to
 * `writeWholeFile`. Two passes run over the cells: the first gathers the distinct looks, because
 * the style block comes before the sheets, and the second writes the cells, which name their look
 * by ID. Both passes share one style list, so an ID written in a cell matches a style already in
 * the output. Helpers in the unnamed namespace turn a look into a style element and a value into a
 * type and its text.
 */
#include "export/SpreadsheetMlFile.h"

#include "export/CsvFile.h"
#include "export/SheetName.h"
#include "export/Worksheet.h"
#include "text/DoubleText.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QXmlStreamWriter>

#include <vector>

namespace {

// One URI serves elements and attributes alike. An attribute without a prefix belongs to no
// namespace, so the URI is bound to a prefix as well as being the default.
const QString kSs = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");

QString colourText(int rgb)
{
    // Padding to six digits keeps the leading zeros: 0x00FF80 gives "#00FF80" and 255 gives
    // "#0000FF". Callers leave out -1, which stands for no colour.
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

void writeStyle(QXmlStreamWriter &xml, const QString &id, const CellStyle &s)
{
    xml.writeStartElement(kSs, QStringLiteral("Style"));
    xml.writeAttribute(kSs, QStringLiteral("ID"), id);
    // An empty element stays open for attributes until the next element is begun, so its
    // attributes must follow it directly.
    xml.writeEmptyElement(kSs, QStringLiteral("Font"));
    xml.writeAttribute(kSs, QStringLiteral("FontName"), s.fontName);
    // The C locale keeps the decimal separator a point whatever the user's settings; 10.5 is
    // written "10.5" and 10 as "10".
    xml.writeAttribute(kSs, QStringLiteral("Size"), QLocale::c().toString(s.fontSize, 'g', QLocale::FloatingPointShortest));
    if (s.bold)
        xml.writeAttribute(kSs, QStringLiteral("Bold"), QStringLiteral("1"));
    // Black is 0 and is a real colour, so the test is for a negative number, not for zero.
    if (s.fontColour >= 0)
        xml.writeAttribute(kSs, QStringLiteral("Color"), colourText(s.fontColour));
    if (s.fill >= 0) {
        xml.writeEmptyElement(kSs, QStringLiteral("Interior"));
        xml.writeAttribute(kSs, QStringLiteral("Color"), colourText(s.fill));
        xml.writeAttribute(kSs, QStringLiteral("Pattern"), QStringLiteral("Solid"));
    }
    // `Borders` is a container with one child for each side, so unlike the elements around it, it
    // needs its own end tag.
    if (s.border != CellStyle::Border::None) {
        xml.writeStartElement(kSs, QStringLiteral("Borders"));
        for (const char *position : {"Left", "Top", "Right", "Bottom"}) {
            xml.writeEmptyElement(kSs, QStringLiteral("Border"));
            xml.writeAttribute(kSs, QStringLiteral("Position"), QLatin1String(position));
            const bool dbl = s.border == CellStyle::Border::Double;
            xml.writeAttribute(kSs, QStringLiteral("LineStyle"), dbl ? QStringLiteral("Double") : QStringLiteral("Continuous"));
            xml.writeAttribute(kSs, QStringLiteral("Weight"), dbl ? QStringLiteral("3") : QStringLiteral("1"));
        }
        xml.writeEndElement();
    }
    // Alignment and wrapping share one element, so either of them is reason enough to write it.
    // General alignment has no attribute of its own and is expressed by leaving `Horizontal` out.
    if (s.align != CellStyle::Align::General || s.wrap) {
        xml.writeEmptyElement(kSs, QStringLiteral("Alignment"));
        if (s.align != CellStyle::Align::General)
            xml.writeAttribute(kSs, QStringLiteral("Horizontal"),
                               s.align == CellStyle::Align::Left     ? QStringLiteral("Left")
                               : s.align == CellStyle::Align::Centre ? QStringLiteral("Center")
                                                                     : QStringLiteral("Right"));
        if (s.wrap)
            xml.writeAttribute(kSs, QStringLiteral("WrapText"), QStringLiteral("1"));
    }
    if (!s.numberFormat.isEmpty()) {
        xml.writeEmptyElement(kSs, QStringLiteral("NumberFormat"));
        xml.writeAttribute(kSs, QStringLiteral("Format"), s.numberFormat);
    }
    xml.writeEndElement();
}

// The cell's type and text; an empty type for a cell without a value.
std::pair<QString, QString> dataOf(const QVariant &value)
{
    // The variant's own type decides, not what its text looks like: the text "12" stays a String,
    // while the integer 12 becomes a Number.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return {QStringLiteral("Boolean"), value.toBool() ? QStringLiteral("1") : QStringLiteral("0")};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Whole numbers pass through double too, which holds them exactly up to 2 to the power of
        // 53.
        return {QStringLiteral("Number"), doubleText(value.toDouble())};
    case QMetaType::QTime:
        // A time alone is a moment of the workbook's day zero.
        return {QStringLiteral("DateTime"),
                QStringLiteral("1899-12-31T") + value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))};
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A plain date becomes its midnight here, so 2024-03-01 is written as
        // 2024-03-01T00:00:00.000.
        const QDateTime dt = value.toDateTime();
        // An invalid date reports year 0, so it also leaves the switch here; its text is empty and
        // the cell ends up without a value.
        if (dt.date().year() >= 1900)
            return {QStringLiteral("DateTime"), dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
        break;   // before the workbook's first day: written as text
    }
    default:
        break;
    }
    const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    // An empty text counts as no value, and the caller then writes the cell without a `Data`
    // element.
    if (text.isEmpty())
        return {};
    return {QStringLiteral("String"), text};
}

} // namespace

QByteArray spreadsheetMlBytes(const QList<const Worksheet *> &sheets)
{
    // Every distinct look gets an ID; cells refer to theirs.
    QList<CellStyle> styles;
    // Looks a style up and appends it if it is new, so the third distinct look gets "s3". The list
    // must be complete before the style block is written: a look added later would give a cell an
    // ID that no style element carries.
    const auto styleId = [&styles](const CellStyle &s) {
        qsizetype i = styles.indexOf(s);
        if (i < 0) {
            styles << s;
            i = styles.size() - 1;
        }
        return QStringLiteral("s%1").arg(i + 1);
    };
    // This pass is run just to fill `styles`; the returned IDs are dropped. It visits the whole
    // grid of each sheet, so no look met in the second pass can be new.
    for (const Worksheet *sheet : sheets)
        for (int row = 1; row <= sheet->rowCount(); ++row)
            for (int column = 1; column <= sheet->columnCount(); ++column)
                styleId(sheet->style(row, column));

    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    // Both declarations come before the root element is started, so they land on `Workbook` and
    // hold for everything inside it.
    xml.writeNamespace(kSs, QStringLiteral("ss"));
    xml.writeDefaultNamespace(kSs);
    xml.writeStartElement(kSs, QStringLiteral("Workbook"));
    xml.writeStartElement(kSs, QStringLiteral("Styles"));
    // The ID is built from the position in the list exactly as `styleId` does it; the two forms
    // must stay alike.
    for (int i = 0; i < styles.size(); ++i)
        writeStyle(xml, QStringLiteral("s%1").arg(i + 1), styles.at(i));
    xml.writeEndElement();

    QStringList used;
    for (const Worksheet *sheet : sheets) {
        QString name = sheet->name.left(kLongestSheetName);
        // Names are compared without regard to case, as spreadsheet programs do. After "Sales", a
        // second sheet called "SALES" becomes "Sheet2", the number being its place in the
        // workbook.
        if (name.isEmpty() || used.contains(name, Qt::CaseInsensitive))
            name = QStringLiteral("Sheet%1").arg(used.size() + 1);
        used << name;
        xml.writeStartElement(kSs, QStringLiteral("Worksheet"));
        xml.writeAttribute(kSs, QStringLiteral("Name"), name);
        xml.writeStartElement(kSs, QStringLiteral("Table"));
        for (int column = 1; column <= sheet->columnCount(); ++column) {
            const double width = sheet->columnWidth(column);
            // A visible column without a set width has nothing to say and is skipped. The explicit
            // index on the columns that are written keeps them in place after such a gap.
            if (width < 0 && !sheet->isColumnHidden(column))
                continue;
            xml.writeEmptyElement(kSs, QStringLiteral("Column"));
            xml.writeAttribute(kSs, QStringLiteral("Index"), QString::number(column));
            // A width of 10 gives 10 * 5.25 + 3.75 = 56.25 points. A hidden column without a width
            // skips this and gets just its `Hidden` mark.
            if (width >= 0)   // characters of the standard font, in points
                xml.writeAttribute(kSs, QStringLiteral("Width"),
                                   QLocale::c().toString(width * 5.25 + 3.75, 'f', 2));
            if (sheet->isColumnHidden(column))
                xml.writeAttribute(kSs, QStringLiteral("Hidden"), QStringLiteral("1"));
        }
        // Cells a merged range covers are not written; its first cell says how far it reaches.
        const int rows = sheet->rowCount();
        const int columns = sheet->columnCount();
        // One flag per cell, with an unused row 0 and column 0 so that the counts from 1 index it
        // directly: with 3 columns, row 2 column 3 is at 2 * 4 + 3 = 11. Merged ranges fit inside
        // because `Worksheet::merge` grows the sheet to the last cell of the range. The factors
        // are widened before multiplying so that a large sheet does not overflow an int.
        std::vector<char> covered(size_t(rows + 1) * size_t(columns + 1), 0);
        // Finds a range by its first cell, under the same row and column arithmetic as `covered`.
        QHash<qint64, Worksheet::Range> starts;
        for (const Worksheet::Range &r : sheet->merges()) {
            starts.insert(qint64(r.firstRow) * (columns + 1) + r.firstColumn, r);
            for (int row = r.firstRow; row <= r.lastRow; ++row)
                for (int column = r.firstColumn; column <= r.lastColumn; ++column)
                    if (row != r.firstRow || column != r.firstColumn)
                        covered[size_t(row) * size_t(columns + 1) + size_t(column)] = 1;
        }
        const CellStyle plain;
        // Rows are written even when they hold no cells, while cells with no value, no look and no
        // merge are left out; the `Index` of the next cell makes up for the gap.
        for (int row = 1; row <= rows; ++row) {
            xml.writeStartElement(kSs, QStringLiteral("Row"));
            xml.writeAttribute(kSs, QStringLiteral("Index"), QString::number(row));
            for (int column = 1; column <= columns; ++column) {
                if (covered[size_t(row) * size_t(columns + 1) + size_t(column)])
                    continue;
                const QVariant value = sheet->value(row, column);
                const CellStyle &style = sheet->style(row, column);
                const auto merge = starts.constFind(qint64(row) * (columns + 1) + column);
                const bool merged = merge != starts.constEnd();
                if (value.isNull() && style == plain && !merged)
                    continue;
                xml.writeStartElement(kSs, QStringLiteral("Cell"));
                xml.writeAttribute(kSs, QStringLiteral("Index"), QString::number(column));
                xml.writeAttribute(kSs, QStringLiteral("StyleID"), styleId(style));
                // The attributes count the further cells, not the size of the range: columns 1 to
                // 4 merged from column 1 give 3. A range of a single cell gets neither attribute.
                if (merged && merge->lastColumn > column)
                    xml.writeAttribute(kSs, QStringLiteral("MergeAcross"), QString::number(merge->lastColumn - column));
                if (merged && merge->lastRow > row)
                    xml.writeAttribute(kSs, QStringLiteral("MergeDown"), QString::number(merge->lastRow - row));
                const auto [type, text] = dataOf(value);
                if (!type.isEmpty()) {
                    xml.writeStartElement(kSs, QStringLiteral("Data"));
                    xml.writeAttribute(kSs, QStringLiteral("Type"), type);
                    // The writer escapes markup characters, so the text is passed as it is.
                    xml.writeCharacters(text);
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

bool writeSpreadsheetMlFile(const QString &path, const QList<const Worksheet *> &sheets, QString *error)
{
    // The whole workbook exists in memory before the file is touched, so its size there grows with
    // the number of cells.
    return writeWholeFile(path, spreadsheetMlBytes(sheets), error);
}
