#include "XlsxReadBack.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

namespace {

QString builtInFormat(int id)
{
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 14:
        return QStringLiteral("mm-dd-yy");
    default:
        return QStringLiteral("builtin:%1").arg(id);
    }
}

} // namespace

XlsxReadBack::XlsxReadBack(const QString &path, int sheetIndex) : m_path(path)
{
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("no file ") + path;
        return;
    }
    readWorkbook();
    readSharedStrings();
    readStyles();
    if (m_error.isEmpty())
        readSheet(sheetIndex);
}

QByteArray XlsxReadBack::entry(const QString &name) const
{
    return m_entries.value(name);
}

QByteArray XlsxReadBack::readEntry(const QString &name)
{
    if (m_entries.contains(name))
        return m_entries.value(name);
    unzFile zip = unzOpen(QFile::encodeName(m_path).constData());
    if (!zip) {
        m_error = QStringLiteral("not a zip file: ") + m_path;
        return {};
    }
    QByteArray data;
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, got);
        if (got < 0)
            m_error = QStringLiteral("cannot inflate ") + name;
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    m_entries.insert(name, data);
    return data;
}

void XlsxReadBack::readWorkbook()
{
    QHash<QString, QString> targets;
    QXmlStreamReader rels(readEntry(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           rels.attributes().value(QLatin1String("Target")).toString());
    }
    QXmlStreamReader xml(readEntry(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            m_sheetNames << xml.attributes().value(QLatin1String("name")).toString();
            m_sheetFiles << QStringLiteral("xl/") + targets.value(xml.attributes().value(QLatin1String("r:id")).toString());
        }
    }
    if (m_sheetNames.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("no sheet in ") + m_path;
}

void XlsxReadBack::readSharedStrings()
{
    QXmlStreamReader xml(readEntry(QStringLiteral("xl/sharedStrings.xml")));
    QString current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            current.clear();
        else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
            current += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
            m_shared << current;
    }
}

void XlsxReadBack::readStyles()
{
    QHash<int, QString> formats;
    QList<Style> fonts;
    QStringList fills;
    QStringList borders;
    QXmlStreamReader xml(readEntry(QStringLiteral("xl/styles.xml")));
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes a = xml.attributes();
        if (name == QLatin1String("numFmt")) {
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        } else if (name == QLatin1String("fonts") || name == QLatin1String("fills") || name == QLatin1String("borders") ||
                   name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs")) {
            section = name.toString();
        } else if (section == QLatin1String("fonts")) {
            if (name == QLatin1String("font"))
                fonts << Style();
            else if (name == QLatin1String("b"))
                fonts.last().bold = true;
            else if (name == QLatin1String("sz"))
                fonts.last().fontSize = a.value(QLatin1String("val")).toDouble();
            else if (name == QLatin1String("name"))
                fonts.last().fontName = a.value(QLatin1String("val")).toString();
            else if (name == QLatin1String("color"))
                fonts.last().fontColour = a.value(QLatin1String("rgb")).toString();
        } else if (section == QLatin1String("fills")) {
            if (name == QLatin1String("fill"))
                fills << QString();
            else if (name == QLatin1String("fgColor"))
                fills.last() = a.value(QLatin1String("rgb")).toString();
        } else if (section == QLatin1String("borders")) {
            if (name == QLatin1String("border"))
                borders << QString();
            else if (name == QLatin1String("left"))
                borders.last() = a.value(QLatin1String("style")).toString();
        } else if (section == QLatin1String("cellXfs")) {
            if (name == QLatin1String("xf")) {
                Style style = fonts.value(a.value(QLatin1String("fontId")).toInt());
                style.fill = fills.value(a.value(QLatin1String("fillId")).toInt());
                style.border = borders.value(a.value(QLatin1String("borderId")).toInt());
                const int format = a.value(QLatin1String("numFmtId")).toInt();
                style.numberFormat = formats.value(format, builtInFormat(format));
                m_styles << style;
            } else if (name == QLatin1String("alignment") && !m_styles.isEmpty()) {
                m_styles.last().align = a.value(QLatin1String("horizontal")).toString();
                m_styles.last().wrap = a.value(QLatin1String("wrapText")) == QLatin1String("1");
            }
        }
    }
}

void XlsxReadBack::readSheet(int index)
{
    if (index < 0 || index >= m_sheetFiles.size()) {
        m_error = QStringLiteral("no sheet %1").arg(index);
        return;
    }
    QXmlStreamReader xml(readEntry(m_sheetFiles.at(index)));
    QString ref;
    Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            if (xml.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                cell = Cell{a.value(QLatin1String("t")).toString(), QString(), a.value(QLatin1String("s")).toInt()};
            } else if (xml.name() == QLatin1String("v")) {
                cell.value = xml.readElementText();
                if (cell.type == QLatin1String("s"))
                    cell.value = m_shared.value(cell.value.toInt());
            } else if (xml.name() == QLatin1String("t") && cell.type == QLatin1String("inlineStr")) {
                cell.value = xml.readElementText();
            } else if (xml.name() == QLatin1String("mergeCell")) {
                m_merges << a.value(QLatin1String("ref")).toString();
            } else if (xml.name() == QLatin1String("col")) {
                m_columns.append({a.value(QLatin1String("min")).toInt(), a.value(QLatin1String("max")).toInt(),
                                  Column{a.value(QLatin1String("width")).toDouble(),
                                         a.value(QLatin1String("hidden")) == QLatin1String("1")}});
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            m_cells.insert(ref, cell);
        }
    }
    if (xml.hasError())
        m_error = xml.errorString();
}

XlsxReadBack::Style XlsxReadBack::style(const QString &ref) const
{
    return m_styles.value(m_cells.value(ref).style);
}

XlsxReadBack::Column XlsxReadBack::column(int index) const
{
    for (const ColumnRange &range : m_columns)
        if (index >= range.first && index <= range.last)
            return range.column;
    return {};
}
