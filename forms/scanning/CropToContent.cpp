/*
 * Finds the bounding box of the non-white pixels in one pass over the rows and cuts the image to
 * it.
 */
#include "scanning/CropToContent.h"

namespace {

bool isWhite(QRgb pixel, int whiteFrom)
{
    return qRed(pixel) >= whiteFrom && qGreen(pixel) >= whiteFrom && qBlue(pixel) >= whiteFrom;
}

} // namespace

QRect contentRect(const QImage &image, int whiteFrom)
{
    if (image.isNull())
        return {};
    // Gives every source format 32-bit pixels, so a scan line can be read as QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The bounds start inverted, so the first content pixel replaces them all; right still at -1
    // afterwards means a blank page.
    int left = rgb.width();
    int right = -1;
    int top = rgb.height();
    int bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        int first = -1;
        int last = -1;
        for (int x = 0; x < rgb.width(); ++x) {
            if (isWhite(line[x], whiteFrom))
                continue;
            if (first < 0)
                first = x;
            last = x;
        }
        if (first < 0)
            continue;
        left = qMin(left, first);
        right = qMax(right, last);
        top = qMin(top, y);
        bottom = y;
    }
    if (right < 0)
        return image.rect();
    // Both corners are inclusive: content in columns 10 to 19 gives a width of 10.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage cropToContent(const QImage &image, int whiteFrom)
{
    const QRect r = contentRect(image, whiteFrom);
    return r == image.rect() ? image : image.copy(r);
}
