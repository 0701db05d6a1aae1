#pragma once

#include "engine/PreparedReport.h"
#include "preview/ZoomText.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

#include <memory>
#include <vector>

namespace report {

// The pages of a prepared report one below the other on a grey desk, at a zoom factor (1
// is the sheet's own size at 96 dots per inch) or fitted to the window's width or to a
// whole page. The current page is the one the user scrolled to or was shown last.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    void setReport(std::shared_ptr<const PreparedReport> report);
    const std::shared_ptr<const PreparedReport> &report() const { return m_report; }
    int pageCount() const;
    // 0-based; -1 without pages.
    int currentPage() const { return m_current; }
    // Scrolls page `page` into view, `top` report units from its top at the view's top.
    void showPage(int page, double top = 0);

    double zoom() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    void setZoom(double factor);
    void setZoomMode(ZoomMode mode);
    // The factors that fit the widest page's width, and the current page whole, into the view.
    double pageWidthZoom() const;
    double wholePageZoom() const;

    // Where a page stands in the scrolled content, in pixels.
    QRect pageRect(int page) const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(double factor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void relayout();
    void applyMode();
    // Lays the pages out again at the new zoom, the current page kept in view.
    void zoomApplied();
    void setCurrent(int page);
    QImage pageImage(int page);

    std::shared_ptr<const PreparedReport> m_report;
    double m_zoom = 1;
    ZoomMode m_mode = ZoomMode::Factor;
    std::vector<QRect> m_pages;   // in content pixels
    QSize m_content;
    int m_current = -1;
    bool m_scrollingToPage = false;
    QCache<int, QImage> m_images;
};

} // namespace report
