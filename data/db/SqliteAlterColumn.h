#pragma once

#include <QSqlDatabase>
#include <QString>

// SQLite has no ALTER COLUMN: a connection that meets "ALTER TABLE t ALTER COLUMN c type"
// rebuilds the table with the column's declared type replaced, inside a savepoint: a new
// table from the changed CREATE text, the rows copied, the old table dropped, the new one
// renamed, its indexes and triggers created again. The column keeps its constraints
// (NOT NULL, DEFAULT, COLLATE); the data is converted by the new type's affinity.

// True when the statement is an ALTER COLUMN; fills table (brackets removed), column and
// the new type text.
bool parseAlterColumn(const QString &sql, QString *table, QString *column, QString *type);

// The CREATE TABLE text with one column's type replaced; empty when the column is not there.
QString replaceColumnType(const QString &createSql, const QString &column, const QString &newType);

// Throws EDatabaseError with the engine's text on failure; the table is then unchanged.
void sqliteAlterColumn(QSqlDatabase db, const QString &table, const QString &column, const QString &type);
