#include "text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char16_t kRawByteBase = 0xF700;

} // namespace

DecodedText decodeLegacyText(const QByteArray &bytes)
{
    // A byte-order mark in front of bytes that are not UTF-8 is Windows-1254 text that
    // begins with those three characters: read so, every byte is kept.
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bom ? bytes.mid(3) : bytes);
    if (!utf8.hasError())
        return {text, true, bom};
    return {decodeWindows1254(bytes), false, false};
}

bool encodeWindows1254(const QString &text, QByteArray *out)
{
    QStringEncoder enc("windows-1254", QStringEncoder::Flag::Stateless);
    *out = enc.encode(text);
    // The encoder substitutes unmappable characters without always flagging them,
    // so the round trip is the test.
    return enc.isValid() && !enc.hasError() && decodeWindows1254(*out) == text;
}

QByteArray encodeWindows1254Replacing(const QString &text, int *replaced)
{
    *replaced = 0;
    QByteArray out;
    if (encodeWindows1254(text, &out))
        return out;
    // Pieces that convert whole are taken as they are; the others character by character.
    constexpr qsizetype kPiece = 256;
    out.clear();
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = qMin(i + kPiece, text.size());
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            ++end;
        QByteArray piece;
        if (encodeWindows1254(text.mid(i, end - i), &piece)) {
            out += piece;
            i = end;
            continue;
        }
        while (i < end) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QByteArray one;
            if (encodeWindows1254(text.mid(i, length), &one)) {
                out += one;
            } else {
                out += '?';
                ++*replaced;
            }
            i += length;
        }
    }
    return out;
}

QString decodeWindows1254(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1254", QStringDecoder::Flag::Stateless);
    return dec.decode(bytes);
}

// The codec follows the IBM tables, which swap three control codes (0x1A, 0x1C, 0x7F) for
// the PC's graphic characters; the printers take those bytes as controls. So the first 128
// codes are ASCII here, one for one, and only the upper half goes through the codec.
QByteArray encodeOem857(const QString &text)
{
    QStringEncoder enc("ibm-857", QStringEncoder::Flag::Stateless);
    auto isRawByte = [](QChar c) { return c.unicode() >= kRawByteBase + 0x80 && c.unicode() <= kRawByteBase + 0xFF; };
    QByteArray out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80 || isRawByte(c)) {
            out += char(c.unicode() & 0xFF);
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && text.at(end).unicode() >= 0x80 && !isRawByte(text.at(end)))
            ++end;
        // The codec writes a character the code page lacks as 0x7F; the code page's own
        // replacement is '?'.
        out += QByteArray(enc.encode(QStringView(text).mid(i, end - i))).replace('\x7F', '?');
        i = end;
    }
    return out;
}

QString decodeOem857(const QByteArray &bytes)
{
    QStringDecoder dec("ibm-857", QStringDecoder::Flag::Stateless);
    QString out = dec.decode(bytes); // one character for every byte
    for (qsizetype i = 0; i < bytes.size() && i < out.size(); ++i)
        if (uchar(bytes.at(i)) < 0x80)
            out[i] = QChar(uchar(bytes.at(i)));
    return out;
}

QChar oemRawByte(uchar byte)
{
    return byte < 0x80 ? QChar(byte) : QChar(char16_t(kRawByteBase + byte));
}
