#pragma once

#include <QString>
#include <QVariant>

struct FieldDef;

// How data-aware edits show a field's value and read back what the user typed, in the
// program's formats (short date, decimal and thousands separators).

// The text the user edits: numbers without thousands separators, dates in the short date
// format (with the time unless it is midnight), empty for NULL.
QString DuzenlemeMetni(const FieldDef &def, const QVariant &value);

// The text shown while the control is not being edited: a number through the field's
// display format when it has one ("#,##0.00", in the program's separators), otherwise the
// editing text.
QString GosterimMetni(const FieldDef &def, const QVariant &value);

// The typed text as a value of the field: empty text is NULL. False with the reason in
// `error` when the text is not a value of the field's kind.
bool MetniDegereCevir(const FieldDef &def, const QString &text, QVariant *value, QString *error);
