/*
 * Shows an image in a scene whose units are image pixels, zooms it with the wheel and lets the
 * left button draw a selection. A drag runs from press through move to release over a shared
 * anchor and flag, and selection() reads the outcome.
 */
#include "scanning/ImageView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPen>
#include <QWheelEvent>

namespace {

constexpr double kEnAz = 0.02;
constexpr double kEnCok = 32.0;

} // namespace

ImageView::ImageView(QWidget *parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setBackgroundBrush(palette().dark());
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setDragMode(QGraphicsView::NoDrag);
    m_pixmap = scene()->addPixmap(QPixmap());
    m_pixmap->setTransformationMode(Qt::SmoothTransformation);
    QPen pen(Qt::blue);
    // A cosmetic pen keeps its width on screen at any zoom.
    pen.setCosmetic(true);
    pen.setStyle(Qt::DashLine);
    m_selection = scene()->addRect(QRectF(), pen, QColor(0, 0, 255, 40));
    m_selection->setZValue(1);
    m_selection->hide();
}

void ImageView::setImage(const QImage &image)
{
    m_image = image;
    m_pixmap->setPixmap(QPixmap::fromImage(image));
    // Set explicitly because a scene rectangle left to grow by itself does not shrink for a
    // smaller image.
    scene()->setSceneRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    m_selection->hide();
}

void ImageView::fit()
{
    if (m_image.isNull())
        return;
    fitInView(m_pixmap, Qt::KeepAspectRatio);
}

double ImageView::zoom() const
{
    // One factor is enough, as fit and setZoom scale both axes alike.
    return transform().m11();
}

void ImageView::setZoom(double factor)
{
    factor = qBound(kEnAz, factor, kEnCok);
    setTransform(QTransform::fromScale(factor, factor));
}

QRect ImageView::selection() const
{
    if (!m_selection->isVisible())
        return {};
    // Rounds outwards to whole pixels: 10.4 to 20.2 becomes columns 10 to 20.
    return m_selection->rect().toAlignedRect().intersected(m_image.rect());
}

QPointF ImageView::imagePoint(const QPoint &viewPoint) const
{
    const QPointF p = mapToScene(viewPoint);
    return QPointF(qBound(0.0, p.x(), qreal(m_image.width())), qBound(0.0, p.y(), qreal(m_image.height())));
}

void ImageView::wheelEvent(QWheelEvent *event)
{
    if (m_image.isNull() || event->angleDelta().y() == 0)
        return;
    // 1.25 times 0.8 is 1, so a step in and a step out cancel unless a limit was hit.
    setZoom(zoom() * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

void ImageView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_image.isNull()) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    m_anchor = imagePoint(event->position().toPoint());
    m_selection->setRect(QRectF(m_anchor, m_anchor));
    // Stays hidden until the drag covers a pixel each way, so a plain click clears the selection.
    m_selection->hide();
}

void ImageView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_selecting) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    // Normalizing allows drags to the left or upwards.
    m_selection->setRect(QRectF(m_anchor, imagePoint(event->position().toPoint())).normalized());
    m_selection->setVisible(m_selection->rect().width() >= 1 && m_selection->rect().height() >= 1);
}

void ImageView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_selecting) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    // Takes in the release position; the flag must still be set, or the move would go to the base
    // class.
    mouseMoveEvent(event);
    m_selecting = false;
}
