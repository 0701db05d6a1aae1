/*
 * Holds the engine-independent part of the dialects: quoting, the choice of dialect object and the
 * joining of SELECT clauses.
 */
#include "db/SqlDialect.h"

#include "db/SqlServerDialect.h"
#include "db/SqliteDialect.h"

QString SqlDialect::quoteIdentifier(const QString &name)
{
    QString inner = name;
    // Doubling keeps a bracket inside the name from ending it: a]b becomes [a]]b].
    inner.replace(QLatin1Char(']'), QLatin1String("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QString SqlDialect::quoteText(const QString &text)
{
    QString out;
    appendQuotedText(out, text);
    return out;
}

void SqlDialect::appendQuotedText(QString &out, QStringView text)
{
    out.reserve(out.size() + text.size() + 2);
    out += QLatin1Char('\'');
    qsizetype from = 0;
    for (qsizetype quote = text.indexOf(QLatin1Char('\'')); quote >= 0; quote = text.indexOf(QLatin1Char('\''), from)) {
        // Copies up to and including the apostrophe, then adds a second one. O'Neil is written as
        // "O'", "'" and "Neil" between the outer quotes.
        out += text.sliced(from, quote + 1 - from);
        out += QLatin1Char('\'');
        from = quote + 1;
    }
    out += text.sliced(from);
    out += QLatin1Char('\'');
}

const SqlDialect &SqlDialect::forEngine(DbEngine engine)
{
    // One shared object per engine lives until the program ends, so callers may keep the
    // reference.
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
