#pragma once

#include "db/DataSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

class TCorvanaDB;

// Query helpers of the data module. A null connection means the main connection FSDM->DB.

// Opens a query the caller owns (command time-out 3000 s). Errors reach the caller.
std::unique_ptr<DataSet> SQLAc(const QString &sql, TCorvanaDB *connection = nullptr);
// Executes a command; the number of rows affected. Errors reach the caller.
int SQLCalistir(const QString &sql, TCorvanaDB *connection = nullptr);

// Single values: the first column of the first row.
QString SQLLookup(const QString &sql, TCorvanaDB *connection = nullptr);
QDateTime SQLLookupTarih(const QString &sql, TCorvanaDB *connection = nullptr);
int SQLLookupInt(const QString &sql);

// "'" + text with every "'" doubled + "'": the one quoting routine for text values.
QString TirnakEkle(const QString &text);

// |x| in the program's number format with `digits` decimals + " (B)" for a debit
// (x > 0), " (A)" for a credit (x < 0), " (-)" for zero.
QString BakiyeMetni(int digits, double x);

// Fills `instances` with the installed SQL Server instance names (up to the first empty
// one), remembers the first instance and whether the suite's own instance is among them.
void SunucuOrnekleriniAyir(const QStringList &names, QStringList &instances);
