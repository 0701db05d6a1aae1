/*
 * Builds T-SQL text for catalog lookups, literals, inserts and row-limited queries. Nothing here
 * runs a statement: the caller sends the text and reads the rows. Catalog lookups quote the names
 * they are given, while the table, column and value lists of inserts and selects go in as ready
 * SQL. The two catalog queries that describe columns name their results with the same aliases, in
 * the same order, as the SQLite dialect, so a changed alias has to change in both.
 */
#include "db/SqlServerDialect.h"

QStringList SqlServerDialect::sessionSetup() const
{
    // FreeTDS hands over long text and (MAX) values cut at a few kilobytes unless the
    // session raises the text size.
    return {QStringLiteral("SET TEXTSIZE 2147483647")};
}

QString SqlServerDialect::tableExistsSql(const QString &table) const
{
    // The name is quoted twice, for two readers: quoteIdentifier makes it a name that OBJECT_ID
    // can parse, and quoteText makes that name a string literal. Type U limits the match to user
    // tables, so a view of the same name gives no row.
    return QStringLiteral("SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID(%1) AND type IN (N'U')")
        .arg(quoteText(quoteIdentifier(table)));
}

QString SqlServerDialect::viewExistsSql(const QString &view) const
{
    return QStringLiteral("SELECT 1 FROM sys.views WHERE object_id = OBJECT_ID(%1)")
        .arg(quoteText(quoteIdentifier(view)));
}

QString SqlServerDialect::concat(const QStringList &parts) const
{
    return parts.join(QLatin1String(" + "));
}

QString SqlServerDialect::dateLiteral(const QDate &d) const
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

QString SqlServerDialect::dateTimeLiteral(const QDateTime &dt) const
{
    return QLatin1Char('\'') + dt.toString(QStringLiteral("MM.dd.yyyy HH:mm:ss")) + QLatin1Char('\'');
}

QString SqlServerDialect::columnExistsSql(const QString &table, const QString &column) const
{
    // The N stands in the pattern, directly before the quoted text, so this relies on quoteText
    // returning a literal without a prefix of its own. Both values are filled in by one arg call,
    // so a percent sign inside the table name is not taken for a placeholder.
    return QStringLiteral("SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N%1) AND name = N%2")
        .arg(quoteText(quoteIdentifier(table)), quoteText(column));
}

QString SqlServerDialect::insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const
{
    // The count and the insert are two statements of one batch, and %1 fills the table name into
    // both. The three arguments are inserted unquoted, so they must already be valid SQL.
    return QStringLiteral("IF (SELECT COUNT(*) FROM %1)=0 \r\nINSERT INTO %1 (%2) VALUES(%3)").arg(table, columns, values);
}

QString SqlServerDialect::columnCatalogSql(const QString &database, const QString &table) const
{
    const QString prefix = database.isEmpty() ? QString() : quoteIdentifier(database) + QLatin1Char('.');
    // OBJECT_ID looks in the current database unless the name says otherwise. For database Sales
    // and table Item the object becomes Sales, dbo and Item joined by dots, and the sys views get
    // the same Sales prefix, because object ids only have meaning inside their own database.
    const QString object = prefix + (database.isEmpty() ? QString() : QStringLiteral("[dbo].")) + quoteIdentifier(table);
    // max_length counts bytes, so the two-byte types are halved: an nvarchar column with 100 gives
    // nvarchar(50), and -1 gives (max). The left joins keep columns that have no default or lie
    // outside the primary key; for the latter PK_ORDINAL is 0.
    return QStringLiteral(
               "SELECT c.name AS COLUMN_NAME, "
               "ty.name + CASE WHEN ty.name IN ('varchar','char','varbinary','binary') THEN '(' + CASE WHEN "
               "c.max_length = -1 THEN 'max' ELSE CAST(c.max_length AS VARCHAR(10)) END + ')' "
               "WHEN ty.name IN ('nvarchar','nchar') THEN '(' + CASE WHEN c.max_length = -1 THEN 'max' ELSE "
               "CAST(c.max_length / 2 AS VARCHAR(10)) END + ')' "
               "WHEN ty.name IN ('decimal','numeric') THEN '(' + CAST(c.precision AS VARCHAR(10)) + ',' + "
               "CAST(c.scale AS VARCHAR(10)) + ')' ELSE '' END AS TYPE_TEXT, "
               "CAST(c.is_nullable AS INT) AS IS_NULLABLE, dc.definition AS COLUMN_DEFAULT, "
               "CAST(c.is_identity AS INT) AS IS_IDENTITY, CAST(c.is_computed AS INT) AS IS_COMPUTED, "
               "CAST(ISNULL(ic.key_ordinal, 0) AS INT) AS PK_ORDINAL "
               "FROM %1sys.columns c "
               "JOIN %1sys.types ty ON ty.user_type_id = c.user_type_id "
               "LEFT JOIN %1sys.default_constraints dc ON dc.object_id = c.default_object_id "
               "LEFT JOIN %1sys.indexes i ON i.object_id = c.object_id AND i.is_primary_key = 1 "
               "LEFT JOIN %1sys.index_columns ic ON ic.object_id = i.object_id AND ic.index_id = i.index_id "
               "AND ic.column_id = c.column_id "
               "WHERE c.object_id = OBJECT_ID(%2) ORDER BY c.column_id")
        .arg(prefix, QLatin1Char('N') + quoteText(object));
}

