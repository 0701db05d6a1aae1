/*
 * Writes workbooks through libxlsxwriter by two routes: writeXlsxFile takes whole sheets at once,
 * XlsxRowWriter takes one sheet row by row. Both have StagedWorkbook make a temporary file, let
 * the library write to that name, and rename it over the target after the workbook has closed
 * without error. Cells of either route go through writeCell, which picks the kind of cell from the
 * value's type, with a format that Formats hands out. Columns count from 1 in the callers' data
 * and from 0 in the library, hence the subtractions at the calls.
 */
#include "export/XlsxFile.h"

#include "export/Worksheet.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Compared with QString::size(), which counts UTF-16 units. The library refuses a longer string
// with an error, and that error would end the whole export, so writeCell cuts the text first.
constexpr int kLongestText = 32767;

// The switch has no default, so a compiler that checks enumerations can point out a border kind
// added later; until it gets a case it is drawn as none.
uint8_t borderOf(CellStyle::Border border)
{
    switch (border) {
    case CellStyle::Border::Thin:
        return LXW_BORDER_THIN;
    case CellStyle::Border::Double:
        return LXW_BORDER_DOUBLE;
    case CellStyle::Border::None:
        break;
    }
    return LXW_BORDER_NONE;
}

uint8_t alignOf(CellStyle::Align align)
{
    switch (align) {
    case CellStyle::Align::Left:
        return LXW_ALIGN_LEFT;
    case CellStyle::Align::Centre:
        return LXW_ALIGN_CENTER;
    case CellStyle::Align::Right:
        return LXW_ALIGN_RIGHT;
    case CellStyle::Align::General:
        break;
    }
    return LXW_ALIGN_NONE;
}

// One workbook format per distinct style, made on first use.
class Formats {
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}

    // Searches the styles made so far one by one, so the cost of a cell grows with the number of
    // distinct styles, not of cells. The returned format belongs to the workbook and goes when the
    // workbook is closed; callers must not free it or keep it longer.
    lxw_format *operator()(const CellStyle &style)
    {
        for (const auto &[known, format] : m_made)
            if (known == style)
                return format;
        lxw_format *format = workbook_add_format(m_workbook);
        const QByteArray font = style.fontName.toUtf8();
        format_set_font_name(format, font.constData());
        format_set_font_size(format, style.fontSize);
        if (style.bold)
            format_set_bold(format);
        // Negative means the library's default colour. Zero is a real colour, black, so the test
        // must be >= 0; the fill below follows the same rule.
        if (style.fontColour >= 0)
            format_set_font_color(format, lxw_color_t(style.fontColour));
        if (style.fill >= 0) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, lxw_color_t(style.fill));
        }
        if (style.border != CellStyle::Border::None)
            format_set_border(format, borderOf(style.border));
        if (style.align != CellStyle::Align::General)
            format_set_align(format, alignOf(style.align));
        if (!style.numberFormat.isEmpty())
            format_set_num_format(format, style.numberFormat.toUtf8().constData());
        if (style.wrap)
            format_set_text_wrap(format);
        m_made.append({style, format});
        return format;
    }

private:
    // Not owned: whoever made the workbook closes it, and no format may be asked for after that.
    lxw_workbook *m_workbook;
    QList<std::pair<CellStyle, lxw_format *>> m_made;
};

