#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <sane/sane.h>

// Builds the image of one scan from the frames SANE delivers: one gray or interleaved
// colour frame, or three frames of one colour each (in any order). Samples of 1, 8 or 16
// bits become 8-bit gray or RGB; in 1-bit data a set bit is black, as SANE defines it.
class SaneImageAssembler {
public:
    // A frame's parameters with the height it really had (the lines read, for devices that
    // know the height only at the end) and its bytes.
    bool addFrame(const SANE_Parameters &parameters, const QByteArray &data, QString *error);
    QImage image() const { return m_image; }

private:
    QImage m_image;
};
