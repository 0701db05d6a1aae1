/*
 * Answers the engine-specific questions of the dialect interface for SQL Server. Since the
 * program's SQL is written in T-SQL, translation and parameter conversion hand their input back
 * unchanged, and the work lies in producing text where the two engines differ. The class has no
 * fields of its own, so its methods can be called in any order.
 */
#pragma once

#include "db/SqlDialect.h"

class SqlServerDialect : public SqlDialect {
public:
    DbEngine engine() const override { return DbEngine::SqlServer; }
    QString translate(const QString &tsql) const override { return tsql; }
    QStringList sessionSetup() const override;
    QString tableExistsSql(const QString &table) const override;
    QString viewExistsSql(const QString &view) const override;
    QString concat(const QStringList &parts) const override;
    QString dateLiteral(const QDate &d) const override;
    QString dateTimeLiteral(const QDateTime &dt) const override;
    QString columnExistsSql(const QString &table, const QString &column) const override;
    QString insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const override;
    QString insertIgnoringDuplicates() const override { return QStringLiteral("INSERT"); }
    /* The # prefix makes the table local to the session that creates it, so it has to be used on
       that same connection. */
    QString tempTableName(const QString &name) const override { return QLatin1Char('#') + name; }
    QString copyIntoTempTableSql(const QString &table, const QString &name) const override
    {
        /* SELECT INTO creates the target itself, taking its columns from the source, and fails if
           the temporary table already exists. */
        return QStringLiteral("SELECT * INTO ") + tempTableName(name) + QStringLiteral(" FROM ") + table;
    }
    QString firstRowsSql(int count, const QString &columns, const QString &rest) const override
    {
        /* `rest` starts with the FROM clause: 5, Name and FROM Item give SELECT TOP 5 Name FROM
           Item. */
        return QStringLiteral("SELECT TOP %1 ").arg(count) + columns + QLatin1Char(' ') + rest;
    }
    QString columnCatalogSql(const QString &database, const QString &table) const override;
    QString schemaStampSql(const QString &database, const QString &table) const override;
    QString catalogDefaultText(const QString &raw) const override;
    QString columnDefaultsSql(const QString &table) const override;
    QString columnTypeNameSql(const QString &table, const QString &column) const override;
    QString addColumnType(const QString &sqlServerType) const override;
    QString insertReturningIdentitySql(const QString &insertSql, const QString &identityColumn) const override;
    QVariant parameterValue(const QVariant &value) const override;
    QString selectFirstRows(const QString &columns, const QString &from, const QString &where, const QString &order,
                            int rows, bool distinct = false) const override;
    QString selectRowsFrom(const QString &columns, const QString &from, const QString &where, const QString &order,
                           qint64 offset, int rows) const override;
    /* T-SQL cannot compare rows as in (a, b) > (x, y), so such a condition must be spelled out
       column by column. */
    bool hasRowValueComparison() const override { return false; }
    QString hoursAndMinutes(const QString &expression) const override
    {
        /* Style 8 writes a time as hh:mm:ss, and the first five characters drop the seconds:
           14:05:09 becomes 14:05. */
        return QStringLiteral("SUBSTRING(CONVERT(NVARCHAR(10),") + expression + QStringLiteral(",8),1,5)");
    }
};
