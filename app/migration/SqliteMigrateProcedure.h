#pragma once

#include <QByteArray>

class TCorvanaDB;
struct ProcedureArgs;

// SP_LUMORIX_MIGRATE on SQLite, where the program cannot create stored procedures:
// "EXEC SP_LUMORIX_MIGRATE @PAGESIZE, @PAGE, @TABLENAME, @PRIMARYKEY, @WHERECOND" on a
// SQLite connection returns the same one-row HEXBIN that SQL Server returns for the same
// rows. Pages are read by key: a call for the page after the one last read on the same
// connection, with nothing changed in the database since, continues after that page's
// last key, so a late page costs what an early one does; any other call counts its way
// to the page. Safe to call more than once.
void installSqliteMigrateProcedure();

// The page that call returns, its hex digits appended to `out` straight from the rows;
// false, with nothing appended, for an empty page. Throws EDatabaseError.
bool appendSqliteMigratePage(TCorvanaDB &db, const ProcedureArgs &args, QByteArray &out);
