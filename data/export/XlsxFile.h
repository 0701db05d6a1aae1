#pragma once

#include <QList>
#include <QString>

class Worksheet;

// Writes the sheets, in order, as an .xlsx workbook at `path`, readable by its owner only
// (exports hold guest data): into a temporary file beside it that replaces the file once
// the workbook is complete, so a failure leaves the old file (or none) and nothing
// half-written. False with the reason in `error`.
// Texts longer than a cell can hold (32767 characters) are cut; `cutTexts` counts them.
bool writeXlsxFile(const QString &path, const QList<const Worksheet *> &sheets, QString *error, int *cutTexts = nullptr);
