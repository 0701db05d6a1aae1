#pragma once

#include "grid/GridColumn.h"
#include "grid/GridFilter.h"

#include <QList>
#include <QString>
#include <QVariant>

class SqlDialect;
struct FieldDef;

// A piece of a WHERE clause with its parameters, in the order of its '?' marks.
struct SqlCondition {
    QString text;
    QVariantList params;

    bool isEmpty() const { return text.isEmpty(); }
};

// Both conditions (either may be empty), each in parentheses when there are two.
SqlCondition bothConditions(const SqlCondition &a, const SqlCondition &b);

// The grid's filter as a condition over a result's fields, every value a parameter in the
// kind of its field. Conditions on fields the result does not have are left out, and a
// value that does not read as its field's kind matches no row, as in memory mode. Below a
// NOT group a condition is written so that a row without a value does not match it either
// ("[A] IS NOT NULL AND ..."), again as in memory mode. Empty for an inactive filter.
SqlCondition filterCondition(const GridFilter &filter, const QList<FieldDef> &fields, const SqlDialect &dialect);

// One column of an order; a result's order always ends with its key columns, so that every
// row has one place.
struct OrderColumn {
    QString name;
    bool descending = false;
};

// A summary of a column computed by the database.
struct SqlAggregate {
    QString column;
    SummaryKind kind = SummaryKind::Sum;
    bool integer = false;   // a sum of whole numbers is added as 64-bit integers
};

// The statements of the list grid's server mode over one statement of the program, which
// is read as a derived table "(statement) T". Rows are read a part at a time in a complete
// order (sort columns, then the key): from the start, from the end (in the reversed order,
// the caller turns the rows round), after or before a row's order values (a seek: rows are
// never counted past), or, as the last resort, after the row found by its number.
class ServerModeSql {
public:
    struct Statement {
        QString sql;
        QVariantList params;
    };

    ServerModeSql(const SqlDialect &dialect, const QString &statement);

    // No rows, only the result's columns.
    Statement describe() const;
    // One row: the number of rows and the aggregates, in their order.
    Statement countAndAggregates(const SqlCondition &where, const QList<SqlAggregate> &aggregates) const;
    Statement firstRows(const SqlCondition &where, const QList<OrderColumn> &order, int rows) const;
    // The last rows, last first.
    Statement lastRows(const SqlCondition &where, const QList<OrderColumn> &order, int rows) const;
    // The rows after the row whose order values are `anchor` (`inclusive`: that row too).
    Statement rowsAfter(const SqlCondition &where, const QList<OrderColumn> &order, const QVariantList &anchor,
                        bool inclusive, int rows) const;
    // The rows before the row whose order values are `anchor`, nearest first.
    Statement rowsBefore(const SqlCondition &where, const QList<OrderColumn> &order, const QVariantList &anchor,
                         int rows) const;
    // The order values of the row at `offset` alone (an index of the order can answer it
    // without reading the rows before it).
    Statement orderValuesAt(const SqlCondition &where, const QList<OrderColumn> &order, qint64 offset) const;
    // The order values of every `every`-th row (the first, the every+1-th, ...), in one pass.
    Statement sparseIndex(const SqlCondition &where, const QList<OrderColumn> &order, int every) const;
    // Every row in order (printing and exports).
    Statement allRows(const SqlCondition &where, const QList<OrderColumn> &order) const;
    // One row per value of the column: the value, the number of rows and the aggregates.
    Statement groups(const SqlCondition &where, const OrderColumn &column, const QList<SqlAggregate> &aggregates) const;
    // The column's different values in order, at most `rows` of them.
    Statement distinctValues(const QString &column, int rows) const;

    // Rows that come after (or before) the anchor in the order: row values where the
    // engine compares them and every column goes up from a value ("(A, K) > (?, ?)"),
    // otherwise an OR chain ("A > ? OR (A = ? AND K > ?)"), nulls sorting first.
    SqlCondition seekCondition(const QList<OrderColumn> &order, const QVariantList &anchor, bool after,
                               bool inclusive) const;

    static QString orderText(const QList<OrderColumn> &order);
    static QList<OrderColumn> reversed(const QList<OrderColumn> &order);
    // A condition that a row has the value in the column (IS NULL for a null value).
    static SqlCondition equalTo(const QString &column, const QVariant &value);

private:
    QString aggregateText(const QList<SqlAggregate> &aggregates) const;
    QString columnsOf(const QList<OrderColumn> &order) const;

    const SqlDialect &m_dialect;
    QString m_from;
};
