/*
 * Paints prepared pages with QPainter in report units, leaving the fit to the device to one scale
 * set in drawPage. drawPage walks the items in stored order, sets a clip where one is needed and
 * hands each to drawItem, which picks the drawing by kind. renderPage uses the same path on an
 * image, and pageLayout describes the sheet for outputs that need a paper size.
 */
#include "engine/PageRenderer.h"

#include "engine/DotMatrix.h"
#include "engine/TextLayout.h"
#include "engine/Units.h"

#include <QPageSize>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// The width is in report units and grows with the painter's scale. Qt draws a pen of width 0 as a
// line one pixel wide, so callers must test for a positive width first. Flat caps end a line
// exactly at its end points, and mitre joins keep the corners of shapes sharp.
QPen outline(const PageItem &item)
{
    QPen pen(item.lineColor, item.lineWidth);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

bool visibleFill(const QColor &c)
{
    return c.isValid() && c.alpha() > 0;
}

// Fills first, so that the frame lies over the fill. The sides are separate lines because any mix
// of them may be set in detail; unlike a CSS border, each is centred on the edge of the box.
void drawBox(QPainter &painter, const PageItem &item)
{
    const QRectF &r = item.rect;
    if (visibleFill(item.fill))
        painter.fillRect(r, item.fill);
    if (!(item.detail & FrameAll) || item.lineWidth <= 0)
        return;
    painter.setPen(outline(item));
    if (item.detail & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.detail & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.detail & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.detail & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawShape(QPainter &painter, const PageItem &item)
{
    const QRectF &r = item.rect;
    // Pen and brush are both set even when nothing is to be drawn with them, since the painter
    // still holds those of the previous item.
    painter.setPen(item.lineWidth > 0 ? outline(item) : QPen(Qt::NoPen));
    painter.setBrush(visibleFill(item.fill) ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    switch (ShapeKind(item.detail)) {
    case ShapeKind::Rectangle: painter.drawRect(r); break;
    case ShapeKind::RoundRectangle: {
        const double radius = std::min(r.width(), r.height()) / 4;
        painter.drawRoundedRect(r, radius, radius);
        break;
    }
    case ShapeKind::Ellipse: painter.drawEllipse(r); break;
    case ShapeKind::Triangle:
        painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}));
        break;
    case ShapeKind::Diamond:
        painter.drawPolygon(QPolygonF({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()),
                                       QPointF(r.center().x(), r.bottom()), QPointF(r.left(), r.center().y())}));
        break;
    // The diagonals are lines and ignore the brush, so a fill has no effect on them.
    case ShapeKind::Diagonal1: painter.drawLine(r.topLeft(), r.bottomRight()); break;
    case ShapeKind::Diagonal2: painter.drawLine(r.bottomLeft(), r.topRight()); break;
    }
    painter.setBrush(Qt::NoBrush);
}

void drawItem(QPainter &painter, const PreparedReport &report, const PageItem &item, const CharacterGrid &grid)
{
    switch (item.kind) {
    case ItemKind::Text:
        // On a page with a character grid the text is laid out in rows by gridRows and drawn at
        // the grid's line height; otherwise it is laid out in its box with its own alignment and
        // wrapping.
        if (grid.isSet())
            drawCharacterLines(painter, gridRows(item, grid).join(QLatin1Char('\n')), report.fonts[item.font],
                               item.rect.topLeft(), grid.lineHeight);
        else if (!item.text.isEmpty())
            drawTextInBox(painter, item.text, report.fonts[item.font], item.rect, item.clip, HAlign(item.hAlign),
                          VAlign(item.vAlign), item.wordWrap);
        return;
    case ItemKind::Box: drawBox(painter, item); return;
    case ItemKind::Line:
        if (item.lineWidth > 0) {
            painter.setPen(outline(item));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        }
        return;
    case ItemKind::Picture:
        painter.drawImage(item.rect, report.pictures[size_t(item.picture)]);
        return;
    case ItemKind::Shape: drawShape(painter, item); return;
    }
}

} // namespace

void drawPage(QPainter &painter, const PreparedReport &report, int page)
{
    // A page out of range draws nothing and leaves the painter untouched.
    if (page < 0 || page >= int(report.pages.size()))
        return;
    painter.save();
    // The scale turns report units into device dots and multiplies the transform already set, so
    // an origin or zoom chosen by the caller still holds. The outer save and restore take it back,
    // which keeps it from building up when one painter draws several pages.
    if (const QPaintDevice *device = painter.device())
        painter.scale(device->logicalDpiX() / kUnitsPerInch, device->logicalDpiY() / kUnitsPerInch);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const PreparedPage &sheet = report.pages[size_t(page)];
    for (const PageItem &item : sheet.items) {
        // A text clips itself, and only when it goes beyond its box (texts on a grid are
        // laid out within theirs).
        const bool clipped = !item.clip.isNull() && (item.kind != ItemKind::Text || sheet.grid.isSet());
        if (clipped) {
            painter.save();
            // Intersecting keeps any clip the caller has set. The save and restore around the item
            // stop its clip from narrowing the items after it.
            painter.setClipRect(item.clip, Qt::IntersectClip);
        }
        drawItem(painter, report, item, sheet.grid);
        if (clipped)
            painter.restore();
    }
    painter.restore();
}

QPageLayout pageLayout(const PreparedPage &page)
{
    const bool landscape = page.orientation == Orientation::Landscape;
    // QPageSize is given the upright sheet and the orientation turns it: a landscape page of 297
    // by 210 mm is passed as 210 by 297 with Landscape. Passing the turned size as well would turn
    // it twice.
    const QSizeF portrait = landscape ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// Returns a null image for a page out of range.
QImage renderPage(const PreparedReport &report, int page, double dotsPerInch)
{
    if (page < 0 || page >= int(report.pages.size()))
        return {};
    const QSizeF size = report.pages[size_t(page)].size() * (dotsPerInch / kUnitsPerInch);
    QImage image(qRound(size.width()), qRound(size.height()), QImage::Format_RGB32);
    // An inch is 0.0254 m, so 96 dots per inch become 3780 per metre. This must be set before
    // drawing, because drawPage takes its scale from the image's resolution.
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels, so the sheet is filled before anything is painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, report, page);
    return image;
}

} // namespace report
