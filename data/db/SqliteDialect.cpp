#include "db/SqliteDialect.h"

#include "db/SqlRewriter.h"
#include "db/SqliteExtensions.h"

#include <QDateTime>

QString SqliteDialect::translate(const QString &tsql) const
{
    return rewriteTsqlForSqlite(tsql);
}

QStringList SqliteDialect::sessionSetup() const
{
    // The timeout, in milliseconds, comes first so that the switch to WAL can already wait for a
    // lock held by another connection. read_uncommitted matters only between connections that
    // share a cache.
    return {QStringLiteral("PRAGMA busy_timeout = 30000"),
            QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("PRAGMA read_uncommitted = 1")};
}

namespace {

// "SCHEMA.NAME" (an attached database) or "NAME" -> the catalog query on the right schema.
QString masterQuery(const QString &name, const char *type)
{
    QString schema = QStringLiteral("main");
    QString object = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Both Arc.dbo.Item and Arc..Item end up as schema Arc and object Item: the last dot splits
    // off the object, then the dbo part and any dots left over are removed from the schema.
    if (dot > 0) {
        schema = name.left(dot);
        schema.remove(QLatin1String(".dbo"), Qt::CaseInsensitive);
        schema.remove(QLatin1Char('.'));
        object = name.mid(dot + 1);
    }
    schema.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    object.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = '%2' AND name = %3 COLLATE NOCASE")
        .arg(SqlDialect::quoteIdentifier(schema), QLatin1String(type), SqlDialect::quoteText(object));
}

} // namespace

QString SqliteDialect::tableExistsSql(const QString &table) const
{
    return masterQuery(table, "table");
}

QString SqliteDialect::viewExistsSql(const QString &view) const
{
    return masterQuery(view, "view");
}

QString SqliteDialect::concat(const QStringList &parts) const
{
    return parts.join(QLatin1String(" || "));
}

QString SqliteDialect::dateLiteral(const QDate &d) const
{
    // SQLite compares these values as text, so midnight is written out in full. 9 March 2024
    // becomes '2024-03-09 00:00:00.000', the same width as a dateTimeLiteral, and the two sort
    // correctly against each other.
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000'");
}

QString SqliteDialect::dateTimeLiteral(const QDateTime &dt) const
{
    // The fraction is always written as .000, whatever milliseconds the value holds.
    return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000'");
}

QString SqliteDialect::columnExistsSql(const QString &table, const QString &column) const
{
    return QStringLiteral("SELECT 1 FROM pragma_table_info(%1) WHERE name = %2 COLLATE NOCASE")
        .arg(quoteText(table), quoteText(column));
}

QString SqliteDialect::insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const
{
    // SQLite has no IF statement, so the test moves into the insert: the SELECT yields its one row
    // of values only while the table is empty.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(table, columns, values);
}

namespace {

QString pragmaArguments(const QString &database, const QString &table)
{
    QString args = SqlDialect::quoteText(table);
    if (!database.isEmpty())
        args += QStringLiteral(", ") + SqlDialect::quoteText(database);
    return args;
}

// "((1))" -> "1"; "('A')" -> "'A'"
QString withoutOuterParentheses(QString text)
{
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        // Only when the opening parenthesis closes at the very end.
        int depth = 0;
        bool wraps = true;
        bool inText = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A doubled quote flips the flag twice, so parentheses inside a text stay ignored.
            if (c == QLatin1Char('\''))
                inText = !inText;
            if (inText)
                continue;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0 && i != text.size() - 1) {
                // In (a)+(b) the first parenthesis closes at index 2, before the end, so the outer
                // pair does not belong together and the text is kept whole.
                wraps = false;
                break;
            }
        }
        if (!wraps)
            break;
        text = text.mid(1, text.size() - 2).trimmed();
    }
    return text;
}

} // namespace

QString SqliteDialect::columnCatalogSql(const QString &database, const QString &table) const
{
    const QString args = pragmaArguments(database, table);
    // An INTEGER column that alone makes the primary key is the row id: the identity.
    return QStringLiteral(
               "SELECT name AS COLUMN_NAME, type AS TYPE_TEXT, CASE WHEN \"notnull\" THEN 0 ELSE 1 END AS IS_NULLABLE, "
               "dflt_value AS COLUMN_DEFAULT, "
               "CASE WHEN pk = 1 AND upper(type) = 'INTEGER' AND (SELECT COUNT(*) FROM pragma_table_xinfo(%1) "
               "WHERE pk > 0) = 1 THEN 1 ELSE 0 END AS IS_IDENTITY, "
               "CASE WHEN hidden IN (2, 3) THEN 1 ELSE 0 END AS IS_COMPUTED, pk AS PK_ORDINAL "
               "FROM pragma_table_xinfo(%1) WHERE hidden <> 1 ORDER BY cid")
        .arg(args);
}

