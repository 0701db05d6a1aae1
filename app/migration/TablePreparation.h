#pragma once

#include <QString>

// The preparation a table gets before its pages are read, on the main connection. Each
// statement that fails ends the preparation with the server's text. `condition` is the
// table's where-condition with its quotes single again.

// ACENTA: agencies without a title get their code; ACENTA_RATE_CODE: made when missing;
// HOTEL_DAILY: the condition's days rebuilt from GYRAP.
void prepareBeforeFlags(const QString &table, const QString &condition);
// ODATIP and PANTIPI: names filled from codes; any user table: ntext columns made
// NVARCHAR(MAX).
void prepareAfterFlags(const QString &table);

// ACENTA_RATE_CODE as a copy of the rate-defining agencies, flags empty.
void prepareAcentaRateCode();
void prepareAcenta();
void prepareOdaTip();
void preparePansiyonTip();
// Every ntext column of the user table becomes NVARCHAR(MAX).
void changeNtextColumns(const QString &table);

bool sameTable(const QString &a, const char *b);
