#pragma once

#include "db/DataSet.h"
#include "grid/GridFilter.h"

#include <QStringList>

#include <functional>

// How a grid's filter becomes the SQL condition of a list whose rows the database filters
// (a grid in grid mode): the list forms' filter hook and the report window's use it.
struct FilterSqlOptions {
    // The field a condition names (its kind, display format and lookup binding); a field
    // the source does not know comes back with an empty name and is written as text.
    std::function<FieldDef(const QString &fieldName)> fieldOf;
    // Fields whose text searches take the wildcard in front as well (a "contains" search).
    QStringList containsFields;
    // A float or currency condition on a whole number compares the field's whole part
    // (CAST(F AS INT)); a value with decimals always compares the field itself.
    bool wholePartOfFloats = true;
};

// How the SQL of a condition writes its values, by the field: Booleans, float and currency
// numbers, dates and date-times (a time-only field is none), and text for any other field.
enum class FilterSqlKind { Text, Boolean, Float, Date };
FilterSqlKind filterSqlKindOf(const FieldDef &field);

// The filter as a T-SQL condition; empty when it is inactive or holds no condition.
//
// Each condition is written in parentheses with a leading blank and joined by its group's
// AND / OR; a nested group is put in parentheses, under NOT when it is negated, and so is
// the root. A condition that writes nothing (a time of 00:00, a value that does not read
// as its field's kind) adds no joining word. Per condition, on field F:
// - blank / non-blank: " (F IS NULL)" / " (F IS NOT NULL)";
// - contains, begins with, ends with and a LIKE the view marks as an expression:
//   " ([F] LIKE N'pattern')";
// - a list: " (F IN (...))" / " (F NOT IN (...))";
// - a lookup field: its key fields IN the keys of the lookup table's rows whose result
//   field meets the condition: "(K IN (SELECT LK FROM [T] WHERE  (R ...) )) ";
// - dates: " (F= '2024-03-01')" (the whole day), a pair " (F BETWEEN d1 AND d2)"; a field
//   shown as "HH:MM" compares its time text, 00:00 adding nothing;
// - Booleans: true " (F <> 0 )", false " (F = 0)";
// - float and currency: see FilterSqlOptions::wholePartOfFloats; numbers unquoted;
// - text: equal and LIKE give a prefix search " (F  LIKE N'abc%')" (the wildcard in front
//   as well for containsFields), NOT LIKE " (F NOT LIKE N'abc%')", other operators the
//   quoted value as typed;
// - any other field: " (F =" + the quoted value + ")".
// Text values always go through the quoting routine.
QString FiltreKriterleriniSQLeCevir(const GridFilter &filter, const FilterSqlOptions &options);

// The fields of a dataset as FilterSqlOptions::fieldOf reads them.
std::function<FieldDef(const QString &fieldName)> filterSqlFieldsOf(const DataSet *dataSet);
