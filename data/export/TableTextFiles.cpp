/*
 * Renders a table as HTML, XML or plain text, each built completely in a string and returned. All
 * three walk the rows in order and ask `rowStyle` for the kind and level of each; a group row
 * takes its text from its first value alone. HTML and plain text show cells through
 * `exportCellText`, as a reader would see them, while XML uses `neutralText`, so that its values
 * do not depend on display formats.
 */
#include "export/TableTextFiles.h"

#include "export/ExportTable.h"
#include "text/DoubleText.h"

#include <QDateTime>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// The names are CSS `text-align` values; whatever is neither right nor centred falls back to
// "left".
const char *alignName(ExportColumn::Align align)
{
    switch (align) {
    case ExportColumn::Align::Right:
        return "right";
    case ExportColumn::Align::Centre:
        return "center";
    default:
        return "left";
    }
}

// These words are part of the XML format, so changing one changes what readers of the files must
// expect.
const char *kindName(ExportColumn::Kind kind)
{
    switch (kind) {
    case ExportColumn::Kind::Integer:
        return "integer";
    case ExportColumn::Kind::Number:
        return "number";
    case ExportColumn::Kind::Date:
        return "date";
    case ExportColumn::Kind::DateTime:
        return "datetime";
    case ExportColumn::Kind::Time:
        return "time";
    case ExportColumn::Kind::Boolean:
        return "boolean";
    case ExportColumn::Kind::Text:
        break;
    }
    return "text";
}

const char *rowKindName(ExportRowKind kind)
{
    switch (kind) {
    case ExportRowKind::Group:
        return "group";
    case ExportRowKind::Summary:
        return "summary";
    case ExportRowKind::Data:
        break;
    }
    return "data";
}

// A value in a form that reads the same everywhere.
QString neutralText(const QVariant &value)
{
    // Integers and texts need no case of their own: they take the default branch, where `toString`
    // gives plain digits or the text unchanged. An empty variant gives an empty string, which
    // `xmlTableText` turns into an empty element.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        // Times and moments are written to the second; milliseconds are dropped.
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace

QString htmlTableText(const ExportTable &table)
{
    const int columns = int(table.columns.size());
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\" />\n<title>") +
           table.title.toHtmlEscaped() + QStringLiteral("</title>\n<style>\n"
                                                       "table { border-collapse: collapse; font-family: Arial, sans-serif; font-size: 10pt; }\n"
                                                       "th, td { border: 1px solid #a0a0a0; padding: 2px 4px; }\n"
                                                       "th { background: #e8e8e8; }\n"
                                                       "tr.group td { background: #e2e8f0; font-weight: bold; }\n"
                                                       "tr.summary td { background: #f2f2f2; font-weight: bold; }\n"
                                                       "</style>\n</head>\n<body>\n<table>\n");
    // The column group is written if at least one column has a width above zero.
    bool widths = false;
    for (const ExportColumn &c : table.columns)
        widths = widths || c.width > 0;
    if (widths) {
        out += QStringLiteral("<colgroup>");
        // `col` elements apply by position, so a column without a width still needs one; leaving
        // it out would move the later widths one column to the left.
        for (const ExportColumn &c : table.columns)
            out += c.width > 0 ? QStringLiteral("<col style=\"width: %1px\" />").arg(c.width) : QStringLiteral("<col />");
        out += QStringLiteral("</colgroup>\n");
    }
    out += QStringLiteral("<thead><tr>");
    for (const ExportColumn &c : table.columns)
        out += QStringLiteral("<th>") + c.title.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &values = table.rows.at(r);
        const ExportRowStyle style = table.rowStyle(r);
        // A group row replaces the cells of the whole line, so the cell loop below is skipped for
        // it.
        if (style.kind == ExportRowKind::Group) {
            // The span is kept at 1 or more for a table without columns. The indent starts from
            // the 4px side padding of the style sheet, so level 0 lines up with ordinary cells and
            // level 2 gives 4 + 16 * 2 = 36px. The row's text is joined on after the `arg` calls,
            // so a "%1" inside it is left alone.
            out += QStringLiteral("<tr class=\"group\"><td colspan=\"%1\" style=\"padding-left: %2px\">")
                       .arg(qMax(1, columns))
                       .arg(4 + 16 * style.level) +
                   values.value(0).toString().toHtmlEscaped() + QStringLiteral("</td></tr>\n");
            continue;
        }
        out += style.kind == ExportRowKind::Summary ? QStringLiteral("<tr class=\"summary\">") : QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c) {
            const ExportColumn &column = table.columns.at(c);
            // `value(c)` yields an empty variant when the row is shorter than the column list,
            // where `at(c)` would be out of range. The other loops over cells rely on this too.
            const QString text = exportCellText(column, values.value(c));
            out += QStringLiteral("<td style=\"text-align: %1\">").arg(QLatin1String(alignName(column.alignment()))) +
                   text.toHtmlEscaped() + QStringLiteral("</td>");
        }
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    return out;
}

