#pragma once

#include <QByteArray>

// gzip streams through zlib. Both throw report::ReportError when zlib fails.
namespace report::gzip {

// The most a compressed design may inflate to: far above any real design, far below what
// a small stream made to inflate without end would take.
inline constexpr qsizetype kMostInflatedBytes = 64 * 1024 * 1024;

bool hasSignature(const QByteArray &bytes);
// Throws once the inflated text would pass kMostInflatedBytes, before it is held.
QByteArray inflate(const QByteArray &compressed);
QByteArray deflate(const QByteArray &plain);

} // namespace report::gzip
