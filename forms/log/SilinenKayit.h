#pragma once

#include "db/DataSet.h"

#include <QList>
#include <QString>

// The INSERT that puts a deleted record back into its table from the field dump of its
// change-log row ("NAME        : value" lines). `columns` are the table's columns as a
// query of it reports them. A line is used when its value is not empty and it names a
// column that is not an auto-increment column; "30.12.1899" (the empty date of a time of
// day) is dropped from values. Throws EConvertError when a date value does not read.
QString SilinenKaydiGeriAlSQL(const QString &table, const QString &dump, const QList<FieldDef> &columns);

// The literal of one dumped value for a column of the given kind.
QString GeriAlmaDegeri(TFieldType type, const QString &value);
