#pragma once

#include <QString>

class SqlDialect;

// SQL conditions built from comma lists of codes.

// " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) " for ",A,B,";
// " 1=1 " when the list holds no code.
QString SubeFiltresi(const QString &codes);

// A row matches when its comma-list column holds one of the codes or is empty:
// "(F LIKE '%,A,%') OR (F LIKE '%,B,%') OR  ISNULL(F,'')=''". Empty for an empty list.
// The field expression is the caller's own.
QString VirgulListesiFiltresi(const QString &codes, const QString &field);

// The branch picker's query: code and name of every branch, or of the branches whose code
// is in the user's comma list when it has one; the concatenation is the dialect's.
QString SubeSecimSorgusu(const SqlDialect &dialect, const QString &userCodes);

// The check-list picker over the branches the logged-in user may see (all of them, or
// those in his branch-code list), starting from `current`; the chosen codes (",A,B,"), or
// `current` when the picker was cancelled.
QString SubeSec(const QString &current);