QString SqlServerDialect::schemaStampSql(const QString &database, const QString &table) const
{
    const QString prefix = database.isEmpty() ? QString() : quoteIdentifier(database) + QLatin1Char('.');
    const QString object = prefix + (database.isEmpty() ? QString() : QStringLiteral("[dbo].")) + quoteIdentifier(table);
    // Style 126 writes the modification time as ISO 8601 text, so the stamp does not depend on the
    // session's language. A table that does not exist gives no row.
    return QStringLiteral("SELECT CONVERT(VARCHAR(30), modify_date, 126) FROM %1sys.objects WHERE object_id = OBJECT_ID(%2)")
        .arg(prefix, QLatin1Char('N') + quoteText(object));
}

QString SqlServerDialect::catalogDefaultText(const QString &raw) const
{
    // The catalog text is already in SQL Server's own form, which is the form the SQLite dialect
    // converts its defaults into.
    return raw;
}

QString SqlServerDialect::columnDefaultsSql(const QString &table) const
{
    return QStringLiteral("SELECT  \r COLUMN_NAME\r,COLUMN_DEFAULT           --default           \r"
                          ",IS_NULLABLE              --is nullable       \r"
                          ",NUMERIC_PRECISION        --number of digits (binary or decimal depending on radix)  \r"
                          ",NUMERIC_PRECISION_RADIX  --decimal places   \r"
                          ",NUMERIC_SCALE            --number of digits to right of decimal point  \r"
                          ",COLUMNPROPERTY(OBJECT_ID(%1),COLUMN_NAME,'Iscomputed') AS ISCOMPUTED --is computed  \r"
                          " from INFORMATION_SCHEMA.columns where TABLE_name=%1")
        .arg(quoteText(table));
}

QString SqlServerDialect::columnTypeNameSql(const QString &table, const QString &column) const
{
    // DATA_TYPE is the bare type name without a length, such as nvarchar for an NVARCHAR(50)
    // column.
    return QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = %1 AND COLUMN_NAME = %2")
        .arg(quoteText(table), quoteText(column));
}

QString SqlServerDialect::addColumnType(const QString &sqlServerType) const
{
    return sqlServerType;
}

QString SqlServerDialect::insertReturningIdentitySql(const QString &insertSql, const QString &) const
{
    // SCOPE_IDENTITY answers for this batch only, so a trigger's own inserts do not count.
    return QStringLiteral("SET NOCOUNT ON; ") + insertSql + QStringLiteral("; SELECT SCOPE_IDENTITY()");
}

QVariant SqlServerDialect::parameterValue(const QVariant &value) const
{
    return value;
}

QString SqlServerDialect::selectFirstRows(const QString &columns, const QString &from, const QString &where,
                                          const QString &order, int rows, bool distinct) const
{
    // T-SQL wants DISTINCT before TOP, so for 5 rows the text starts with SELECT DISTINCT TOP (5),
    // or SELECT TOP (5) when distinct is false.
    return selectStatement(QStringLiteral("SELECT %1TOP (%2) ").arg(distinct ? QStringLiteral("DISTINCT ") : QString()).arg(rows),
                      columns, from, where, order);
}

QString SqlServerDialect::selectRowsFrom(const QString &columns, const QString &from, const QString &where,
                                         const QString &order, qint64 offset, int rows) const
{
    // In T-SQL, OFFSET and FETCH belong to the ORDER BY clause, so the caller must pass an order.
    // Offset 40 with 20 rows returns rows 41 to 60.
    return selectStatement(QStringLiteral("SELECT "), columns, from, where, order) +
           QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY").arg(offset).arg(rows);
}
