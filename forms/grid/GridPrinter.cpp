/*
 * Lays a grid's output out on pages and paints them on a printer or into a PDF file. print() and
 * writePdf() both go through paint(), which reads the rows, measures the page, splits the columns
 * into sets and the rows into chunks, and then paints one page for each pair of chunk and set. The
 * measuring leaves its results in members that the const paint methods only read, so it has to be
 * finished before the first page. Lengths are in 96ths of an inch, and the painter is scaled to
 * the device's resolution. Every printed row has the same height, which is what lets the page
 * count be worked out beforehand.
 */
#include "grid/GridPrinter.h"

#include "grid/DataGrid.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Turns the settings' millimetres into 96ths of an inch: a margin of 8 mm is about 30.2 units.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kCellPadding = 3;
constexpr double kLevelIndent = 14;

// The size is in pixels, not points, so that text measured with QFontMetricsF and text drawn
// through the scaled painter use the same units whatever the device's resolution.
QFont unitFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

const QFont &bodyFont()
{
    static const QFont font = unitFont(12);
    return font;
}

const QFont &boldFont()
{
    static const QFont font = unitFont(12, true);
    return font;
}

const QFont &pageTextFont()
{
    static const QFont font = unitFont(11);
    return font;
}

// The title's font with its point size as pixels at 96 an inch.
QFont titleFont(const QFont &font)
{
    QFont f = font;
    // 14 points become 19 pixels (14 * 96 / 72 = 18.67, rounded). A font that was given its size
    // in pixels reports a point size of -1 and is taken as 14 points.
    f.setPixelSize(std::max(1, int(std::lround((font.pointSizeF() > 0 ? font.pointSizeF() : 14) * 96.0 / 72.0))));
    return f;
}

} // namespace

GridPrinter::GridPrinter(const DataGrid &grid, const GridPageSettings &settings, bool selectedOnly)
    : m_settings(settings), m_output(grid, selectedOnly)
{
}

// Collects everything to print before any measuring, because the page count needs the number of
// rows. A failed walk gives false and leaves its reason in error.
bool GridPrinter::readRows(QString *error)
{
    m_rows.clear();
    const bool read = m_output.walk(
        [this](const GridOutputRow &row) {
            m_rows.push_back({row, false});
            return true;
        },
        error);
    if (!read)
        return false;
    // The grid's footer becomes the last row and is counted and paged like the others. As a
    // GroupFooter it gets the summary look in paintRow(); gridFooter only picks the darker grey.
    if (m_output.hasFooter()) {
        Row footer;
        footer.row.kind = DisplayRowKind::GroupFooter;
        footer.row.values = m_output.footerValues();
        footer.row.texts = m_output.footerTexts();
        footer.gridFooter = true;
        m_rows.push_back(footer);
    }
    return true;
}

// With the full page on, the painter's origin is the paper's corner rather than the printable
// area's, and the corner is where m_left and m_top are measured from.
bool GridPrinter::print(QPrinter *printer, QString *error)
{
    printer->setFullPage(true);
    return paint(*printer, error);
}

