#pragma once

#include <QImage>

// The part of a scanned page that holds its content: the smallest rectangle around every
// pixel that is not white, where a pixel whose red, green and blue are all at least
// `whiteFrom` counts as white (scanned paper is never quite 255). A page without content
// is kept whole.
QRect contentRect(const QImage &image, int whiteFrom = 235);
QImage cropToContent(const QImage &image, int whiteFrom = 235);
