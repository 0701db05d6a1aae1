/*
 * Converts code points and UTF-8 to text and cuts text without losing or splitting a character.
 */
#include "text/Karakter.h"

#include <QStringDecoder>
#include <QStringView>

QString karakterMetni(char32_t code)
{
    const auto c = QChar::fromUcs4(code);
    return QStringView(c).toString();
}

QString utf8Metni(QByteArrayView bytes)
{
    // Only a leading U+FEFF needs the decoder, whose flag keeps it.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString ilkKarakterler(const QString &text, qsizetype n)
{
    qsizetype end = 0;
    // A surrogate without its partner counts as one character.
    for (qsizetype count = 0; end < text.size() && count < n; ++count)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}
