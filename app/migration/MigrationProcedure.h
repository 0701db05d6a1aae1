#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

class TCorvanaDB;

// The stored procedure that reads a table page by page for the web edition.
inline constexpr const char *kMigrationProcedureName = "SP_LUMORIX_MIGRATE";
// Raising it recreates the procedure at the next start.
inline constexpr const char *kMigrationProcedureVersion = "13";

// The procedure's text after its name: parameter list, AS and body (SQL Server).
QString migrationProcedureBody();

// The call of one page, with its five values bound in order as parameters.
QString migrationPageCall();

// Reads one page through the procedure on `con`, the call's five values in order, and
// appends its hex digits to `out`; false, with nothing appended, for an empty page. On
// SQLite the stand-in writes the digits straight into `out`. Throws EDatabaseError.
bool appendMigrationPage(TCorvanaDB &con, QByteArray &out, const QVariantList &values, int timeoutSec);

// The call as the transfer log shows it, values written in.
QString migrationPageCallLogText(const QString &pageSize, int page, const QString &table, const QString &key,
                                 const QString &condition);
