#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;
class QGraphicsRectItem;

// Shows a scanned image: the wheel zooms around the pointer, dragging with the left button
// marks a rectangle of the image (the selection), a click without dragging clears it.
class ImageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit ImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }
    // Fits the whole image into the view.
    void fit();
    // The current zoom: 1 is one image pixel per screen pixel.
    double zoom() const;
    void setZoom(double factor);
    // The marked rectangle in image pixels; empty when none.
    QRect selection() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF imagePoint(const QPoint &viewPoint) const;

    QImage m_image;
    QGraphicsPixmapItem *m_pixmap;
    QGraphicsRectItem *m_selection;
    QPointF m_anchor;
    bool m_selecting = false;
};
