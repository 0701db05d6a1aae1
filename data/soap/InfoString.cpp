#include "soap/InfoString.h"

#include <QRegularExpression>

namespace soap {

InfoString InfoString::parse(const QString &text)
{
    InfoString info;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return info;
    if (!trimmed.startsWith(QLatin1Char('['))) {
        info.extName = trimmed;
        return info;
    }
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    for (auto it = pair.globalMatch(trimmed); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1);
        const QString value = m.captured(2);
        if (key == QLatin1String("ExtName"))
            info.extName = value;
        else if (key == QLatin1String("ReturnName"))
            info.returnName = value;
        else if (key == QLatin1String("RequestNS"))
            info.requestNs = value;
        else if (key == QLatin1String("ResponseNS"))
            info.responseNs = value;
        else if (key == QLatin1String("SOAPAction"))
            info.soapAction = value;
        else if (key == QLatin1String("Namespace"))
            info.ns = value;
        else if (key == QLatin1String("ArrayItemName"))
            info.arrayItemName = value;
        else if (key == QLatin1String("ArrayItemNS"))
            info.arrayItemNs = value;
    }
    return info;
}

}  // namespace soap
