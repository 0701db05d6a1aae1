#pragma once

#include <QDate>
#include <QString>

// The exchange rate of a currency on a date from DOVIZISL. Rate types "KUR1" to "KUR7"
// ("KUR5" to "KUR7" are MBDOVSATIS, MBEFALIS, MBEFSATIS); an empty type is "KUR3", any
// other text the standard type "Sistem" / "Standart Kur Tipi". No currency, no row or a
// rate of 0 give 1. A read that fails raises EDatabaseError with the reason: a failed read
// is never taken for a rate of 1.
double KurGetir(const QString &currency, const QString &rateType, const QDate &date);
