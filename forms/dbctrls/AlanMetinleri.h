#pragma once

#include "sdm/AlanGosterimi.h"

#include <QString>
#include <QVariant>

struct FieldDef;

// How data-aware edits read back what the user typed, in the program's formats (short date,
// decimal and thousands separators); what they show comes from sdm/AlanGosterimi.h.

// The typed text as a value of the field: empty text is NULL. False with the reason in
// `error` when the text is not a value of the field's kind.
bool MetniDegereCevir(const FieldDef &def, const QString &text, QVariant *value, QString *error);
