#pragma once

#include "db/DataSet.h"
#include "grid/GridFilter.h"

#include <QString>

#include <functional>

class DataGrid;
class SqlDialect;

// A report grid in grid mode holds only the rows the database returns: its filter and its
// sort order become SQL around the report statement, and the statement runs again.

// What the SQL of a grid needs of the statement's result: each field by its name (its
// kind and display format; a field the result lacks comes back with an empty name and is
// written as text), and the engine the statement runs on.
struct GridSqlFields {
    std::function<FieldDef(const QString &fieldName)> fieldOf;
    const SqlDialect *dialect = nullptr;
};

// Appends the group's items to `text`, each in parentheses with a leading blank, joined by
// the group's AND / OR; a nested group in parentheses, under NOT when it is negated. An
// item that writes nothing (a time of 00:00, a value that is not one of its field's kind)
// adds no joining word either. Field names that need it are bracket-quoted. Per condition,
// on field F:
// - a blank test " (F IS NULL)", a non-blank one " (F IS NOT NULL)";
// - a date (not a time-only field): " (F= '2024-03-01')" (the whole day), a range
//   " (F BETWEEN d1 AND d2)"; a field shown as "HH:MM" compares its hours and minutes,
//   " ( SUBSTRING(CONVERT(NVARCHAR(10),F,8),1,5)= '14:35')", and 00:00 writes nothing;
// - a Boolean: true " (F <> 0 )", false " (F = '0')";
// - a float or currency: the number unquoted with a point, " (F > 10.5)"; a text that is
//   no number is quoted, never written as SQL;
// - a text value searches for its beginning, " (F  LIKE  'Ka%')" (the filter's wildcard
//   added unless it ends with one), except with "<>", which compares the value as typed,
//   and NOT LIKE, " (F NOT LIKE  'Ka%')"; contains / begins with / ends with put the
//   wildcard where they say;
// - a range " (F BETWEEN 'a' AND 'b')", a list " (F IN ('a','b'))" / " (F NOT IN (...))",
//   each value written by its field's kind;
// - any other value quoted: " (F = '5')".
// Dates are the engine's literals of a whole day (on SQL Server QuotedSqlDate's text).
void GridFilterToSql(const FilterGroup &AGroup, QChar wildcard, const GridSqlFields &fields, QString &text);

// The condition of the whole filter (FGridFilter): empty when the filter is inactive or
// writes nothing; a negated root puts it under "NOT (...)".
QString GridFilterCondition(const GridFilter &filter, const GridSqlFields &fields);

// The sort order of the grid (FGridOrder): the sorted columns' field names in sort order,
// each descending one followed by " DESC", joined by ",": "A,B DESC".
QString GridOrderList(const DataGrid &grid);