QString SqliteDialect::schemaStampSql(const QString &database, const QString &) const
{
    // schema_version belongs to the whole database file, so a schema change to another table
    // alters this stamp too, and the table name is not needed.
    return database.isEmpty() ? QStringLiteral("PRAGMA schema_version")
                              : QStringLiteral("PRAGMA ") + quoteIdentifier(database) + QStringLiteral(".schema_version");
}

QString SqliteDialect::catalogDefaultText(const QString &raw) const
{
    // SQLite keeps a default as it was written, less one pair of parentheses; SQL Server's
    // catalog writes texts as (N'..'), numbers as ((..)) and expressions as (..).
    if (raw.isNull())
        return raw;
    // The outer parentheses come off first so that the wrapping below does not depend on how the
    // default was written: both 0 and (0) give ((0)), and 'A' gives (N'A').
    const QString core = withoutOuterParentheses(raw);
    if (core.startsWith(QLatin1Char('\'')))
        return QStringLiteral("(N") + core + QLatin1Char(')');
    bool number = false;
    core.toDouble(&number);
    if (number)
        return QStringLiteral("((") + core + QStringLiteral("))");
    if (core.compare(QLatin1String("CURRENT_TIMESTAMP"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("(getdate())");
    return QLatin1Char('(') + core + QLatin1Char(')');
}

QString SqliteDialect::columnDefaultsSql(const QString &table) const
{
    return QStringLiteral("SELECT name AS COLUMN_NAME, dflt_value AS COLUMN_DEFAULT, "
                          "CASE WHEN \"notnull\" THEN 'NO' ELSE 'YES' END AS IS_NULLABLE, "
                          "NULL AS NUMERIC_PRECISION, NULL AS NUMERIC_PRECISION_RADIX, NULL AS NUMERIC_SCALE, "
                          "CASE WHEN hidden IN (2, 3) THEN 1 ELSE 0 END AS ISCOMPUTED "
                          "FROM pragma_table_xinfo(%1) WHERE hidden <> 1")
        .arg(quoteText(table));
}

QString SqliteDialect::columnTypeNameSql(const QString &table, const QString &column) const
{
    // The appended parenthesis makes instr find one even in a type without a length: NVARCHAR(50)
    // is cut at position 9 to nvarchar, and INTEGER stays whole as integer.
    return QStringLiteral("SELECT lower(trim(substr(type, 1, instr(type || '(', '(') - 1))) AS DATA_TYPE "
                          "FROM pragma_table_info(%1) WHERE name = %2 COLLATE NOCASE")
        .arg(quoteText(table), quoteText(column));
}

QString SqliteDialect::addColumnType(const QString &sqlServerType) const
{
    const QString t = sqlServerType.trimmed();
    // A row id cannot be added to an existing SQLite table: the column is a plain integer.
    if (t.contains(QLatin1String("IDENTITY"), Qt::CaseInsensitive))
        return QStringLiteral("INTEGER");
    const QString base = t.section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    // The type is kept as given and only gains the collation, so added text columns compare as
    // those of a rewritten CREATE TABLE do.
    if (base == QLatin1String("NVARCHAR") || base == QLatin1String("VARCHAR") || base == QLatin1String("NCHAR") ||
        base == QLatin1String("CHAR") || base == QLatin1String("NTEXT") || base == QLatin1String("TEXT"))
        return t + QStringLiteral(" COLLATE ") + QLatin1String(kTurkishCollation);
    return t;
}

QString SqliteDialect::insertReturningIdentitySql(const QString &insertSql, const QString &identityColumn) const
{
    // RETURNING makes the insert itself answer with the new key. It is appended to the statement,
    // so insertSql must not end in a semicolon.
    return insertSql + QStringLiteral(" RETURNING ") + quoteIdentifier(identityColumn);
}

QVariant SqliteDialect::parameterValue(const QVariant &value) const
{
    // Nulls leave before the switch; a null boolean would otherwise be bound as 0 and a null date
    // as an empty text.
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return sqliteDateTimeText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

QString SqliteDialect::selectFirstRows(const QString &columns, const QString &from, const QString &where,
                                       const QString &order, int rows, bool distinct) const
{
    // LIMIT has to close the statement, after the order, whereas SQL Server's TOP stands at its
    // start.
    return selectStatement(distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT "), columns, from, where,
                      order) +
           QStringLiteral(" LIMIT %1").arg(rows);
}

QString SqliteDialect::selectRowsFrom(const QString &columns, const QString &from, const QString &where,
                                      const QString &order, qint64 offset, int rows) const
{
    // The numbers come in the opposite order to SQL Server's clause: offset 40 with 20 rows gives
    // LIMIT 20 OFFSET 40.
    return selectStatement(QStringLiteral("SELECT "), columns, from, where, order) +
           QStringLiteral(" LIMIT %1 OFFSET %2").arg(rows).arg(offset);
}
