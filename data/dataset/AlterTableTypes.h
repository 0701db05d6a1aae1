#pragma once

#include "db/DataSet.h"

#include <QString>

// A design-time field with this tag describes a computed column ("[name] AS expression").
inline constexpr int kComputedColumnTag = 67;

// The column type that adding a design-time field to its table declares: SQL Server's
// form, or a Jet database file's; empty for kinds that have no column type.
QString alterTableColumnType(const FieldDef &field, bool jet);
