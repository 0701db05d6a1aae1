#pragma once

#include <QImage>
#include <QString>

// The QR code of a text (its UTF-8 bytes, error correction level M) as a black-on-white
// image: `moduleSize` pixels per module and the standard quiet zone of four modules around
// it. A null image when the text is too long for a QR code.
QImage qrCodeImage(const QString &text, int moduleSize);
