#include "db/SqlDialect.h"

#include "db/SqlServerDialect.h"
#include "db/SqliteDialect.h"

QString SqlDialect::quoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QString SqlDialect::quoteText(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

const SqlDialect &SqlDialect::forEngine(DbEngine engine)
{
    static const SqlServerDialect sqlServer;
    static const SqliteDialect sqlite;
    if (engine == DbEngine::SqlServer)
        return sqlServer;
    return sqlite;
}

QString SqlDialect::selectStatement(const QString &head, const QString &columns, const QString &from,
                                    const QString &where, const QString &order)
{
    QString sql = head + columns + QStringLiteral(" FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return sql;
}
