#pragma once

#include <QByteArrayView>
#include <QString>

// One Unicode code point as text. QString::fromUcs4 takes a lone U+FEFF for a byte-order mark
// and drops it; this keeps it, as every other character.
QString karakterMetni(char32_t code);

// The text of UTF-8 bytes that hold one value, every character kept. QString::fromUtf8
// takes a leading U+FEFF for a byte-order mark and drops it; inside a value it is a
// character like any other. Malformed sequences become U+FFFD, as with fromUtf8.
QString utf8Metni(QByteArrayView bytes);
