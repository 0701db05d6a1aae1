#pragma once

#include <QString>

class TCorvanaDB;

// The reporting tool's two tables of the setup database: RT_REPORTS (one row per report
// or report-tree folder, keyed by its GUID text, numbered by the identity REPORTID) and
// RT_USERRIGHTS (which user groups see which report, by REPORTID). The first-field rule of
// the table definitions cannot state their keys, so they are created whole.

// The T-SQL that creates RT_USERRIGHTS and then RT_REPORTS in `database` ("VESNOSETUP"),
// or in the connection's own database when `database` is empty.
QString RaporTablolariCumlesi(const QString &database);
// The column lists and keys of the two tables: what follows "CREATE TABLE name(".
QString RaporlarTablosuGovdesi();
QString RaporHaklariTablosuGovdesi();

// Creates both tables as one command on the connection (SQLite: the same tables in its
// words); both or neither. Throws EDatabaseError in the server's words, for example when a
// table exists already.
void RaporTablolariniYarat(TCorvanaDB &db, const QString &database);

// On the setup database itself: each table created when missing, and an RT_REPORTS made
// without the identity REPORTID given one (its rows numbered in their order). Throws
// EDatabaseError; a failed change leaves the table as it was.
void RaporTablolariniHazirla(TCorvanaDB &setup);
