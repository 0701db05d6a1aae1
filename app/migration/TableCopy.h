#pragma once

#include <QString>

class TCorvanaDB;

// Copies a table with its rows into a new table of the connection's database, as SQL
// Server's SELECT ... INTO does: "SELECT * INTO [target] FROM [database]..[source]".
// On SQLite the other database is the SQLite file of that name beside the connection's
// file, attached for the copy, and the new table takes the source's column definitions.
// `sourceDatabase` empty means the connection's own database; `condition` empty copies
// every row, otherwise it is the WHERE clause's text. Fails (EDatabaseError, the server's
// text) when the target exists or the source does not, leaving nothing half made.
void copyTableInto(TCorvanaDB &db, const QString &sourceDatabase, const QString &sourceTable,
                   const QString &targetTable, const QString &condition = {});

// The SQL Server statement of the copy.
QString selectIntoSql(const QString &sourceDatabase, const QString &sourceTable, const QString &targetTable,
                      const QString &condition);
