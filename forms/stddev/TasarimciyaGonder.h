#pragma once

#include <QString>

// Opens the ad-hoc report designer ("TFRaporTas", registered by the reporting subsystem)
// with `sql` as one more line of its design text, after the operation password "Rapor
// Tasarıma Giriş Şifresi": the designer is created under the name "FRaporTas" unless one
// is open, shown modally, and freed when it was created here. Without the designer in
// the program a message says so.
void RaporTasarimcisinaGonder(const QString &sql);
