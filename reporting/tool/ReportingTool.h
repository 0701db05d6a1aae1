#pragma once

#include <QDateTime>
#include <QString>

// The reporting tool's routines the rest of the program calls.

// The whole day of the date as an SQL text literal: '2024-03-05'.
QString QuotedSqlDate(const QDateTime &ADate);
// The date written with the format (the suite's format letters, "HH:MM") as an SQL text
// literal: '14:30'.
QString QuotedSqlDateTime(const QDateTime &ADate, const QString &AFormat);
