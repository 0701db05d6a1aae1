#include "text/Karakter.h"

#include <QStringView>

QString karakterMetni(char32_t code)
{
    const auto c = QChar::fromUcs4(code);
    return QStringView(c).toString();
}
