/*
 * Opens an .xlsx container and turns its XML parts into sheet names, styles and cells. The
 * constructor reads the list of sheets, the shared texts and the styles once; sheet() then parses
 * one worksheet part per call and resolves its cells against those lists, so they have to be
 * filled first. Each part is fetched through part(), which gives empty data for one that is
 * absent. The number format of a cell's style decides whether its number is handed out as a date.
 * Problems are kept as text in m_error, which callers have to check themselves.
 */
#include "export/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// The codes of the built-in number formats a workbook refers to by number.
QString builtInFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 49: return QStringLiteral("@");
    // An id not listed gets a made-up code with none of the letters isDateFormat() looks for, so
    // numbers under it stay numbers.
    default: return QStringLiteral("builtin:%1").arg(id);
    }
}

// The day numbers of 1 January of the year 1 and of the day after 31 December 9999.
constexpr double kFirstSerial = -693593;
constexpr double kPastLastSerial = 2958466;

// A workbook's day number as a date and time: days since 30 December 1899. Null for a
// number outside the years 1 to 9999.
QDateTime fromSerial(double serial)
{
    // Written as a negated range so that NaN, which fails every comparison, gives null as well.
    // Checking first also keeps the product below well within a qint64.
    if (!(serial >= kFirstSerial && serial < kPastLastSerial))
        return {};
    // The conversion cuts towards zero, so half a millisecond is added away from zero to round:
    // 43199999.9999 becomes 43200000, not 43199999.
    const qint64 ms = qint64(serial * 86400000.0 + (serial >= 0 ? 0.5 : -0.5));
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms);
}

// Needs cell.raw complete, with shared texts already resolved, so sheet() calls it at the cell's
// end tag.
QVariant typedValue(const XlsxCell &cell, const QList<XlsxCellStyle> &styles)
{
    if (cell.type == QLatin1String("b"))
        return cell.raw == QLatin1String("1");
    // A cell without a type attribute is a number.
    if (cell.type.isEmpty() || cell.type == QLatin1String("n")) {
        bool ok = false;
        const double number = cell.raw.toDouble(&ok);
        // A styled blank has no text to convert and comes back as an empty string.
        if (!ok)
            return cell.raw;
        // The style index comes from the file, so it is checked before use. A number under a date
        // format that lies outside the range of dates is returned as a plain number.
        if (cell.style >= 0 && cell.style < styles.size() && styles.at(cell.style).isDateFormat())
            if (const QDateTime date = fromSerial(number); date.isValid())
                return date;
        return number;
    }
    return cell.raw;
}

} // namespace

