#pragma once

// Registers the SQLite stand-in of the counter procedure SPREADID2 (@TNAME, @FIELDNAME,
// @NEWID OUTPUT): the next number of a table from SAYACLAR, the counter created from the
// table's largest key when it has none. Its one-row result holds @NEWID. Idempotent.
void registerCounterProcedure();
