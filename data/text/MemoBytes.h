#pragma once

#include <QByteArray>
#include <QString>

// Byte streams kept in text columns (report designs, grid layouts) go through the
// connection's 8-bit memo interface: every byte becomes the Windows-1254 character of that
// code, on both engines, and reading gives the same bytes back. The codes the code page
// leaves undefined (0x81, 0x8D, 0x8E, 0x8F, 0x90, 0x9D, 0x9E) stand for the control
// characters of the same number, so all 256 values make the trip.

QString memoTextFromBytes(const QByteArray &bytes);
// A character outside the code page (a column another program wrote) reads as "?".
QByteArray memoBytesFromText(const QString &text);