bool XlsxCellStyle::isDateFormat() const
{
    // Date and time codes outside quoted texts, escapes and bracketed parts (colours,
    // conditions); "General" holds none of them in that sense.
    if (numberFormat.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    // One pass with two states. In [Red]0.00 the "d" of the colour is inside brackets and does not
    // count; in [h]:mm:ss the bracketed h is passed over too, but the m after it settles the
    // answer.
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < numberFormat.size(); ++i) {
        const QChar c = numberFormat.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == QLatin1Char('\\')) {
            // Skips the escaped character; after a trailing backslash the index passes the end and
            // the loop stops.
            ++i;
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            // Held at 0, so a stray closing bracket cannot make the depth negative and hide the
            // codes after it.
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

XlsxCell XlsxSheet::cell(int row, int column) const
{
    // Cells are keyed by the reference as the file spells it. A position without a cell gives a
    // default XlsxCell, whose value is an invalid QVariant.
    return cells.value(XlsxReader::reference(row, column));
}

XlsxSheet::Column XlsxSheet::column(int index) const
{
    // The first range that covers the column wins; without one the width is -1 and the column is
    // not hidden.
    for (const ColumnRange &range : m_columns)
        if (index >= range.first && index <= range.last)
            return range.column;
    return {};
}

XlsxReader::XlsxReader(const QString &path) : m_path(path)
{
    int code = 0;
    // Reading only; the destructor can therefore drop the archive with zip_discard(), which writes
    // nothing.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return;
    }
    // Skipped when the archive did not open, so m_zip is set in all three. Any of them may set
    // m_error.
    readWorkbook();
    readSharedStrings();
    readStyles();
}

XlsxReader::~XlsxReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

QByteArray XlsxReader::part(const QString &name)
{
    if (!m_zip)
        return {};
    const QByteArray entry = name.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An absent part is not an error here: a workbook without shared texts, for instance, may lack
    // that part. It is for the caller to judge the empty result.
    if (zip_stat(m_zip, entry.constData(), 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(m_zip, entry.constData(), 0);
    if (!file) {
        m_error = QStringLiteral("%1: %2 cannot be read").arg(m_path, name);
        return {};
    }
    // Read as it arrives, never sized by what the container declares.
    QByteArray data;
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        // Tested before the block is appended, so the data held never passes the limit.
        if (data.size() + got > kMostPartBytes) {
            m_error = QStringLiteral("%1: %2 inflates to more than %3 MB").arg(m_path, name).arg(kMostPartBytes / (1024 * 1024));
            zip_fclose(file);
            return {};
        }
        data.append(buffer, qsizetype(got));
    }
    if (got < 0)
        m_error = QStringLiteral("%1: %2 cannot be inflated").arg(m_path, name);
    zip_fclose(file);
    return data;
}

QString XlsxReader::reference(int row, int column)
{
    QString letters;
    // Column letters have no zero digit, hence the c - 1 in both places. For 28, 27 % 26 = 1 gives
    // B and 27 / 26 = 1 goes on to give A, so the result is AB; 26 gives Z and stops.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The inverse of reference(), also taking small letters. Row and column are set only on success,
// so the caller's values survive a failure.
bool XlsxReader::parseReference(const QString &reference, int *row, int *column)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        const int letter = reference.at(i).toUpper().unicode() - u'A' + 1;
        // Letters outside A to Z are refused, though isLetter() lets them in. Testing c before it
        // is multiplied keeps a long run of letters from overflowing the int.
        if (letter < 1 || letter > 26 || c > kMostColumns)
            return false;
        // For XFD: 24, then 24 * 26 + 6 = 630, then 630 * 26 + 4 = 16384, the last column allowed.
        c = c * 26 + letter;
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (!ok || c == 0 || c > kMostColumns || r <= 0)
        return false;
    *row = r;
    *column = c;
    return true;
}

void XlsxReader::readWorkbook()
{
    // Sheets name their part by a relationship id, so the relationships are read into this map
    // before the workbook itself.
    QHash<QString, QString> targets;
    QXmlStreamReader rels(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship"))
            targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                           rels.attributes().value(QLatin1String("Target")).toString());
    }
    QXmlStreamReader xml(part(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
            // Names and parts are appended together and share one index, which sheet() relies on.
            m_sheetNames << xml.attributes().value(QLatin1String("name")).toString();
            QString target = targets.value(xml.attributes().value(QLatin1String("r:id")).toString());
            // A target with a leading slash counts from the container's root, any other from the
            // folder of the workbook part: worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml.
            m_sheetParts << (target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target);
        }
    }
    // An error set while fetching the parts says more than this one and is kept.
    if (m_sheetNames.isEmpty() && m_error.isEmpty())
        m_error = QStringLiteral("%1 holds no sheet").arg(m_path);
}

void XlsxReader::readSharedStrings()
{
    QXmlStreamReader xml(part(QStringLiteral("xl/sharedStrings.xml")));
    // A text with mixed formatting is split over several t elements within one si; they are joined
    // here. An empty si is added too, since cells refer to these texts by position.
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

void XlsxReader::readStyles()
{
    // Fonts, fills and borders are collected by position, then put together for each xf under
    // cellXfs. This counts on those lists coming before cellXfs in the part, as the format orders
    // them.
    QHash<int, QString> formats;
    QList<XlsxCellStyle> fonts;
    QStringList fills;
    QStringList borders;
    QXmlStreamReader xml(part(QStringLiteral("xl/styles.xml")));
    // The list being read. The same element names occur elsewhere, such as fonts in conditional
    // formats or xf under cellStyleXfs, and must not shift the positions.
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == section) {
            section.clear();
            continue;
        }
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
            // Each font is kept as a style with just its font fields filled, so that an xf can
            // copy it and add the rest.
            if (name == QLatin1String("font"))
                fonts << XlsxCellStyle();
            else if (fonts.isEmpty())
                continue;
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
            else if (name == QLatin1String("fgColor") && !fills.isEmpty())
                fills.last() = a.value(QLatin1String("rgb")).toString();
        } else if (section == QLatin1String("borders")) {
            if (name == QLatin1String("border"))
                borders << QString();
            else if (name == QLatin1String("left") && !borders.isEmpty())
                borders.last() = a.value(QLatin1String("style")).toString();
        } else if (section == QLatin1String("cellXfs")) {
            if (name == QLatin1String("xf")) {
                // A missing index attribute reads as 0, the first entry; an index past the end
                // gives an empty default.
                XlsxCellStyle style = fonts.value(a.value(QLatin1String("fontId")).toInt());
                style.fill = fills.value(a.value(QLatin1String("fillId")).toInt());
                style.border = borders.value(a.value(QLatin1String("borderId")).toInt());
                const int format = a.value(QLatin1String("numFmtId")).toInt();
                // A code defined in the workbook goes before the built-in one with the same
                // number.
                style.numberFormat = formats.value(format, builtInFormat(format));
                m_styles << style;
            } else if (name == QLatin1String("alignment") && !m_styles.isEmpty()) {
                // The alignment element is a child of its xf, so it belongs to the style added
                // last.
                m_styles.last().align = a.value(QLatin1String("horizontal")).toString();
                m_styles.last().wrap = a.value(QLatin1String("wrapText")) == QLatin1String("1");
            }
        }
    }
}

