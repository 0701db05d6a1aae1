#pragma once

#include <QByteArray>
#include <QString>

struct ExportTable;

// Semicolon-separated text as the suite's programs write it: every value in double quotes
// and followed by ";" (a line ends with ";"), lines ended by CR LF. A double quote inside a
// value is doubled, so a value can hold quotes, semicolons and line breaks.

// The header line of the column names, then one line per row of the values' texts.
QString csvText(const ExportTable &table);

// Separated text in the plainer form that other programs write: values joined by the
// separator (none after the last), quoted only where a value holds the separator, a quote
// or a line break, quotes doubled; lines ended by CR LF. With `header` the column titles
// come first.
QString separatedText(const ExportTable &table, QChar separator, bool header);

// Writes the bytes as the file's whole content, readable by its owner only (exports hold
// guest data): into a temporary file beside it that replaces the file once written, so a
// failure leaves the old file (or none) and nothing half-written. False with the reason in
// `error`.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);
