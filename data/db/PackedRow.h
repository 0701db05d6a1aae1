#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

// One row's values packed into a single byte array: a type byte and the value for each
// column, one after another. An open dataset keeps its fetched rows this way, so a large
// result costs one allocation per row and no object per cell; cells are decoded when read.
namespace PackedRow {

void append(QByteArray &row, const QVariant &value);
QByteArray pack(const QVariantList &values);
// The value of one column; a null QVariant past the end.
QVariant valueAt(const QByteArray &row, int column);
QVariantList unpack(const QByteArray &row, int columns);

} // namespace PackedRow
