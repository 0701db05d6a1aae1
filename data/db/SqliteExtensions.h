#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3;

// Makes a SQLite connection answer the T-SQL the program writes: the functions the
// program's SQL calls (GETDATE, NEWID, LEN, CHARINDEX, LEFT and RIGHT (as TSQL_LEFT and
// TSQL_RIGHT, since both are join keywords there), UPPER, LOWER,
// DATEADD, DATEDIFF, DATEPART, YEAR, MONTH, DAY, SCOPE_IDENTITY, ISNUMERIC and
// TSQL_CONVERT, the target of CONVERT), ENGCAPITAL (the function the dictionary's merge
// creates on SQL Server), the Turkish case-insensitive collation, and a
// LIKE that folds case by the same rules (with SQL Server's [set] classes).
void registerSqliteExtensions(sqlite3 *db);

// Case folding used by the collation and LIKE: upper case, with i, ı, I and İ all alike.
QString turkishFold(const QString &text);

// T-SQL CONVERT for the SQLite side; exposed for tests. `type` is upper case without
// blanks (e.g. "VARCHAR(10)", "INT", "DATETIME"); style < 0 means none. Throws
// std::runtime_error with the text SQL Server would give for a failed conversion.
QVariant tsqlConvert(const QString &type, const QVariant &value, int style);

// SQL Server's textual date-time form on SQLite: "yyyy-MM-dd HH:mm:ss.zzz".
QString sqliteDateTimeText(const QDateTime &dt);
// Reads the forms a SQLite date column can hold (ISO with 'T' or blank, date only).
QDateTime parseSqliteDateTime(const QString &text);
