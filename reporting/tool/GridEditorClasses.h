#pragma once

#include "grid/GridColumn.h"

#include <QString>

// The editor class names a report's grid design stores for its columns ("Properties"),
// as the Windows programs wrote them, and the grid editors they stand for here.
inline const QString kCurrencyEditorClass = QStringLiteral("TcxCurrencyEditProperties");
inline const QString kDateEditorClass = QStringLiteral("TcxDateEditProperties");
inline const QString kLookupComboEditorClass = QStringLiteral("TcxLookupComboBoxProperties");
inline const QString kCheckBoxEditorClass = QStringLiteral("TcxCheckBoxProperties");
inline const QString kTextEditorClass = QStringLiteral("TcxTextEditProperties");

// The editor of a stored class name; a name this program does not know gives a text
// editor (the name itself stays with the column).
GridEditorKind editorKindOfClass(const QString &className);
// Whether the column's editor has a display format (numbers, money and dates).
bool editorHasDisplayFormat(GridEditorKind kind);
