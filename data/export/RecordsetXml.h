#pragma once

#include <QByteArray>
#include <QString>

struct ExportTable;

// The recordset XML file: the persistence format of the platform's recordsets, which the
// suite's programs exchange dictionaries and lists in. Its root `xml` holds the schema
// (`s:Schema` with one `s:AttributeType` per column, its data type in `s:datatype`) and the
// data (`rs:data` with one `z:row` per row, each value an attribute named after its column;
// a null value has no attribute). A column whose name is no XML name is written as "c<n>"
// with its own name in `rs:name`.

// The file's bytes (UTF-8) for the table. False, with the reason in `error`, when a value
// holds a character XML cannot carry (a control character other than tab and line breaks).
bool recordsetXml(const ExportTable &table, QByteArray *out, QString *error);

// Writes the table to the file as a whole (see writeWholeFile). False with the reason in
// `error`.
bool writeRecordsetXml(const QString &path, const ExportTable &table, QString *error);

// Reads a recordset XML text: the columns in schema order with their kinds and text sizes,
// the values converted to their kinds (texts, integers, doubles, Booleans, dates and times).
// False, with the reason in `error`, when the text is not in the format: no schema, no data,
// a row attribute that names no column, a value that does not read as its column's kind.
bool parseRecordsetXml(const QByteArray &bytes, ExportTable *table, QString *error);

// The same for a file; the reason names the file.
bool readRecordsetXml(const QString &path, ExportTable *table, QString *error);
