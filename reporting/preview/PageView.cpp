/*
 * Lays the pages of a prepared report out as rectangles in one tall content area, scrolls over it
 * and paints the pages that show. A new report, zoom or view size runs through applyMode, which
 * settles the factor, and relayout, which rebuilds the rectangles and the scroll ranges; painting,
 * scrolling and showPage then work from those rectangles. Page pictures are kept by page number
 * alone, so they have to be dropped whenever the zoom or the report changes. The current page
 * follows the scroll bar, except while showPage moves the bar itself.
 */
#include "preview/PageView.h"

#include "engine/PageRenderer.h"
#include "engine/Units.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

constexpr int kGap = 10;   // between pages and around them, in pixels
// Pages larger than this many pixels are drawn straight onto the view, not kept as pictures.
constexpr qint64 kLargestKeptPage = 16'000'000;

} // namespace

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(true);
    // Both roles get the grey, so the desk looks the same whichever of them the viewport fills its
    // background with.
    QPalette desk = viewport()->palette();
    desk.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    desk.setColor(QPalette::Base, QColor(0x80, 0x80, 0x80));
    viewport()->setPalette(desk);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    m_images.setMaxCost(64 * 1024 * 1024);   // bytes of kept page pictures
}

void PageView::setReport(std::shared_ptr<const PreparedReport> report)
{
    m_report = std::move(report);
    m_images.clear();
    // Forgetting the page first makes wholePageZoom measure page 0 of the new report, and lets
    // showPage(0) announce page 0 even if the old report stood there too.
    m_current = -1;
    applyMode();
    relayout();
    if (pageCount() > 0)
        showPage(0);
    else
        setCurrent(-1);
    viewport()->update();
}

int PageView::pageCount() const
{
    return m_report ? int(m_report->pages.size()) : 0;
}

QRect PageView::pageRect(int page) const
{
    return page >= 0 && page < int(m_pages.size()) ? m_pages[size_t(page)] : QRect();
}

