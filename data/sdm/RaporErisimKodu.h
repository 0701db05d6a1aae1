#pragma once

#include <QString>

// The report access code guards uploads of designs to the shared places (the FTP site and
// the maker's standard library). It is the installation setting "Raporlar" / "Rapor Erisim
// Kodu" of Kurulum.Ini; true when `answer` equals it. With no code configured nothing is
// accepted.
bool RaporErisimKoduDogru(const QString &answer);
