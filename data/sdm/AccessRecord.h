#pragma once

#include <QString>

// The user-access table ERISIM and the hotel table OTEL, created when missing.
void ErisimVeOtelTablolariniHazirla();

// Records the logged-in user's last access in ERISIM with a status letter ("P" the login
// dialog showed, "A" the user logged in), while "Sistem" / "Erisimleri izle" is on.
void ErisimKaydet(const QString &statu);
