#pragma once

#include <QString>

// Multi-choice codes: the chosen codes, each with a comma before it and one after it
// (",A,B,"); an empty text means no choice. Callers test a code by substring.

// The code of a choice: its text up to the first blank, or all of it when it has none.
QString SecimKodu(const QString &item);

// The check-list picker over an SQL result: every row's first column is one item (the
// text runs on the data module's shared query q, so a caller still reading q loses its
// rows); the items whose code is in `current` start checked. On OK `result` holds the
// codes of the checked items in list order; otherwise it is `current` unchanged.
void CokluSecim(const QString &sql, const QString &current, QString &result);
