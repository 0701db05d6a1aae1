#pragma once

#include <QString>
#include <QVariant>

struct FieldDef;

// How a field's value reads as text in the program's formats (short date, decimal and
// thousands separators): what edits, grids and text lists show.

// The text the user edits: numbers without thousands separators, dates in the short date
// format (with the time unless it is midnight), empty for NULL.
QString DuzenlemeMetni(const FieldDef &def, const QVariant &value);

// The text shown while the value is not being edited: a number through the field's display
// format when it has one ("#,##0.00", in the program's separators), otherwise the editing
// text.
QString GosterimMetni(const FieldDef &def, const QVariant &value);
