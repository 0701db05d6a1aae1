#pragma once

#include <QDateTime>
#include <QString>

// SQL literals of values, in the form the main connection's engine compares correctly:
// the suite's own texts on SQL Server, ISO date-time texts on SQLite (what its date
// columns hold).

// The number with a point as the decimal separator and no thousands separators.
QString SQLSayi(double x);
// The whole day of the date.
QString SQLTarih(const QDate &d);
QString SQLTarih(const QDateTime &d);
// The business date as SQLTarih.
QString ProgramTarihiSQL();
// "'" + the time formatted with `format` (the suite's format letters) + "'".
QString SQLSaat(const QString &format, const QDateTime &t);
// The date and time to the second.
QString SQLTarihSaat(const QDateTime &dt);
