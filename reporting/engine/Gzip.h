#pragma once

#include <QByteArray>

// gzip streams through zlib. Both throw report::ReportError when zlib fails.
namespace report::gzip {

bool hasSignature(const QByteArray &bytes);
QByteArray inflate(const QByteArray &compressed);
QByteArray deflate(const QByteArray &plain);

} // namespace report::gzip
