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

// The first `n` characters of the text, a character being a code point: a pair of UTF-16
// surrogates is never cut in half. In Windows-1254 every character takes one byte (one
// the code page lacks is written as "?"), so this is also the text's first `n` bytes there.
QString ilkKarakterler(const QString &text, qsizetype n);
