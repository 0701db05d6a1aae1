#pragma once

#include <QString>

// The folder of the running executable, with a trailing '/': where Database.Ini,
// Actions/, Errors/ and the other files of the program live.
QString ProgramKlasoru();

// Points the program folder somewhere else. Used by tests, which run many programs'
// worth of files in temporary folders; the program itself never calls it.
void ProgramKlasorunuAyarla(const QString &folder);

// A file or folder of the program folder by its path relative to it ("Tnm/FSTOK.Tnm"),
// each part matched against what the folder holds without regard to letter case.
QString ProgramYolu(const QString &relative);
