/*
 * Splits a tab caption into its value and two flags by cutting the text in a fixed order.
 */
#include "sdm/GrupSekmesi.h"

GrupSekmesi GrupSekmesiOku(const QString &caption)
{
    GrupSekmesi tab;
    QString s = caption;
    // Must be tested before the cuts below, which remove the "::" marker.
    tab.sayisal = s.contains(QLatin1String("::"));
    s.remove(0, s.indexOf(QLatin1Char(' ')) + 1);
    // The longer mark goes first: "3:: Ankara" becomes "3", whereas cutting at ": " first would
    // leave "3:".
    for (const QLatin1String cut : {QLatin1String(":: "), QLatin1String(": ")}) {
        const qsizetype at = s.indexOf(cut);
        if (at >= 0)
            s.truncate(at);
    }
    const QString upper = s.toUpper();
    tab.hepsi = upper.startsWith(QLatin1String("HEPS")) || upper.startsWith(QLatin1String("ALL"));
    tab.deger = s;
    return tab;
}
