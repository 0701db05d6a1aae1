/*
 * Turns dates into quoted SQL text by way of format letters; the date-only form drops the time.
 */
#include "tool/ReportingTool.h"

#include "db/SqlDialect.h"
#include "sdm/DelphiDateFormat.h"

QString QuotedSqlDate(const QDateTime &ADate)
{
    return QuotedSqlDateTime(ADate.date().startOfDay(), QStringLiteral("yyyy-mm-dd"));
}

QString QuotedSqlDateTime(const QDateTime &ADate, const QString &AFormat)
{
    return SqlDialect::quoteText(formatDelphiDateTime(AFormat, ADate));
}
