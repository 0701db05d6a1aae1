#include "db/SqliteDialect.h"

#include "db/SqlRewriter.h"

QString SqliteDialect::translate(const QString &tsql) const
{
    return rewriteTsqlForSqlite(tsql);
}

QStringList SqliteDialect::sessionSetup() const
{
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

QString SqliteDialect::lastIdentitySql() const
{
    return QStringLiteral("SELECT last_insert_rowid()");
}

QString SqliteDialect::concat(const QStringList &parts) const
{
    return parts.join(QLatin1String(" || "));
}

QString SqliteDialect::selectTop(int n, const QString &rest) const
{
    return QStringLiteral("SELECT %1 LIMIT %2").arg(rest).arg(n);
}

QString SqliteDialect::dateLiteral(const QDate &d) const
{
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000'");
}

QString SqliteDialect::dateTimeLiteral(const QDateTime &dt) const
{
    return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(".000'");
}

QString SqliteDialect::columnExistsSql(const QString &table, const QString &column) const
{
    return QStringLiteral("SELECT 1 FROM pragma_table_info(%1) WHERE name = %2 COLLATE NOCASE")
        .arg(quoteText(table), quoteText(column));
}

QString SqliteDialect::insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const
{
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(table, columns, values);
}
