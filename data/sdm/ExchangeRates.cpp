/*
 * Picks the rate column from the rate type, reads that one value from DOVIZISL and turns every "no
 * rate" case into a neutral factor of 1.
 */
#include "sdm/ExchangeRates.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"

double KurGetir(const QString &currency, const QString &rateType, const QDate &date)
{
    if (currency.isEmpty())
        return 1;
    QString column = rateType.isEmpty() ? QStringLiteral("KUR3") : rateType;
    // The prefix test ignores case. The standard type passes through the mapping below as well:
    // with "KUR6" as the setting, an unknown type ends at MBEFALIS.
    if (column.left(3).toUpper() != QLatin1String("KUR"))
        column = ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3"));
    const QString upper = column.toUpper();
    if (upper == QLatin1String("KUR5"))
        column = QStringLiteral("MBDOVSATIS");
    else if (upper == QLatin1String("KUR6"))
        column = QStringLiteral("MBEFALIS");
    else if (upper == QLatin1String("KUR7"))
        column = QStringLiteral("MBEFSATIS");

    double rate = 0;
    try {
        // The column is a name, not a value, so it is quoted as an identifier, while date and
        // currency go in as literals.
        auto q = SQLAc(QStringLiteral("SELECT ") + SqlDialect::quoteIdentifier(column) +
                       QStringLiteral(" AS SONUC FROM DOVIZISL WHERE TARIH=") + SQLTarih(date.startOfDay()) +
                       QStringLiteral(" AND KODU=") + TirnakEkle(currency));
        if (q->IsEmpty())
            return 1;
        rate = q->FieldByName(QStringLiteral("SONUC")).AsFloat();
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(MetniCevir(QStringLiteral("Döviz kuru okunamadı")) + QStringLiteral(" (") + currency +
                             QStringLiteral(", ") + column + QStringLiteral(", ") +
                             date.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(") : ") + e.message());
    }
    // A factor of 1 leaves amounts unchanged, whereas 0 would wipe them out or break a division.
    return rate == 0 ? 1 : rate;
}
