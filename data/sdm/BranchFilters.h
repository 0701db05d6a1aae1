#pragma once

#include <QString>

// SQL conditions built from comma lists of codes.

// " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A','B') )) " for ",A,B,";
// " 1=1 " when the list holds no code.
QString SubeFiltresi(const QString &codes);

// A row matches when its comma-list column holds one of the codes or is empty:
// "(F LIKE '%,A,%') OR (F LIKE '%,B,%') OR  ISNULL(F,'')=''". Empty for an empty list.
// The field expression is the caller's own.
QString VirgulListesiFiltresi(const QString &codes, const QString &field);
