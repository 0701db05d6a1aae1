#include "text/Sifre.h"

QString Sifrele(const QString &text)
{
    QString out;
    out.reserve(text.size() * 3);
    for (const QChar c : text) {
        const int code = c.unicode() - SifreKaydirmaSabiti;
        // Only codes whose shifted value fits three digits can be encoded.
        if (code < 0 || code > 999)
            continue;
        out.prepend(QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')));
    }
    return out;
}

QString SifreyiCoz(const QString &text)
{
    QString out;
    const qsizetype groups = text.size() / 3;
    for (qsizetype k = 0; k < groups; ++k) {
        bool ok = false;
        const int n = text.mid(k * 3, 3).toInt(&ok);
        if (!ok)
            continue;
        out.prepend(QChar(n + SifreKaydirmaSabiti));
    }
    return out;
}
