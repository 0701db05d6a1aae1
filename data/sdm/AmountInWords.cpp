/*
 * Splits an amount into lira and kuruş, spells each through AmountToTurkishWords and joins them.
 */
#include "sdm/AmountInWords.h"

#include "text/TurkishNumberWords.h"

#include <QLocale>

#include <cmath>

QString TutariYaziyaCevir(double amount)
{
    double lira = std::trunc(amount);
    double kurus = std::nearbyint((amount - lira) * 100); // the default rounding: ties to even
    // 1.999 leaves 99.9 kuruş, which rounds to 100 and so becomes 2 lira and no kuruş.
    if (kurus == 100) {
        lira += 1;
        kurus = 0;
    }
    QString text = AmountToTurkishWords(lira) + QStringLiteral(" TL");
    if (kurus > 0)
        text += QLatin1Char('-') + AmountToTurkishWords(kurus) + QStringLiteral(" KR");
    text = text.trimmed();
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toUpper(text.left(1)) + text.mid(1);
}