// Places the pages from the current m_zoom. Two pages of 800 x 1000 units at zoom 0.5 become 400 x
// 500 pixels with their tops at 10 and 520, and the content is 420 x 1030. In a view 600 wide they
// start at 100 from the left, and with a height of 400 the vertical bar runs from 0 to 630.
void PageView::relayout()
{
    m_pages.clear();
    int width = 0;
    int y = kGap;
    for (int p = 0; p < pageCount(); ++p) {
        const QSizeF size = m_report->pages[size_t(p)].size() * m_zoom;
        // At least one pixel each way, so that a tiny page at a small zoom still has a rectangle
        // that can be hit and painted.
        const QSize pixels(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))));
        m_pages.emplace_back(QPoint(0, y), pixels);
        width = std::max(width, pixels.width());
        y += pixels.height() + kGap;
    }
    m_content = QSize(width + 2 * kGap, y);
    // Pages stand in the middle of the content, or of the view when it is wider.
    const int across = std::max(m_content.width(), viewport()->width());
    for (QRect &r : m_pages)
        r.moveLeft((across - r.width()) / 2);
    horizontalScrollBar()->setRange(0, std::max(0, m_content.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, m_content.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// With a vertical bar showing, a view 820 pixels wide leaves 800 for the sheet, so a widest page
// of 1000 units gives 0.8.
double PageView::pageWidthZoom() const
{
    double widest = 0;
    for (int p = 0; p < pageCount(); ++p)
        widest = std::max(widest, m_report->pages[size_t(p)].size().width());
    if (widest <= 0)
        return 1;
    // The room of the view without a vertical scroll bar's width, so that a fit never
    // needs a horizontal one.
    const int room = viewport()->width() - 2 * kGap - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
    return std::clamp(room / widest, kMinimumZoom, kMaximumZoom);
}

double PageView::wholePageZoom() const
{
    const int page = std::max(0, m_current);
    if (page >= pageCount())
        return 1;
    const QSizeF size = m_report->pages[size_t(page)].size();
    const double across = (viewport()->width() - 2 * kGap) / size.width();
    const double down = (viewport()->height() - 2 * kGap) / size.height();
    return std::clamp(std::min(across, down), kMinimumZoom, kMaximumZoom);
}

// Changes m_zoom only; the caller has to lay the pages out afterwards. A fixed factor stays as it
// is.
void PageView::applyMode()
{
    if (m_mode == ZoomMode::PageWidth)
        m_zoom = pageWidthZoom();
    else if (m_mode == ZoomMode::WholePage)
        m_zoom = wholePageZoom();
}

void PageView::setZoom(double factor)
{
    m_mode = ZoomMode::Factor;
    const double zoom = std::clamp(factor, kMinimumZoom, kMaximumZoom);
    // The signal goes out even without a change, so that a listener showing some other text for
    // the zoom can put it right.
    if (zoom == m_zoom) {
        emit zoomChanged(m_zoom);
        return;
    }
    m_zoom = zoom;
    zoomApplied();
}

void PageView::setZoomMode(ZoomMode mode)
{
    // Leaving a fitted mode this way keeps the factor it had reached, so nothing needs laying out
    // again.
    if (mode == ZoomMode::Factor) {
        m_mode = mode;
        return;
    }
    m_mode = mode;
    applyMode();
    zoomApplied();
}

void PageView::zoomApplied()
{
    // Remembered before relayout, because a shrinking scroll range can move the bar, and
    // scrollContentsBy would then make another page current.
    const int page = m_current;
    m_images.clear();
    relayout();
    if (page >= 0)
        showPage(page);
    viewport()->update();
    emit zoomChanged(m_zoom);
}

void PageView::showPage(int page, double top)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    const QRect r = pageRect(page);
    // Near the end the bar can't scroll far enough to bring a page to the top. With 1030 pixels of
    // content in a view of 800 it stops at 230, where scrollContentsBy would still find the first
    // page; the flag keeps it from overruling the page asked for.
    m_scrollingToPage = true;
    verticalScrollBar()->setValue(r.top() - kGap + int(std::lround(top * m_zoom)));
    m_scrollingToPage = false;
    setCurrent(page);
    viewport()->update();
}

void PageView::setCurrent(int page)
{
    if (page == m_current)
        return;
    m_current = page;
    emit currentPageChanged(page);
}

void PageView::scrollContentsBy(int dx, int dy)
{
    viewport()->update();
    // Sideways scrolling leaves the current page alone.
    if (m_scrollingToPage || dy == 0 || m_pages.empty())
        return;
    // The first page that still shows below the view's top edge.
    const int y = verticalScrollBar()->value();
    const auto it = std::find_if(m_pages.begin(), m_pages.end(), [y](const QRect &r) { return r.bottom() > y; });
    setCurrent(it == m_pages.end() ? int(m_pages.size()) - 1 : int(it - m_pages.begin()));
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const double before = m_zoom;
    applyMode();
    // Even at an unchanged zoom the scroll ranges and the centring depend on the view's size, so
    // the pages are laid out in both cases.
    if (m_zoom != before)
        zoomApplied();
    else
        relayout();
}

QImage PageView::pageImage(int page)
{
    if (const QImage *kept = m_images.object(page))
        return *kept;
    // The picture is drawn in device pixels and marked with their ratio, so it stays sharp on a
    // dense screen and still covers the page's rectangle in view pixels.
    const qreal ratio = devicePixelRatioF();
    QImage image = renderPage(*m_report, page, kUnitsPerInch * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    const qint64 bytes = image.sizeInBytes();
    // QCache owns the copy and deletes at once an object that costs more than its maximum. Capping
    // the cost lets a larger picture in as well, at the price of pushing out the others.
    m_images.insert(page, new QImage(image), int(std::min<qint64>(bytes, m_images.maxCost())));
    return image;
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // Rectangles are in content pixels: the exposed area is moved into content coordinates for the
    // test below, and the painter is moved the opposite way.
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect visible = event->rect().translated(offset);
    painter.translate(-offset);
    for (int p = 0; p < int(m_pages.size()); ++p) {
        const QRect r = m_pages[size_t(p)];
        if (!r.intersects(visible))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(0x50, 0x50, 0x50));   // the sheet's shadow
        // Widened before multiplying, since the product of two large sides may not fit an int.
        const qint64 pixels = qint64(r.width()) * r.height();
        if (pixels <= kLargestKeptPage) {
            painter.drawImage(r.topLeft(), pageImage(p));
            continue;
        }
        painter.save();
        painter.fillRect(r, Qt::white);
        painter.setClipRect(r.intersected(visible));
        painter.translate(r.topLeft());
        // drawPage maps report units by the device's resolution; the zoom comes on top.
        const double dpi = viewport()->logicalDpiX();
        // At a view resolution equal to kUnitsPerInch the scale is just the zoom; at twice that
        // resolution it is half the zoom, which evens out drawPage's own mapping.
        painter.scale(m_zoom * kUnitsPerInch / dpi, m_zoom * kUnitsPerInch / viewport()->logicalDpiY());
        drawPage(painter, *m_report, p);
        painter.restore();
    }
}

} // namespace report
