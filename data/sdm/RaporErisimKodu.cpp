/*
 * Compares an answer, exactly as given, with the trimmed access code of the installation settings.
 */
#include "sdm/RaporErisimKodu.h"

#include "sdm/Connections.h"

bool RaporErisimKoduDogru(const QString &answer)
{
    const QString code = KurulumAyari(QStringLiteral("Raporlar"), QStringLiteral("Rapor Erisim Kodu")).trimmed();
    return !code.isEmpty() && answer == code;
}
