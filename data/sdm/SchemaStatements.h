#pragma once

#include "db/FieldType.h"

#include <QString>

#include <optional>

// The statements of the schema helpers on SQL Server. Names stand bracket-quoted ("]"
// doubled) where they are identifiers and apostrophe-quoted where they are text.
namespace sqlserver {

QString userTableTest(const QString &table);
QString viewTest(const QString &view);
QString createTable(const QString &table, const QString &columns);
QString addPrimaryKey(const QString &table, const QString &keyField);
QString addColumn(const QString &table, const QString &column, const QString &typeText);
QString dropProcedure(const QString &name);
QString createProcedure(const QString &name, const QString &body);
QString dropView(const QString &name);
QString createView(const QString &name, const QString &body);
QString dropFunction(const QString &name);
QString createFunction(const QString &name, const QString &body);
// action: "\tDISABLE" or "ENABLE".
QString dropProtection(const char *action);

} // namespace sqlserver

// The column type that EksikAlanlariEkle adds for a field of the given kind: SQL Server's
// name in SQL Server mode, the file database's otherwise; none for kinds it does not add.
std::optional<QString> missingColumnType(TFieldType type, int size, bool sqlServerMode);
