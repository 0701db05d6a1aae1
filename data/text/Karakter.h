#pragma once

#include <QString>

// One Unicode code point as text. QString::fromUcs4 takes a lone U+FEFF for a byte-order mark
// and drops it; this keeps it, as every other character.
QString karakterMetni(char32_t code);
