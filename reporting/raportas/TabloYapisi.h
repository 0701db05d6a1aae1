#pragma once

#include "db/DataSet.h"

#include <QList>
#include <QString>
#include <QStringList>

// The type name the table-structure text gives a field: "String(<size>)" for texts,
// "SmallInt", "Integer", "Word", "Boolean", "Float", "Date" (dates and times), "Byte",
// "AutoNumber", "Memo", "LargeInt", and "UnKnown" for any other kind.
QString AlanTuruAdi(const FieldDef &field);

// The structure of a table as the designer writes it into its text: the table's name,
// two empty lines, the heading and its ruler, then one line per field (its name padded to
// 15 characters, " :  " and its type name).
QStringList TabloYapisiMetni(const QString &table, const QList<FieldDef> &fields);
