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
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
