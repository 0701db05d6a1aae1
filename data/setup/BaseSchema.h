#pragma once

class TCorvanaDB;

// The tables every company database and the setup database must hold for the program to
// start (settings, change log, business date; companies and languages in the setup
// database). The full company schema is an installation resource of the suite; these
// are the tables this program itself relies on. Missing tables are created; existing
// ones are left alone. SQLite text columns use the Turkish case-insensitive collation.
void SirketTemelTablolariniHazirla(TCorvanaDB &db);
void KurulumTemelTablolariniHazirla(TCorvanaDB &setup);
