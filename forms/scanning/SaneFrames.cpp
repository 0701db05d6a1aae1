/*
 * Turns the raw bytes of SANE frames into one 8-bit QImage. addFrame checks the depth and that the
 * bytes cover the stated geometry, then takes one of three paths: a gray or interleaved RGB frame
 * replaces the image whole, while a frame of a single colour fills one channel of the image that
 * m_image keeps between calls. All three paths reduce their samples through sample().
 */
#include "scanning/SaneFrames.h"

#include <cstring>

namespace {

// The 8-bit value of sample `index` of a line.
int sample(const uchar *line, int index, int depth, bool grayOneBit)
{
    switch (depth) {
    case 1: {
        // The leftmost pixel is the highest bit: index 10 reads byte 1 with the mask 0x80 >> 2,
        // which is 0x20.
        const bool set = line[index / 8] & (0x80 >> (index % 8));
        // One-bit gray: a set bit is black; one-bit colour: a set bit is the colour on.
        return grayOneBit ? (set ? 0 : 255) : (set ? 255 : 0);
    }
    case 16: {
        // Copied rather than cast, as the line may start at an odd address. The shift keeps the
        // high byte: 0xABCD becomes 0xAB.
        quint16 v;
        std::memcpy(&v, line + 2 * index, 2);
        return v >> 8;
    }
    default:
        return line[index];
    }
}

int channelOf(SANE_Frame format)
{
    switch (format) {
    case SANE_FRAME_RED:
        return 0;
    case SANE_FRAME_GREEN:
        return 1;
    case SANE_FRAME_BLUE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

bool SaneImageAssembler::addFrame(const SANE_Parameters &p, const QByteArray &data, QString *error)
{
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
        *error = QStringLiteral("Desteklenmeyen renk derinliği: %1 bit").arg(p.depth);
        return false;
    }
    const int width = p.pixels_per_line;
    const int height = p.lines;
    const int channels = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Lines may be padded, so bytes_per_line may exceed the packed width but not fall below it: 10
    // one-bit gray pixels need (10 + 7) / 8 = 2 bytes. The products are 64-bit so that large scans
    // do not overflow an int.
    if (width <= 0 || height <= 0 || p.bytes_per_line <= 0 ||
        qint64(p.bytes_per_line) < (qint64(width) * channels * p.depth + 7) / 8 ||
        data.size() < qint64(p.bytes_per_line) * height) {
        *error = QStringLiteral("Tarayıcıdan eksik görüntü geldi.");
        return false;
    }
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    if (p.format == SANE_FRAME_GRAY) {
        m_image = QImage(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const uchar *line = bytes + qint64(y) * p.bytes_per_line;
            uchar *out = m_image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = uchar(sample(line, x, p.depth, true));
        }
        return true;
    }
    if (p.format == SANE_FRAME_RGB) {
        m_image = QImage(width, height, QImage::Format_RGB888);
        for (int y = 0; y < height; ++y) {
            const uchar *line = bytes + qint64(y) * p.bytes_per_line;
            uchar *out = m_image.scanLine(y);
            for (int x = 0; x < 3 * width; ++x)
                out[x] = uchar(sample(line, x, p.depth, false));
        }
        return true;
    }
    const int channel = channelOf(p.format);
    if (channel < 0) {
        *error = QStringLiteral("Desteklenmeyen görüntü biçimi: %1").arg(int(p.format));
        return false;
    }
    // The first colour frame starts from black; the next ones find an image of the same size and
    // add their channel to it, so their order does not matter.
    if (m_image.isNull() || m_image.format() != QImage::Format_RGB888 || m_image.size() != QSize(width, height)) {
        m_image = QImage(width, height, QImage::Format_RGB888);
        m_image.fill(Qt::black);
    }
    for (int y = 0; y < height; ++y) {
        const uchar *line = bytes + qint64(y) * p.bytes_per_line;
        uchar *out = m_image.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[3 * x + channel] = uchar(sample(line, x, p.depth, false));
    }
    return true;
}
