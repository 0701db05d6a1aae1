#include "sdm/PrinterCommands.h"

#include "sdm/Messages.h"
#include "text/CodePage.h"

namespace {

// A code that fits a byte is written to the printer as that byte.
QChar commandCharacter(int code)
{
    return code <= 0xFF ? oemRawByte(uchar(code)) : QChar(code);
}

// The characters of a marker's digits, three at a time; stops at a group that is not a
// number, after telling the user once.
QString decodeGroups(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); i += 3) {
        const QString group = digits.mid(i, 3);
        bool ok = true;
        for (QChar c : group)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok) {
            MesajVer(QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı"));
            break;
        }
        out += commandCharacter(group.toInt());
    }
    return out;
}

} // namespace

void YaziciKomutlariniCoz(QString &line)
{
    for (;;) {
        const qsizetype open = line.indexOf(QLatin1Char('<'));
        if (open < 0)
            return;
        const qsizetype close = line.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            return;
        QString digits = line.mid(open, close - open + 1);
        line.replace(open, digits.size(), QString(digits.size(), QLatin1Char(' ')));
        digits.remove(QLatin1Char('<')).remove(QLatin1Char('>')).remove(QLatin1Char(' '));
        line.insert(open, decodeGroups(digits));
    }
}

QString AdisyonSayfaKomutu()
{
    // The marker "<027099048004>".
    static const QChar command[] = {QChar(27), QLatin1Char('c'), QLatin1Char('0'), QChar(4)};
    return QString(command, 4);
}