QString xmlTableText(const ExportTable &table)
{
    QString out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("table"));
    xml.writeAttribute(QStringLiteral("title"), table.title);
    xml.writeStartElement(QStringLiteral("columns"));
    for (const ExportColumn &c : table.columns) {
        // The attributes belong to this element because they follow it before anything else is
        // written.
        xml.writeEmptyElement(QStringLiteral("column"));
        xml.writeAttribute(QStringLiteral("name"), c.name);
        xml.writeAttribute(QStringLiteral("title"), c.title);
        xml.writeAttribute(QStringLiteral("kind"), QLatin1String(kindName(c.kind)));
    }
    xml.writeEndElement();
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &values = table.rows.at(r);
        const ExportRowStyle style = table.rowStyle(r);
        xml.writeStartElement(QStringLiteral("row"));
        xml.writeAttribute(QStringLiteral("kind"), QLatin1String(rowKindName(style.kind)));
        xml.writeAttribute(QStringLiteral("level"), QString::number(style.level));
        // A group row has just its text, so it gets one element whatever the number of columns.
        const int cells = style.kind == ExportRowKind::Group ? 1 : int(table.columns.size());
        for (int c = 0; c < cells; ++c) {
            const QString text = neutralText(values.value(c));
            // An empty cell still gets its element: values are matched to columns by position, and
            // a skipped one would shift those after it.
            if (text.isEmpty())
                xml.writeEmptyElement(QStringLiteral("value"));
            else
                xml.writeTextElement(QStringLiteral("value"), text);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QString plainTableText(const ExportTable &table, const TextTableOptions &options)
{
    const int columns = int(table.columns.size());
    // Measuring and printing both use this, so the measured widths include `begin` and `end` and
    // match what is printed.
    const auto cellText = [&](int row, int c) {
        return options.begin + exportCellText(table.columns.at(c), table.rows.at(row).value(c)) + options.end;
    };
    QList<int> widths(columns, 0);
    // Widths matter just for padded output. With a separator this pass over the table is saved and
    // the widths stay 0, unused.
    if (options.separator.isEmpty()) {
        for (int c = 0; c < columns; ++c)
            widths[c] = int((options.begin + table.columns.at(c).title + options.end).size());
        for (int r = 0; r < table.rows.size(); ++r) {
            // Group rows are printed outside the columns, so a long group text must not widen the
            // first column.
            if (table.rowStyle(r).kind == ExportRowKind::Group)
                continue;
            for (int c = 0; c < columns; ++c)
                widths[c] = std::max(widths[c], int(cellText(r, c).size()));
        }
    }
    // Serves the title line and the data lines alike. In padded output it reads one cell per
    // column, so the list it gets must be as long as the column list.
    const auto line = [&](const QStringList &cells) {
        if (!options.separator.isEmpty())
            return cells.join(options.separator);
        QStringList padded;
        for (int c = 0; c < columns; ++c) {
            // Titles follow the alignment of their column too. In a column 6 wide, "12.5" gets two
            // blanks in front if aligned right and two behind otherwise; centred columns are
            // padded like left ones.
            const bool right = table.columns.at(c).alignment() == ExportColumn::Align::Right;
            // The last cell of a line is not padded on its right.
            padded << (right ? cells.at(c).rightJustified(widths[c])
                             : c + 1 == columns ? cells.at(c) : cells.at(c).leftJustified(widths[c]));
        }
        return padded.join(QLatin1Char(' '));
    };
    QString out;
    QStringList titles;
    for (const ExportColumn &c : table.columns)
        titles << options.begin + c.title + options.end;
    out += line(titles) + QStringLiteral("\r\n");
    for (int r = 0; r < table.rows.size(); ++r) {
        const ExportRowStyle style = table.rowStyle(r);
        if (style.kind == ExportRowKind::Group) {
            // The indent stands before `begin`, so level 2 gives four blanks and then the
            // decorated text. Neither the separator nor the column widths apply here.
            out += QString(2 * style.level, QLatin1Char(' ')) + options.begin + table.rows.at(r).value(0).toString() +
                   options.end + QStringLiteral("\r\n");
            continue;
        }
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << cellText(r, c);
        out += line(cells) + QStringLiteral("\r\n");
    }
    return out;
}
