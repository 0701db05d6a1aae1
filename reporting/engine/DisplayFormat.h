#pragma once

#include <QChar>
#include <QString>
#include <QVariant>

#include "text/NumberPattern.h"

namespace report {

enum class FormatKind { Text, Numeric, DateTime };

// How a text object shows the values of its expressions. Numeric formats are patterns
// ("#,##0.00", "0.00;-0.00;'yok'") or C-style ("%2.2n", "%2.0f"); date-time formats are
// date-time patterns ("dd.mm.yyyy", "HH:MM"). Empty separators are the program's.
struct DisplayFormat {
    FormatKind kind = FormatKind::Text;
    QString format;
    QString decimalSeparator;
    QString thousandSeparator;

    bool operator==(const DisplayFormat &) const = default;
};

// The text a value shows as under the format. A value the format does not fit (a text under
// a numeric format that does not read as a number) shows as it is.
QString formatDisplayValue(const QVariant &value, const DisplayFormat &format);

// Number patterns are the program's own (text/NumberPattern.h).
using ::formatNumberPattern;

// A value under a C-style format: text around one %[width][.precision]type directive
// (d integer, f fixed, n fixed with thousands grouping, e scientific, g general, s text,
// %% a percent sign).
QString formatCStyle(const QString &format, const QVariant &value, QChar decimalSeparator, QChar thousandSeparator);

} // namespace report
