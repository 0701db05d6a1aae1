#pragma once

#include <QString>

// The suite's programs were written for a file system that ignores letter case: a design
// names "Tnm/FSTOK.Tnm" while the folder holds "TNM/FStok.TNM". The path of `relative`
// under `base`, each part of it taken from the entry of its folder whose name matches
// without regard to case (the name as given when the folder has none, or when several
// match only by case and one matches exactly). Parts are separated by '/'.
QString caseInsensitivePath(const QString &base, const QString &relative);