// Milliseconds go into the fractional seconds: 09:30:12.250 gives the seconds 12.25.
lxw_datetime excelDateTime(const QDate &date, const QTime &time)
{
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// Goes by the type the variant holds, not by what it could be converted to, so a text "12" stays a
// text. What no case writes falls through to the text branch at the end. The result is the
// library's error code, which callers turn into a message.
lxw_error writeCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QVariant &value, lxw_format *format,
                    int *cutTexts)
{
    switch (value.typeId()) {
    // A blank still carries its format, which is how borders and fills of empty cells get into the
    // sheet.
    case QMetaType::UnknownType:
        return worksheet_write_blank(sheet, row, column, format);
    case QMetaType::Bool:
        return worksheet_write_boolean(sheet, row, column, value.toBool(), format);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // A cell stores a double, so whole numbers are exact up to 2^53 in size.
        return worksheet_write_number(sheet, row, column, value.toDouble(), format);
    // 06:00 is 21600000 ms after midnight and is written as 0.25; the cell needs a time format to
    // show it as a time.
    case QMetaType::QTime:
        // A time alone is the fraction of a day.
        return worksheet_write_number(sheet, row, column, QTime(0, 0).msecsTo(value.toTime()) / 86400000.0, format);
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // An invalid date has the year 0, so it leaves here too; its text is empty and it ends as
        // a blank.
        if (dt.date().year() < 1900)
            break;   // before the workbook's first day: written as text
        lxw_datetime when = excelDateTime(dt.date(), dt.time());
        return worksheet_write_datetime(sheet, row, column, &when, format);
    }
    default:
        break;
    }
    QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
    // Null and empty texts become a formatted blank rather than an empty string cell.
    if (text.isEmpty())
        return worksheet_write_blank(sheet, row, column, format);
    if (text.size() > kLongestText) {
        text.truncate(kLongestText);
        if (cutTexts)
            ++*cutTexts;
    }
    return worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format);
}

// Empty when written; otherwise the reason.
QString writeSheet(lxw_workbook *workbook, Formats &formats, const Worksheet &source, int *cutTexts)
{
    const QByteArray name = source.name.toUtf8();
    // A null name lets the library number the sheet itself. It returns no sheet for a name that is
    // too long, already used or holds forbidden characters.
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());
    if (!sheet)
        return QStringLiteral("\"%1\" is not a usable sheet name").arg(source.name);
    const CellStyle plain;
    for (int column = 1; column <= source.columnCount(); ++column) {
        const double width = source.columnWidth(column);
        // A negative width means none was set. Such a column is left alone unless it is hidden:
        // hiding goes through the same call, which needs some width, so the default one is passed.
        if (width < 0 && !source.isColumnHidden(column))
            continue;
        lxw_row_col_options options = {};
        options.hidden = source.isColumnHidden(column) ? 1 : 0;
        const lxw_col_t c = lxw_col_t(column - 1);
        if (lxw_error e = worksheet_set_column_opt(sheet, c, c, width < 0 ? LXW_DEF_COL_WIDTH : width, nullptr, &options))
            return QString::fromUtf8(lxw_strerror(e));
    }
    // Rows that some merged range covers: only their cells are looked up among the ranges.
    std::vector<bool> mergedRow(size_t(source.rowCount()) + 1, false);
    // Indexed by the 1-based row, with entry 0 unused. The bound on rowCount() keeps a range that
    // reaches below the last row from writing past the vector.
    for (const Worksheet::Range &r : source.merges())
        for (int row = r.firstRow; row <= r.lastRow && row <= source.rowCount(); ++row)
            mergedRow[size_t(row)] = true;
    auto inMerge = [&source, &mergedRow](int row, int column) {
        if (!mergedRow[size_t(row)])
            return false;
        for (const Worksheet::Range &r : source.merges())
            if (row >= r.firstRow && row <= r.lastRow && column >= r.firstColumn && column <= r.lastColumn)
                return true;
        return false;
    };
    for (int row = 1; row <= source.rowCount(); ++row) {
        for (int column = 1; column <= source.columnCount(); ++column) {
            const QVariant value = source.value(row, column);
            const CellStyle &style = source.style(row, column);
            // Unstyled empty cells are left out of the file. Cells under a merged range wait for
            // the loop below; writing them here as well would count a cut text of the first cell
            // twice.
            if ((value.isNull() && style == plain) || inMerge(row, column))
                continue;
            if (lxw_error e = writeCell(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, formats(style), cutTexts))
                return QString::fromUtf8(lxw_strerror(e));
        }
    }
    // The whole range takes the style of its first cell; values and styles of its other cells are
    // not used.
    for (const Worksheet::Range &r : source.merges()) {
        lxw_format *format = formats(source.style(r.firstRow, r.firstColumn));
        const QVariant value = source.value(r.firstRow, r.firstColumn);
        const auto row = lxw_row_t(r.firstRow - 1);
        const auto column = lxw_col_t(r.firstColumn - 1);
        // The library rejects a merge of one cell. For a real range it fills every cell with the
        // format and an empty text, so the value has to be written after this call.
        if (r.firstRow != r.lastRow || r.firstColumn != r.lastColumn) {
            if (lxw_error e = worksheet_merge_range(sheet, row, column, lxw_row_t(r.lastRow - 1),
                                                    lxw_col_t(r.lastColumn - 1), "", format))
                return QString::fromUtf8(lxw_strerror(e));
        }
        // The range's first cell holds its value (a single cell is not merged at all).
        if (lxw_error e = writeCell(sheet, row, column, value, format, cutTexts))
            return QString::fromUtf8(lxw_strerror(e));
    }
    return {};
}