XlsxSheet XlsxReader::sheet(int index)
{
    XlsxSheet out;
    if (index < 0 || index >= m_sheetParts.size()) {
        m_error = QStringLiteral("%1 has no sheet %2").arg(m_path).arg(index + 1);
        return out;
    }
    out.name = m_sheetNames.at(index);
    QXmlStreamReader xml(part(m_sheetParts.at(index)));
    QString ref;
    XlsxCell cell;
    // Column breaks use brk elements as well; the flag keeps them out of pageBreaks.
    bool inBreaks = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView name = xml.name();
            if (name == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                // Starts every cell afresh, so a cell without a value does not inherit the
                // previous one's text. A missing style attribute reads as style 0.
                cell = XlsxCell{a.value(QLatin1String("t")).toString(), QString(), a.value(QLatin1String("s")).toInt(), {}};
            } else if (name == QLatin1String("v")) {
                cell.raw = xml.readElementText();
                // The number in a shared-text cell is a position in m_shared; one past the end
                // gives an empty text.
                if (cell.type == QLatin1String("s"))
                    cell.raw = m_shared.value(cell.raw.toInt());
            } else if (name == QLatin1String("t") && cell.type == QLatin1String("inlineStr")) {
                // Added to rather than assigned, as an inline text may also come in several runs.
                cell.raw += xml.readElementText();
            } else if (name == QLatin1String("mergeCell")) {
                out.merges << a.value(QLatin1String("ref")).toString();
            } else if (name == QLatin1String("col")) {
                out.m_columns.append({a.value(QLatin1String("min")).toInt(), a.value(QLatin1String("max")).toInt(),
                                      XlsxSheet::Column{a.value(QLatin1String("width")).toDouble(),
                                                        a.value(QLatin1String("hidden")) == QLatin1String("1")}});
            } else if (name == QLatin1String("rowBreaks")) {
                inBreaks = true;
            } else if (name == QLatin1String("brk") && inBreaks) {
                // A break's id is the 0-based index of the row it comes above.
                out.pageBreaks << a.value(QLatin1String("id")).toInt() + 1;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("c")) {
                cell.value = typedValue(cell, m_styles);
                int row = 0;
                int column = 0;
                // Only a reference that parses can raise the counts. Styled blanks raise them as
                // well, since they are cells of the file.
                if (parseReference(ref, &row, &column)) {
                    out.rowCount = std::max(out.rowCount, row);
                    out.columnCount = std::max(out.columnCount, column);
                }
                out.cells.insert(ref, cell);
            } else if (xml.name() == QLatin1String("rowBreaks")) {
                inBreaks = false;
            }
        }
    }
    // Broken XML ends the loop early; the cells read up to that point are still returned, with the
    // error set.
    if (xml.hasError())
        m_error = QStringLiteral("%1: %2").arg(m_path, xml.errorString());
    return out;
}
