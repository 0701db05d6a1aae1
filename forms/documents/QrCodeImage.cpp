/*
 * Encodes a text with libqrencode and paints each dark module as a black square, shifted by the
 * quiet zone.
 */
#include "documents/QrCodeImage.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace {

constexpr int kQuietZone = 4;

struct QrFree {
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QImage qrCodeImage(const QString &text, int moduleSize)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest size that fits; a failed encoding gives null.
    std::unique_ptr<QRcode, QrFree> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code || moduleSize < 1)
        return {};
    const int modules = code->width;
    // 21 modules at moduleSize 2 give (21 + 8) * 2 = 58 pixels.
    const int side = (modules + 2 * kQuietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The lowest bit of a module's byte is its colour, 1 being dark.
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (code->data[y * modules + x] & 1)
                painter.drawRect((x + kQuietZone) * moduleSize, (y + kQuietZone) * moduleSize, moduleSize, moduleSize);
    return image;
}