// A workbook file made in a temporary file beside its target, owner-only, that replaces the
// target once complete; a workbook that is not put in place leaves nothing behind.
class StagedWorkbook {
public:
    explicit StagedWorkbook(const QString &path) : m_target(QFileInfo(path).absoluteFilePath())
    {
        const QFileInfo target(path);
        // In the target's own directory because rename() works only within one file system. The
        // leading dot hides the file on Unix while it is being written.
        QTemporaryFile temporary(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
        // The file must outlive this local object; from here on the destructor of StagedWorkbook
        // removes it.
        temporary.setAutoRemove(false);
        if (!temporary.open()) {   // made for its owner only
            m_error = temporary.errorString();
            return;
        }
        // Only the name is needed further on, since the library opens the file by itself.
        temporary.close();
        m_temporary = QFile::encodeName(temporary.fileName());
    }
    ~StagedWorkbook()
    {
        // The name is empty if the file could not be made or place() has moved it; in both cases
        // there is nothing to remove.
        if (!m_temporary.isEmpty())
            std::remove(m_temporary.constData());
    }
    StagedWorkbook(const StagedWorkbook &) = delete;
    StagedWorkbook &operator=(const StagedWorkbook &) = delete;

    const QString &error() const { return m_error; }
    const char *temporaryName() const { return m_temporary.constData(); }

    // Puts the complete workbook in place; false with the reason.
    bool place(QString *error)
    {
        if (std::rename(m_temporary.constData(), QFile::encodeName(m_target).constData()) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // The name no longer stands for a file of this object, so the destructor must not remove
        // it.
        m_temporary.clear();
        return true;
    }

private:
    QString m_target;
    QByteArray m_temporary;
    QString m_error;
};

} // namespace

bool writeXlsxFile(const QString &path, const QList<const Worksheet *> &sheets, QString *error, int *cutTexts)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    StagedWorkbook staged(path);
    if (!staged.error().isEmpty())
        return fail(staged.error());

    lxw_workbook *workbook = workbook_new(staged.temporaryName());
    if (!workbook)
        return fail(QStringLiteral("the workbook cannot be made"));
    // Shared by all sheets, so a style used on several of them is made once.
    Formats formats(workbook);
    QString written;
    for (const Worksheet *sheet : sheets)
        if (!(written = writeSheet(workbook, formats, *sheet, cutTexts)).isEmpty())
            break;
    // Closed even after a sheet has failed, because this call also frees the workbook. The sheet's
    // own error is reported first, as it came first.
    const lxw_error closed = workbook_close(workbook);
    if (!written.isEmpty())
        return fail(written);
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    QString reason;
    return staged.place(&reason) || fail(reason);
}

// Carries the writer's state between calls. Once `error` is set it stays, and addRow() and
// finish() refuse from then on.
struct XlsxRowWriter::Private {
    explicit Private(const QString &path) : staged(path) {}

