#pragma once

#include <QString>

class TCorvanaDB;
class TDDSet;

// Schema helpers of the data module: existence tests, tables and columns created when
// missing, and objects and scripts applied once per version, recorded in CONFIG:
//   "Guncelleme" / Name + " " + Version + " Olusturuldu"   (procedure, view, function)
//   "Guncelleme" / Name + " " + Version + ".Kez Yapildi"   (one-time script)
//   "Guncelleme YeniAlanlar" / Table + " " + Column + " Eklendi"   (added column)
// A record is written only after its statement ran, so a failed one is tried again at the
// next call. Statements run through the reporting runner when the per-computer setting
// "Database Islemleri" / "Teknik Hata Mesajlarini Uyar" is "1" (or the caller asks for
// errors), otherwise through the silent one. Outside SQL Server mode the main connection is
// a database file, which is SQLite here: the once-per-version routines and AlanYoksaEkle
// run on it as on a server (the suite's programs skip them on their Jet files, which cannot
// take these statements).
//
// On SQLite the same questions are answered from its catalog; a procedure is C++ code in
// ProcedureRegistry and a function a function registered on the connection, so creating
// either checks that it is there; the drop-protection trigger does not exist.
//
// Names are bracket-quoted ("]" doubled) where they stand as identifiers, and quoted as
// text where they stand in a string literal. A null connection means FSDM->DB.

bool TabloVarmi(const QString &table);
bool ViewVarmi(const QString &view);
// Creates the table when missing (Columns: the rest of the CREATE TABLE statement after
// its opening parenthesis) and adds the primary key PK_<table> and the unique index
// IX_<table> on KeyField when the key is missing. Errors are ignored.
void TabloYoksaYarat(const QString &table, const QString &keyField, const QString &columns,
                     TCorvanaDB *connection = nullptr);
void AlanYoksaEkle(const QString &table, const QString &column, const QString &typeText);
// Adds to the dataset's table the columns of its data fields (design-time fields when it
// has them) that the table lacks, through Q3Calistir, whose errors reach the caller; a
// field of a kind with no column type is reported and skipped. Then opens the dataset.
void EksikAlanlariEkle(TDDSet &dataSet);

void SQLNesnesiYarat(const QString &version, const QString &name, const QString &body, bool showErrors,
                     bool dropFirst, TCorvanaDB *connection = nullptr);
void SQLViewYarat(const QString &version, const QString &name, const QString &body, bool showErrors,
                  bool dropFirst, TCorvanaDB *connection = nullptr);
void SQLFonksiyonYarat(const QString &version, const QString &name, const QString &body, bool showErrors,
                       bool dropFirst, TCorvanaDB *connection = nullptr);
void BirKezCalistir(const QString &version, const QString &name, const QString &sql);

void SilmeKorumasiniKapat();
void SilmeKorumasiniAc();