// The target file is replaced only by commit(), so a printout that fails halfway leaves an
// existing file as it was.
bool GridPrinter::writePdf(const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    {
        // The inner block ends the writer's life before commit(), so that nothing still writes to
        // the file when it is put in place.
        QPdfWriter writer(&file);
        writer.setTitle(m_settings.title);
        writer.setCreator(QStringLiteral("Corvana"));
        if (!paint(writer, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("%1 yazılamadı: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Width of the given output columns side by side, before scaling. A column counts at least 1 unit;
// the painting methods use the same minimum, so the cells add up to this width.
double GridPrinter::setWidth(const QList<int> &columns) const
{
    double width = 0;
    for (int c : columns)
        width += std::max(1, m_output.columns().at(c).width);
    return width;
}

// The steps build on each other: rows, page size, scale and column sets, rows per page, page
// count, painting. The row count per page depends on the scale, so the columns must be settled
// first.
bool GridPrinter::paint(QPagedPaintDevice &device, QString *error)
{
    // Reset first, so that pageCount() gives 0 when the printout fails before painting begins.
    m_pages = 0;
    if (!readRows(error))
        return false;
    if (!m_printed.isValid())
        m_printed = QDateTime::currentDateTime();

    m_pageMessage.clear();
    // The margins are taken out of the layout and then set to zero, since the device gets the bare
    // paper and the margins are applied here by moving the painter. The layout has to reach the
    // device before the painter begins, or the first page would not have it.
    QPageLayout layout = m_settings.pageLayout(&m_pageMessage);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    layout.setMargins(QMarginsF());
    device.setPageLayout(layout);
    const QSizeF paper = layout.fullRectPoints().size();
    m_paperWidth = paper.width() * 96.0 / 72.0;
    m_paperHeight = paper.height() * 96.0 / 72.0;

    // Rows stand between the margins, below and above the page texts when there are any.
    const double pageTextHeight = QFontMetricsF(pageTextFont()).height();
    const auto anyText = [](const std::array<QString, 3> &texts) {
        return std::any_of(texts.begin(), texts.end(), [](const QString &t) { return !t.isEmpty(); });
    };
    // A page text pushes the rows away only when it needs more room than the margin gives. With a
    // header margin of 6.35 mm (24 units) and a text 13 units high, the rows begin at 41 at the
    // earliest, even if the top margin of 8 mm ends at 30.
    m_left = margins.left() * kUnitsPerMm;
    m_top = margins.top() * kUnitsPerMm;
    if (anyText(m_settings.headerTexts))
        m_top = std::max(m_top, m_settings.headerMargin * kUnitsPerMm + pageTextHeight + 4);
    m_bottom = m_paperHeight - margins.bottom() * kUnitsPerMm;
    if (anyText(m_settings.footerTexts))
        m_bottom = std::min(m_bottom, m_paperHeight - m_settings.footerMargin * kUnitsPerMm - pageTextHeight - 4);
    m_contentWidth = std::max(10.0, m_paperWidth - m_left - margins.right() * kUnitsPerMm);

    QList<int> all;
    for (int c = 0; c < m_output.columns().size(); ++c)
        all << c;
    const double total = setWidth(all);
    // Only ever scales down; a view narrower than the paper keeps its size.
    m_scale = m_settings.fitToWidth && total > m_contentWidth ? m_contentWidth / total : 1.0;
    m_sets.clear();
    if (m_scale < 1.0 || total <= m_contentWidth) {
        m_sets << all;
    } else {
        // Fills pages from left to right without splitting a column. Widths of 300, 300 and 200 on
        // a content width of 700 give the sets {0, 1} and {2}. A column wider than the page still
        // gets a set, as an empty set takes any column.
        QList<int> set;
        double used = 0;
        for (int c : all) {
            const double w = std::max(1, m_output.columns().at(c).width);
            if (!set.isEmpty() && used + w > m_contentWidth) {
                m_sets << set;
                set.clear();
                used = 0;
            }
            set << c;
            used += w;
        }
        if (!set.isEmpty() || m_sets.isEmpty())
            m_sets << set;
    }

    m_rowHeight = QFontMetricsF(bodyFont()).height() + 2 * kCellPadding;
    m_titleHeight = m_settings.title.isEmpty() ? 0 : QFontMetricsF(titleFont(m_settings.titleFont)).height() + 8;
    // Heights from here on are in unscaled units, because rows, headers and title are all drawn
    // under m_scale: at a scale of 0.5, 700 units of paper hold 1400 units of rows.
    const double height = (m_bottom - m_top) / m_scale;
    const double heads = m_rowHeight * (m_output.showsBands() ? 2 : 1);
    // At least one row a page, even when headers and title leave no room; this also keeps the
    // division below from dividing by zero.
    m_pageRows = std::max(1, int((height - heads) / m_rowHeight));
    m_firstPageRows = std::max(1, int((height - heads - m_titleHeight) / m_rowHeight));
    const int rows = int(m_rows.size());
    // Rounds the remaining rows up to full pages: 100 rows with 30 on the first page and 32 on the
    // others give 1 + (70 + 31) / 32 = 4 chunks. No rows still give one page with the headers.
    m_chunks = rows <= m_firstPageRows ? 1 : 1 + (rows - m_firstPageRows + m_pageRows - 1) / m_pageRows;
    const int pages = m_chunks * int(m_sets.size());

    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Yazıcıya yazılamadı.");
        return false;
    }
    const double deviceScale = device.logicalDpiX() / 96.0;
    // Set before the first page is painted, because the page texts print the total.
    m_pages = pages;
    int page = 0;
    // All column sets of the same rows come one after another, before the next rows.
    for (int chunk = 0; chunk < m_chunks; ++chunk) {
        for (int set = 0; set < m_sets.size(); ++set) {
            if (page > 0)
                device.newPage();
            ++page;
            // paintPage() leaves its own shift and scale on the painter, so each page starts again
            // from the device scale.
            painter.resetTransform();
            painter.scale(deviceScale, deviceScale);
            paintPage(painter, chunk, set, page);
        }
    }
    painter.end();
    return true;
}

// Works from the paper's corner, so it must run before paintPage() shifts and scales the painter;
// the page texts therefore keep their size when the view is shrunk. The three texts share one
// full-width rectangle and differ only in alignment, so long ones can overlap.
void GridPrinter::paintPageTexts(QPainter &painter, int page) const
{
    painter.setFont(pageTextFont());
    painter.setPen(Qt::black);
    const double textHeight = QFontMetricsF(pageTextFont()).height();
    const double width = m_paperWidth - 2 * m_left;
    const QRectF top(m_left, m_settings.headerMargin * kUnitsPerMm, width, textHeight);
    const QRectF bottom(m_left, m_paperHeight - m_settings.footerMargin * kUnitsPerMm - textHeight, width, textHeight);
    const Qt::Alignment places[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i) {
        const QString head = GridPageSettings::resolved(m_settings.headerTexts[size_t(i)], page, m_pages, m_printed);
        const QString foot = GridPageSettings::resolved(m_settings.footerTexts[size_t(i)], page, m_pages, m_printed);
        if (!head.isEmpty())
            painter.drawText(top, places[i] | Qt::AlignVCenter, head);
        if (!foot.isEmpty())
            painter.drawText(bottom, places[i] | Qt::AlignVCenter, foot);
    }
}

void GridPrinter::paintPage(QPainter &painter, int chunk, int set, int page) const
{
    paintPageTexts(painter, page);
    // From here (0, 0) is the corner of the printed area, and lengths are the columns' own widths.
    painter.translate(m_left, m_top);
    painter.scale(m_scale, m_scale);
    double y = 0;
    // The title is drawn for each column set of the first chunk, so the same rows stand at the
    // same height on pages meant to lie side by side. Dividing by the scale makes its rectangle
    // span the full content width.
    if (chunk == 0 && m_titleHeight > 0) {
        painter.setFont(titleFont(m_settings.titleFont));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, m_contentWidth / m_scale, m_titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         m_settings.title);
        y += m_titleHeight;
    }
    const QList<int> &columns = m_sets.at(set);
    paintHeaders(painter, columns, y);
    y += m_rowHeight * (m_output.showsBands() ? 2 : 1);
    // With 30 rows on the first page and 32 on the others, chunk 2 begins at row 30 + 32 = 62 and
    // ends before row 94, or at the last row if that comes sooner.
    const int first = chunk == 0 ? 0 : m_firstPageRows + (chunk - 1) * m_pageRows;
    const int last = std::min(int(m_rows.size()), first + (chunk == 0 ? m_firstPageRows : m_pageRows));
    for (int r = first; r < last; ++r, y += m_rowHeight)
        paintRow(painter, m_rows[size_t(r)], columns, y);
}

// Draws the band row, when there is one, and the column headers below it. The caller moves y past
// both by the same rule of one or two row heights.
void GridPrinter::paintHeaders(QPainter &painter, const QList<int> &columns, double y) const
{
    const QColor shade = m_settings.shading ? QColor(0xD8, 0xD8, 0xD8) : QColor(Qt::white);
    const QPen line(QColor(0x80, 0x80, 0x80), 0.5);
    painter.setFont(boldFont());
    if (m_output.showsBands()) {
        // Neighbouring columns of one band share its caption.
        double x = 0;
        // Each round takes the run of columns with an equal band, i up to j, and draws one cell
        // over it. Columns without a visible band get an empty cell. A band cut by a page break
        // shows its caption on both pages, since only this set's columns are looked at.
        for (int i = 0; i < columns.size();) {
            const int band = m_output.columns().at(columns[i]).band;
            double width = 0;
            int j = i;
            while (j < columns.size() && m_output.columns().at(columns[j]).band == band)
                width += std::max(1, m_output.columns().at(columns[j++]).width);
            const QRectF cell(x, y, width, m_rowHeight);
            painter.fillRect(cell, shade);
            painter.setPen(line);
            painter.drawRect(cell);
            const bool shown = band >= 0 && band < m_output.bands().size() && m_output.bands().at(band).visible;
            if (shown) {
                painter.setPen(Qt::black);
                painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0), Qt::AlignCenter,
                                 m_output.bands().at(band).caption);
            }
            x += width;
            i = j;
        }
        y += m_rowHeight;
    }
    double x = 0;
    for (int c : columns) {
        const GridOutputColumn &column = m_output.columns().at(c);
        const QRectF cell(x, y, std::max(1, column.width), m_rowHeight);
        painter.fillRect(cell, shade);
        painter.setPen(line);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                         (column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, column.caption);
        x += cell.width();
    }
}

void GridPrinter::paintRow(QPainter &painter, const Row &printed, const QList<int> &columns, double y) const
{
    const GridOutputRow &row = printed.row;
    const QPen line(QColor(0xB0, 0xB0, 0xB0), 0.5);
    const double width = setWidth(columns);
    // A group row is one cell across the whole set, so its text repeats on the pages of every set.
    // A row on level 2 starts its text at 3 + 2 * 14 = 31 units.
    if (row.kind == DisplayRowKind::Group) {
        const QRectF cell(0, y, width, m_rowHeight);
        if (m_settings.shading)
            painter.fillRect(cell, QColor(0xE8, 0xE8, 0xE8));
        painter.setPen(line);
        painter.drawRect(cell);
        painter.setPen(Qt::black);
        painter.setFont(boldFont());
        painter.drawText(cell.adjusted(kCellPadding + row.level * kLevelIndent, 0, -kCellPadding, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, row.text);
        return;
    }
    const bool summary = row.kind == DisplayRowKind::GroupFooter;
    // The grey goes down first, in one piece, so that the cell frames and texts drawn afterwards
    // stay on top.
    if (summary && m_settings.shading)
        painter.fillRect(QRectF(0, y, width, m_rowHeight), printed.gridFooter ? QColor(0xD8, 0xD8, 0xD8)
                                                                              : QColor(0xF0, 0xF0, 0xF0));
    painter.setFont(summary ? boldFont() : bodyFont());
    double x = 0;
    for (int c : columns) {
        const GridOutputColumn &column = m_output.columns().at(c);
        const QRectF cell(x, y, std::max(1, column.width), m_rowHeight);
        painter.setPen(line);
        painter.drawRect(cell);
        // Row texts are looked up by output column, not by position in the set. An empty cell
        // still gets its frame.
        const QString text = row.texts.value(c);
        if (!text.isEmpty()) {
            painter.setPen(Qt::black);
            painter.drawText(cell.adjusted(kCellPadding, 0, -kCellPadding, 0),
                             (column.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
        }
        x += cell.width();
    }
}
