#pragma once

#include <QChar>
#include <QString>

// A number under a display pattern: '0' a digit always shown, '#' a digit shown when
// significant, '.' the decimal separator, ',' thousands grouping, ';' separates the sections
// for positive, negative and zero values, text in quotes and other characters as they are.
// An empty pattern shows the number plainly (15 significant digits).
QString formatNumberPattern(const QString &pattern, double value, QChar decimalSeparator, QChar thousandSeparator);
