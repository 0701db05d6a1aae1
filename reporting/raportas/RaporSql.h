#pragma once

#include <QString>

// The statement rules of the ad-hoc designer: which statements it refuses, how it fills in
// the report macros before running one, and whether one is a query.

// Letters a to z upper-cased, every other character as it is.
QString AsciiBuyukHarf(const QString &text);

// Refused: a statement that names PTARIH, USER or CONFIG, or FOLYOISL together with DELETE
// or UPDATE (compared in upper case). This keeps a slip away from the system's own tables;
// it is not a safeguard against a user who means harm.
bool RaporSqlReddedilir(const QString &sql);

// What the macros stand for.
struct RaporMakrolari {
    QString programTarihi;      // the business date as an SQL literal
    bool personel = false;      // the personnel program kind: its period macros apply
    int donemAy = 0;
    int donemYil = 0;
    int firmaId = 0;
    bool jet = false;           // not a SQL Server database: DATEDIFF takes its part quoted
};

// The statement with a blank appended and its macros replaced: " BUGUN ", "=BUGUN ",
// "=BUGUN)" and ">BUGUN " by the business date (other forms stay), in the personnel kind
// the period and company macros (in any letter case) by their numbers, and in a Jet
// database every "DATEDIFF(d" by "DATEDIFF(\"d\"".
QString RaporMakrolariniUygula(const QString &sql, const RaporMakrolari &m);

// A query when "SELECT" first occurs within the first 4 characters or "TRANSFORM" within
// the first 9 (in upper case); anything else is run as a command.
bool RaporSorgusuMu(const QString &sql);