    StagedWorkbook staged;
    // Null when it could not be made or finish() has closed it; the destructor closes it
    // otherwise.
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *sheet = nullptr;
    std::unique_ptr<Formats> formats;
    std::vector<lxw_row_t> breaks;
    bool breakNext = false;
    // The rows written so far, and so also the 0-based index of the next one.
    int rows = 0;
    QString error;
};

XlsxRowWriter::XlsxRowWriter(const QString &path, const QString &sheetName) : d(std::make_unique<Private>(path))
{
    if (!d->staged.error().isEmpty()) {
        d->error = d->staged.error();
        return;
    }
    lxw_workbook_options options = {};
    // In this mode a row is flushed when a later one begins, so earlier rows cannot be changed.
    // Texts are stored in the cells themselves instead of the shared table.
    options.constant_memory = LXW_TRUE;
    d->workbook = workbook_new_opt(d->staged.temporaryName(), &options);
    if (!d->workbook) {
        d->error = QStringLiteral("the workbook cannot be made");
        return;
    }
    d->formats = std::make_unique<Formats>(d->workbook);
    const QByteArray name = sheetName.toUtf8();
    d->sheet = workbook_add_worksheet(d->workbook, name.isEmpty() ? nullptr : name.constData());
    if (!d->sheet)
        d->error = QStringLiteral("\"%1\" is not a usable sheet name").arg(sheetName);
}

XlsxRowWriter::~XlsxRowWriter()
{
    // Without finish() the library still writes its file here and frees its memory; `staged` is
    // destroyed afterwards and removes that file.
    if (d->workbook)
        workbook_close(d->workbook);
}

const QString &XlsxRowWriter::error() const
{
    return d->error;
}

int XlsxRowWriter::rowCount() const
{
    return d->rows;
}

void XlsxRowWriter::setColumnWidth(int column, double width)
{
    if (d->sheet && d->error.isEmpty())
        worksheet_set_column(d->sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr);
}

void XlsxRowWriter::pageBreak()
{
    // A break before the first row is dropped: its index would be 0, the value that ends the
    // library's list of breaks. Repeated calls before one row make a single break.
    d->breakNext = d->rows > 0;
}

bool XlsxRowWriter::addRow(const QList<Cell> &cells, int *cutTexts)
{
    if (!d->error.isEmpty() || !d->sheet)
        return false;
    // After 40 rows this is 40, and a break of 40 puts the 41st row at the top of a new page.
    const auto row = lxw_row_t(d->rows);
    if (d->breakNext) {
        // A workbook holds at most this many manual breaks; later pages follow without one.
        if (d->breaks.size() < 1023)
            d->breaks.push_back(row);
        d->breakNext = false;
    }
    // A failing cell leaves the row uncounted, and the stored error stops all further rows. An
    // empty list still counts as a row and leaves a gap in the sheet.
    for (const Cell &cell : cells) {
        if (lxw_error e = writeCell(d->sheet, row, lxw_col_t(cell.column - 1), cell.value, (*d->formats)(cell.style), cutTexts)) {
            d->error = QString::fromUtf8(lxw_strerror(e));
            return false;
        }
    }
    ++d->rows;
    return true;
}

bool XlsxRowWriter::finish(QString *error)
{
    const auto fail = [this, error](const QString &reason) {
        d->error = reason;
        if (error)
            *error = reason;
        return false;
    };
    if (!d->error.isEmpty())
        return fail(d->error);
    if (!d->breaks.empty()) {
        std::vector<lxw_row_t> terminated = d->breaks;
        // The library reads the array up to the first 0.
        terminated.push_back(0);
        if (lxw_error e = worksheet_set_h_pagebreaks(d->sheet, terminated.data()))
            return fail(QString::fromUtf8(lxw_strerror(e)));
    }
    const lxw_error closed = workbook_close(d->workbook);
    // Closing frees the workbook whatever it returns, so the pointer is cleared before the result
    // is looked at; otherwise the destructor would close it again.
    d->workbook = nullptr;
    if (closed != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(closed)));
    QString reason;
    return d->staged.place(&reason) || fail(reason);
}
