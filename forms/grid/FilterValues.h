#pragma once

#include "grid/GridColumn.h"
#include "grid/GridFilter.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

struct FieldDef;

// A typed filter value read for a column: numbers with the program's decimal separator,
// dates in the program's short date (with a time for date-time columns), check boxes by
// their texts or values, picture items by their texts; text as it is. False, with the
// reason, when the text does not read as the column's kind.
bool readFilterValue(const GridColumn &column, const FieldDef *field, const QString &text, QVariant *value,
                     QString *reason);
// A value as a filter editor shows it.
QString filterValueEditText(const QVariant &value);

// A condition's value as the text it compares with in SQL: numbers with a point, Booleans
// as 1 and 0, dates and date-times in ISO form, anything else as it is.
QString filterValueSqlText(const QVariant &value);
// A condition's value as the SQL translators read it: a date (its midnight) or a date and
// time; none for any other value.
std::optional<QDateTime> filterValueMoment(const QVariant &value);
// A condition's value as a truth: a Boolean, "1" / "0" or "true" / "false" in any case;
// none for any other value.
std::optional<bool> filterValueTruth(const QVariant &value);

// The condition a filter-row cell's text stands for: a text-like column tests the
// beginning of its text (LIKE with the wildcard appended), any other column equality with
// the typed value. No condition for an empty text; `reason` is set when the text does not
// read as the column's kind (the caller applies nothing then).
struct FilterRowResult {
    std::optional<FilterCondition> condition;
    QString rejected;
};
FilterRowResult filterRowCondition(const GridColumn &column, const FieldDef *field, const QString &text,
                                   QChar wildcard);
