#pragma once

#include "db/SqlDialect.h"

#include <QString>

// The statements of the auxiliary schema that the web edition expects among the listed
// tables, and of the preparation that runs before a table is transferred. SQL Server gets
// them as they run there; SQLite gets statements of the same effect. Table and column
// names that come from the table list are bracket-quoted; `condition` is the table's
// where-condition fragment (quotes already single), used as it arrives.

// HOTEL_DAILY: the column list, closing parenthesis and storage clause handed to
// TabloYoksaYarat (SQL Server), and the whole CREATE TABLE (SQLite, with generated
// columns for the computed ones and the two defaults inline).
QString hotelDailyColumnsSqlServer();
QString hotelDailyCreateSqlite();
// The once-only defaults of LASTUPDATE_DATE and ISMIGRATE (SQL Server).
QString lastUpdateDateDefaultSql();
QString isMigrateDefaultSql();

// ACENTA.KONTRATIVAR: 1 for every agency with prices.
QString kontratiVarUpdateSql();

// MISUNVAN: the table and the titles of MISAFIR it does not hold yet.
QString misUnvanCreateSql(DbEngine engine);
QString misUnvanFillSql();

// QMUH_HESAPISL_AKTAR: copy of the view, its index and its key column, each run once.
QString qmuhCopySql(DbEngine engine);
QString qmuhIndexSql(DbEngine engine);
QString qmuhKeySql(DbEngine engine);

// Preparation by table.
QString acentaTitleSql();
QString odaTipNameSql();
QString pansiyonTipNameSql();
// ACENTA_RATE_CODE is a copy of these ACENTA rows.
QString acentaRateCodeCondition();
QString acentaRateCodeClearFlagsSql();
QString hotelDailyDeleteSql(const QString &condition);
QString hotelDailyInsertSql(const QString &condition);
QString hotelDailyUpdateSql(DbEngine engine, const QString &condition);

// The ntext change: the ntext columns of a user table (a one-column query), and the
// statement that turns one of them into NVARCHAR(MAX). SQLite has no column types to
// change: the query returns no rows there.
QString ntextColumnsSql(DbEngine engine, const QString &table);
QString ntextToNvarcharSql(const QString &table, const QString &column);

// Flags of a listed table: 0 (sent, not confirmed) back to NULL, so those rows go again.
QString resetUnconfirmedFlagsSql(const QString &table);

// The where-condition of the table list arrives with its quotes doubled, as in a literal.
QString singleQuotes(const QString &condition);
