#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>

class TCorvanaDB;

// A table name as the program writes it ("USER", "[USER]", "dbo.USER",
// "VESNOSETUP.dbo.LANGDICT", "VESNOSETUP..LANGDICT"), split into its parts.
struct TableName {
    QString database;  // empty: the connection's own database
    QString table;

    static TableName parse(const QString &text);
    // Every part bracket-quoted: "[USER]", "[VESNOSETUP].[dbo].[LANGDICT]".
    QString quoted() const;
};

struct CatalogColumn {
    QString name;
    QString typeText;
    SqlColumnType type;
    bool nullable = true;
    QString defaultText;  // in SQL Server's catalog form; empty when the column has none
    bool identity = false;
    bool computed = false;
    int pkOrdinal = 0;
};

struct TableSchema {
    TableName name;
    QList<CatalogColumn> columns;

    bool exists() const { return !columns.isEmpty(); }
    int indexOf(const QString &column) const;  // case-insensitive; -1 when absent
    QStringList primaryKey() const;            // in key order
    QString identityColumn() const;            // empty when the table has none
};

// The catalog of the tables the datasets write, read once per connection string and table
// and kept until the schema may have changed: any statement of the program that may change
// columns, or the engine's own mark of a change (another program's included), makes the
// next use read it again; `forget` drops a table at once.
class TableCatalog {
public:
    static TableSchema read(TCorvanaDB &db, const QString &table);
    static TableSchema cached(TCorvanaDB &db, const QString &table);
    static void forget(TCorvanaDB &db, const QString &table);
};
