#pragma once

#include "db/SqlDialect.h"

#include <QList>
#include <QPair>
#include <QString>

// The stored form of a connection is the ADO form ("Provider=...;User ID=...;...") that
// the suite's programs share (SIRKETLER.SIRKETCS, the database INI file). This class reads
// it and turns it into what Qt's drivers take:
//   SQL Server providers (SQLOLEDB, SQLNCLI*, MSOLEDBSQL) -> an ODBC string for FreeTDS;
//   Provider=SQLite -> a SQLite file: Data Source is the folder (relative to the program
//     folder) and Initial Catalog the database, stored as <folder>/<catalog>.sqlite; with no
//     catalog, Data Source is the file itself;
//   Microsoft.Jet providers -> the Data Source file opened as a SQLite file.
class ConnectionString {
public:
    explicit ConnectionString(const QString &text = {});

    QString value(const QString &key) const;  // case-insensitive; empty when absent
    bool has(const QString &key) const;
    void set(const QString &key, const QString &value);
    QString toString() const;

    QString provider() const { return value(QStringLiteral("Provider")); }
    QString dataSource() const { return value(QStringLiteral("Data Source")); }
    QString initialCatalog() const { return value(QStringLiteral("Initial Catalog")); }

    DbEngine engine() const;

    // The SQLite database file for this string (absolute), resolved against programFolder.
    QString sqliteFile(const QString &programFolder) const;
    // The file of another database beside this one (the setup database "VESNOSETUP",
    // the older database of a copy), for SQLite strings.
    QString sqliteSiblingFile(const QString &programFolder, const QString &database) const;

    // ODBC connection string for FreeTDS. `driver` is the driver name or library path.
    QString toOdbc(const QString &driver) const;

    // The same string with the password replaced, for anything that is logged or shown.
    QString masked() const;

private:
    QList<QPair<QString, QString>> m_items;
};

// A value as an ADO connection string writes it after "Key=": unchanged when it holds no
// ';', no quote and no blanks at its ends; otherwise enclosed in double quotes, or in single
// quotes when it holds a double quote but no single one, the enclosing quote doubled inside.
QString adoValue(const QString &value);

// The FreeTDS ODBC driver: the registered name when odbcinst knows it, otherwise the
// library path of the tdsodbc package.
QString freeTdsDriver();
