#include "text/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

QString decodeWindows1254(const QByteArray &bytes)
{
    QStringDecoder dec("windows-1254", QStringDecoder::Flag::Stateless);
    return dec.decode(bytes);
}

QByteArray encodeOem857(const QString &text)
{
    QStringEncoder enc("ibm-857", QStringEncoder::Flag::Stateless);
    return enc.encode(text);
}

QString decodeOem857(const QByteArray &bytes)
{
    QStringDecoder dec("ibm-857", QStringDecoder::Flag::Stateless);
    return dec.decode(bytes);
}
