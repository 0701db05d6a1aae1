#include "db/SqlServerDialect.h"

QStringList SqlServerDialect::sessionSetup() const
{
    // FreeTDS hands over long text and (MAX) values cut at a few kilobytes unless the
    // session raises the text size.
    return {QStringLiteral("SET TEXTSIZE 2147483647")};
}

QString SqlServerDialect::tableExistsSql(const QString &table) const
{
    return QStringLiteral("SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID(%1) AND type IN (N'U')")
        .arg(quoteText(quoteIdentifier(table)));
}

QString SqlServerDialect::viewExistsSql(const QString &view) const
{
    return QStringLiteral("SELECT 1 FROM sys.views WHERE object_id = OBJECT_ID(%1)")
        .arg(quoteText(quoteIdentifier(view)));
}

QString SqlServerDialect::lastIdentitySql() const
{
    return QStringLiteral("SELECT SCOPE_IDENTITY()");
}

QString SqlServerDialect::concat(const QStringList &parts) const
{
    return parts.join(QLatin1String(" + "));
}

QString SqlServerDialect::selectTop(int n, const QString &rest) const
{
    return QStringLiteral("SELECT TOP %1 %2").arg(n).arg(rest);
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
    return QStringLiteral("SELECT 1 FROM sys.columns WHERE object_id = OBJECT_ID(N%1) AND name = N%2")
        .arg(quoteText(quoteIdentifier(table)), quoteText(column));
}

QString SqlServerDialect::insertWhenEmptySql(const QString &table, const QString &columns, const QString &values) const
{
    return QStringLiteral("IF (SELECT COUNT(*) FROM %1)=0 \r\nINSERT INTO %1 (%2) VALUES(%3)").arg(table, columns, values);
}
