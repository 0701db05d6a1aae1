#pragma once

#include <QString>
#include <QStringList>

// Token-level translation of the program's T-SQL into SQLite. It only touches what is
// purely syntactic and is aware of strings, bracketed names and comments:
//   N'..' -> '..'; WITH(NOLOCK ...) / (NOLOCK) hints dropped; dbo. and .. removed from
//   names; ISNULL( -> IFNULL(; @@IDENTITY -> last_insert_rowid(); SELECT TOP n -> LIMIT n
//   at the end of the same nesting level, TOP 100 PERCENT dropped; CONVERT(type, x[, style])
//   -> TSQL_CONVERT('type', x[, style]); CAST(x AS DATETIME) (and the other date-time
//   types) -> TSQL_CONVERT('DATETIME', x);
//   the date-part word of DATEADD/DATEDIFF/DATEPART/DATENAME quoted;
//   (MAX) dropped after character types; TRUNCATE TABLE -> DELETE FROM;
//   SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED -> PRAGMA read_uncommitted = 1.
// Everything else passes unchanged, so a construct with no SQLite meaning fails loudly
// instead of meaning something else.
QString rewriteTsqlForSqlite(const QString &tsql);

// Splits a script into statements at top-level semicolons (outside strings, names,
// comments and the BEGIN..END body of a CREATE TRIGGER). Empty statements are dropped.
QStringList splitSqlStatements(const QString &sql);

// The rest of a T-SQL CREATE TABLE statement after "CREATE TABLE name (" (the column list,
// its closing parenthesis and any storage clause) as SQLite takes it: storage clauses
// (ON [PRIMARY], TEXTIMAGE_ON), CLUSTERED/NONCLUSTERED, index options, ROWGUIDCOL, SPARSE
// and NOT FOR REPLICATION dropped; an IDENTITY column becomes an auto-increment INTEGER
// key (a primary key on other columns then becomes UNIQUE); PERSISTED becomes STORED; text columns take the Turkish case-insensitive collation;
// DECIMAL, NUMERIC and MONEY columns become REAL, so that their arithmetic stays decimal.
QString rewriteCreateTableBodyForSqlite(const QString &columns);
