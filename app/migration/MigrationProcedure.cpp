#include "migration/MigrationProcedure.h"

#include "db/ProcedureRegistry.h"
#include "db/TCorvanaDB.h"
#include "migration/SqliteMigrateProcedure.h"

#include <QSqlQuery>
#include <QSqlRecord>

// Pages count from 0: with a page size of 100, page 2 skips the first 200 keys and returns the
// next 100. The condition stands in both the outer and the skipping SELECT, so both count the same
// rows. The line break before its closing parenthesis ends a trailing line comment. The XML is
// converted through NVARCHAR, so each character gives UTF-16 bytes: "<" becomes 3C00. Style 2
// writes the digits without a 0x prefix. Caches are emptied at pages 1, 101, 201 and so on.
// Changing this text also needs a higher kMigrationProcedureVersion.
QString migrationProcedureBody()
{
    // The condition is a fragment the web edition supplies, empty or beginning with a
    // connective; it is kept in parentheses so that an OR in it cannot reach past the
    // paging. Names are bracket-quoted by QUOTENAME. Emptying the caches needs server
    // rights that an ordinary login lacks: there it is skipped, and the page is read.
    return QStringLiteral(
        "@PAGESIZE INT,\r\n"
        "@PAGE INT,\r\n"
        "@TABLENAME NVARCHAR(100),\r\n"
        "@PRIMARYKEY NVARCHAR(100),\r\n"
        "@WHERECOND NVARCHAR(MAX)\r\n"
        "AS\r\n"
        "BEGIN\r\n"
        "SET NOCOUNT ON\r\n"
        "\r\n"
        "---SQL yavaşlarsa buffer temizleyen kodlar\r\n"
        "IF @PAGE % 100 = 1\r\n"
        "BEGIN\r\n"
        "  BEGIN TRY\r\n"
        "    DBCC FREEPROCCACHE WITH NO_INFOMSGS\r\n"
        "  END TRY\r\n"
        "  BEGIN CATCH\r\n"
        "  END CATCH\r\n"
        "  BEGIN TRY\r\n"
        "    DBCC DROPCLEANBUFFERS WITH NO_INFOMSGS\r\n"
        "  END TRY\r\n"
        "  BEGIN CATCH\r\n"
        "  END CATCH\r\n"
        "END\r\n"
        "\r\n"
        "DECLARE @T NVARCHAR(300) = QUOTENAME(@TABLENAME)\r\n"
        "DECLARE @K NVARCHAR(300) = QUOTENAME(@PRIMARYKEY)\r\n"
        "DECLARE @C NVARCHAR(MAX) = N'(1=1 ' + ISNULL(@WHERECOND, N'') + NCHAR(13) + NCHAR(10) + N')'\r\n"
        "DECLARE @SQL NVARCHAR(MAX) =\r\n"
        "  N'SELECT CONVERT(VARCHAR(MAX), CONVERT(VARBINARY(MAX), CONVERT(NVARCHAR(MAX), ('\r\n"
        "  + N'SELECT TOP (@PAGESIZE) * FROM ' + @T + N' TBL WITH (NOLOCK) WHERE ' + @C\r\n"
        "  + N' AND ' + @K + N' NOT IN (SELECT TOP (@PAGESIZE * @PAGE) ' + @K + N' FROM ' + @T\r\n"
        "  + N' WITH (NOLOCK) WHERE ' + @C + N' ORDER BY ' + @K + N')'\r\n"
        "  + N' ORDER BY ' + @K + N' FOR XML AUTO, ELEMENTS, BINARY BASE64))), 2) AS HEXBIN'\r\n"
        "\r\n"
        "EXEC sp_executesql @SQL, N'@PAGE INT, @PAGESIZE INT', @PAGE = @PAGE, @PAGESIZE = @PAGESIZE\r\n"
        "END\r\n");
}

QString migrationPageCall()
{
    // The placeholders are filled by position: page size, page, table, key, condition. WITH
    // RECOMPILE makes a new plan for each call instead of reusing one made for another table.
    return QStringLiteral("EXEC SP_LUMORIX_MIGRATE @PAGESIZE = ?, @PAGE = ?, @TABLENAME = ?, @PRIMARYKEY = ?, "
                          "@WHERECOND = ? WITH RECOMPILE");
}

bool appendMigrationPage(TCorvanaDB &con, QByteArray &out, const QVariantList &values, int timeoutSec)
{
    if (con.engine() == DbEngine::Sqlite) {
        con.Open();
        return appendSqliteMigratePage(con, ProcedureArgs{values, {}}, out);
    }
    QSqlQuery q = con.Execute(migrationPageCall(), values, timeoutSec);
    const QSqlRecord columns = q.record();
    if (!q.next())
        return false;
    const QVariant page = con.rowValues(q, columns).value(0);
    // FOR XML over no rows yields NULL in a single result row, so this, and not a missing row, is
    // how an empty page normally shows.
    if (page.isNull())
        return false;
    // Hex digits are plain ASCII, so Latin-1 keeps each as one byte.
    const QByteArray hex = page.toString().toLatin1();
    out += hex;
    return !hex.isEmpty();
}

QString migrationPageCallLogText(const QString &pageSize, int page, const QString &table, const QString &key,
                                 const QString &condition)
{
    // Quotes are doubled so that the condition reads as one literal in the log: KODU = 'A' is
    // shown as KODU = ''A''. The real call binds the value and needs no doubling.
    QString doubled = condition;
    doubled.replace(QLatin1String("'"), QLatin1String("''"));
    return QStringLiteral("EXEC SP_LUMORIX_MIGRATE  @PAGESIZE = '") + pageSize + QStringLiteral("', ") +
           QStringLiteral(" @PAGE = ") + QString::number(page) + QLatin1Char(',') + QString(12, QLatin1Char(' ')) +
           QStringLiteral(" @TABLENAME = '") + table + QStringLiteral("',   ") + QStringLiteral(" @PRIMARYKEY = '") +
           key + QStringLiteral("',   ") + QStringLiteral(" @WHERECOND = '") + doubled +
           QStringLiteral("' WITH RECOMPILE  ");
}
