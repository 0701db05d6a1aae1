#pragma once

#include <QByteArray>
#include <QString>

// The suite's files and printers still speak the Windows Turkish code page (1254)
// and the OEM Turkish code page (857). The conversions come from Qt's ICU-backed
// codecs; nothing here holds a table of its own.

struct DecodedText {
    QString text;
    bool utf8 = true;   // false: the bytes were Windows-1254
    bool bom = false;   // a UTF-8 byte-order mark was present
};

// UTF-8 when the bytes (after a BOM, if any) are valid UTF-8; Windows-1254 otherwise.
DecodedText decodeLegacyText(const QByteArray &bytes);

// False when some character has no Windows-1254 form (the output is then incomplete).
bool encodeWindows1254(const QString &text, QByteArray *out);
QString decodeWindows1254(const QByteArray &bytes);
// Windows-1254 with every character the code page lacks written as "?"; `replaced` counts them.
QByteArray encodeWindows1254Replacing(const QString &text, int *replaced);

// OEM code page 857, used for text sent raw to DOS printers. The first 128 codes are ASCII
// and the control codes, one for one; a character the code page lacks is written as "?".
// The private-use characters U+F780 to U+F7FF stand for the raw bytes 0x80 to 0xFF (printer
// commands in a line of text, oemRawByte) and are written as those bytes.
QByteArray encodeOem857(const QString &text);
QChar oemRawByte(uchar byte);
QString decodeOem857(const QByteArray &bytes);
