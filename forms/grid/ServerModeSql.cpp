/*
 * Builds the text and parameters of the SELECT statements that read a result part by part; nothing
 * is executed here. A filter tree is written recursively into a SqlCondition, which is then joined
 * with a seek condition where reading starts from a known row. Each statement combines such a
 * condition and an order with the derived table in m_from, and leaves the engine's way of limiting
 * rows to SqlDialect. Filter values and anchor values travel as parameters behind '?' marks, while
 * column names are quoted into the text.
 */
#include "grid/ServerModeSql.h"

#include "db/DataSet.h"
#include "db/SqlDialect.h"

#include <QDateTime>

namespace {

QString quoted(const QString &name)
{
    return SqlDialect::quoteIdentifier(name);
}

// A filter value in the kind of its field, as the engine takes it; false when it does not
// read as that kind.
bool parameterFor(const FieldDef &field, const QVariant &value, const SqlDialect &dialect, QVariant *out)
{
    // A comparison with NULL is never true in SQL, so a null is refused here and the caller writes
    // a condition that matches no row.
    if (value.isNull())
        return false;
    const TFieldType t = field.dataType;
    if (t == TFieldType::ftBoolean) {
        const QVariant v = fieldValue(field, value);
        if (v.typeId() != QMetaType::Bool)
            return false;
        *out = dialect.parameterValue(v);
        return true;
    }
    if (isNumberField(field.dataType)) {
        const QVariant v = fieldValue(field, value);
        bool ok = false;
        v.toDouble(&ok);
        if (!ok || v.typeId() == QMetaType::QString)
            return false;
        *out = v;
        return true;
    }
    if (isDateTimeField(t)) {
        FieldDef moment = field;
        // Dates and times keep their own kind; every other moment is read as a full date and time.
        moment.dataType = t == TFieldType::ftDate || t == TFieldType::ftTime ? t : TFieldType::ftDateTime;
        const QVariant v = fieldValue(moment, value);
        const int id = v.typeId();
        if (id != QMetaType::QDateTime && id != QMetaType::QDate && id != QMetaType::QTime)
            return false;
        *out = dialect.parameterValue(v);
        return true;
    }
    *out = value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 15) : value.toString();
    // For the remaining kinds the value goes as text. A double gets 15 significant digits, so 0.1
    // + 0.2 is sent as "0.3" without its binary tail.
    return true;
}

// A text matched literally by LIKE ... ESCAPE '\'.
QString likeLiteral(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // The backslash is escaped as well because it is the escape character itself, and '['
        // because it opens a character set in SQL Server's LIKE. "5%_a" becomes "5\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

const QString kNoRow = QStringLiteral("1 = 0");

class FilterWriter {
public:
    FilterWriter(const QList<FieldDef> &fields, const SqlDialect &dialect, QChar wildcard)
        : m_fields(fields), m_dialect(dialect), m_wildcard(wildcard)
    {
    }

    // Empty when the group holds nothing usable.
    // The root (`top`) is not put in parentheses of its own.
    QString group(const FilterGroup &g, bool underNot, QVariantList &params, bool top = false) const
    {
        // Once below a NOT, always below it: a second NOT does not switch the null guard in
        // condition() off again.
        const bool negated = underNot || g.isNegated();
        QStringList parts;
        for (const FilterNode &item : g.items) {
            const QString part = item.isGroup() ? group(item.group(), negated, params)
                                                : condition(item.condition(), negated, params);
            if (!part.isEmpty())
                parts << part;
        }
        if (parts.isEmpty())
            return {};
        const QString joined = parts.join(g.joinsWithOr() ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
        if (g.isNegated())
            return QStringLiteral("NOT (") + joined + QLatin1Char(')');
        // A single part needs no parentheses, and the root can go without since bothConditions()
        // adds them when it joins. An inner OR group needs them: "A = ? AND (B = ? OR C = ?)".
        return parts.size() == 1 || top ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
    }

private:
    QString condition(const FilterCondition &c, bool underNot, QVariantList &params) const
    {
        const FieldDef *field = fieldNamed(m_fields, c.fieldName);
        if (!field)
            return {};
        const QString column = quoted(field->name);
        QVariantList values;
        QString text = test(c, *field, column, &values);
        if (text.isEmpty())
            return {};
        params << values;
        const bool blankTest = c.op == FilterOperator::Blank || c.op == FilterOperator::NonBlank;
        // For a null A, "A = ?" is unknown, and NOT of unknown is still not true, so the row would
        // vanish from a negated group. "(A IS NOT NULL AND A = ?)" is false instead, and its
        // negation keeps the row. Blank tests and kNoRow are never unknown and need no guard.
        if (underNot && !blankTest && text != kNoRow)
            text = QLatin1Char('(') + column + QStringLiteral(" IS NOT NULL AND ") + text + QLatin1Char(')');
        return text;
    }

    // An empty text means that the condition is left out; kNoRow means that it matches nothing.
    QString test(const FilterCondition &c, const FieldDef &field, const QString &column, QVariantList *values) const
    {
        switch (c.op) {
        case FilterOperator::Blank:
            return column + QStringLiteral(" IS NULL");
        case FilterOperator::NonBlank:
            return column + QStringLiteral(" IS NOT NULL");
        case FilterOperator::Like:
        case FilterOperator::NotLike: {
            QString pattern = c.value().toString();
            // With '*' as the wildcard, "a*b" becomes "a%b". The pattern does not pass through
            // likeLiteral(), so a '%' typed in it works as a wildcard too.
            if (m_wildcard != QLatin1Char('%'))
                pattern.replace(m_wildcard, QLatin1Char('%'));
            *values << pattern;
            return column + (c.op == FilterOperator::Like ? QStringLiteral(" LIKE ?") : QStringLiteral(" NOT LIKE ?"));
        }
        case FilterOperator::Contains:
        case FilterOperator::BeginsWith:
        case FilterOperator::EndsWith: {
            // Only the added '%' signs are wildcards: Contains with "50%" gives "%50\%%".
            const QString literal = likeLiteral(c.value().toString());
            const QString pattern = c.op == FilterOperator::Contains     ? QLatin1Char('%') + literal + QLatin1Char('%')
                                    : c.op == FilterOperator::BeginsWith ? literal + QLatin1Char('%')
                                                                         : QLatin1Char('%') + literal;
            *values << pattern;
            return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
        }
        default:
            break;
        }
        for (const QVariant &v : c.values) {
            QVariant p;
            if (!parameterFor(field, v, m_dialect, &p))
                return kNoRow;
            *values << p;
        }
        const int n = int(values->size());
        const bool list = c.form == FilterValueForm::List || c.op == FilterOperator::InList ||
                          c.op == FilterOperator::NotInList;
        // An empty list, for NOT IN as well, or a range with only one end matches no row.
        if (n == 0 || (filterValueForm(c.op) == FilterValueForm::Pair && n < 2)) {
            values->clear();
            return kNoRow;
        }
        if (list) {
            // Equal and NotEqual can carry a list too and then become IN and NOT IN.
            const bool in = c.op == FilterOperator::Equal || c.op == FilterOperator::InList;
            QStringList marks;
            for (int i = 0; i < n; ++i)
                marks << QStringLiteral("?");
            return column + (in ? QStringLiteral(" IN (") : QStringLiteral(" NOT IN (")) + marks.join(QStringLiteral(", ")) +
                   QLatin1Char(')');
        }
        switch (c.op) {
        case FilterOperator::Between:
        case FilterOperator::NotBetween:
            // The text has two marks, so values beyond the first two are dropped.
            values->resize(2);
            return column + (c.op == FilterOperator::Between ? QStringLiteral(" BETWEEN ? AND ?")
                                                             : QStringLiteral(" NOT BETWEEN ? AND ?"));
        case FilterOperator::Equal:
            return column + QStringLiteral(" = ?");
        case FilterOperator::NotEqual:
            return column + QStringLiteral(" <> ?");
        case FilterOperator::Less:
            return column + QStringLiteral(" < ?");
        case FilterOperator::LessEqual:
            return column + QStringLiteral(" <= ?");
        case FilterOperator::Greater:
            return column + QStringLiteral(" > ?");
        case FilterOperator::GreaterEqual:
            return column + QStringLiteral(" >= ?");
        default:
            values->clear();
            return {};
        }
    }

    // Held by reference: the field list and the dialect must outlive the writer.
    const QList<FieldDef> &m_fields;
    const SqlDialect &m_dialect;
    QChar m_wildcard;
};

} // namespace

// AND binds tighter than OR, so without the parentheses "A = ? OR B = ?" joined with another
// condition would change its meaning. The parameters of a come first, as its text does.
SqlCondition bothConditions(const SqlCondition &a, const SqlCondition &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {QLatin1Char('(') + a.text + QStringLiteral(") AND (") + b.text + QLatin1Char(')'), a.params + b.params};
}

SqlCondition filterCondition(const GridFilter &filter, const QList<FieldDef> &fields, const SqlDialect &dialect)
{
    if (!filter.active || filter.isEmpty())
        return {};
    SqlCondition out;
    out.text = FilterWriter(fields, dialect, filter.wildcard).group(filter.root, false, out.params, true);
    return out;
}

// ---- statements ---------------------------------------------------------------------

ServerModeSql::ServerModeSql(const SqlDialect &dialect, const QString &statement)
    : m_dialect(dialect), m_from(QLatin1Char('(') + statement + QStringLiteral(") T"))
{
}

QString ServerModeSql::orderText(const QList<OrderColumn> &order)
{
    QStringList parts;
    for (const OrderColumn &c : order)
        parts << quoted(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

// Every column has to flip: (A, K DESC) becomes (A DESC, K). Flipping only some would give a
// different order, not the same one read from its end.
QList<OrderColumn> ServerModeSql::reversed(const QList<OrderColumn> &order)
{
    QList<OrderColumn> out = order;
    for (OrderColumn &c : out)
        c.descending = !c.descending;
    return out;
}

QString ServerModeSql::columnsOf(const QList<OrderColumn> &order) const
{
    QStringList parts;
    for (const OrderColumn &c : order)
        parts << quoted(c.name);
    return parts.join(QStringLiteral(", "));
}

SqlCondition ServerModeSql::equalTo(const QString &column, const QVariant &value)
{
    if (value.isNull())
        return {quoted(column) + QStringLiteral(" IS NULL"), {}};
    return {quoted(column) + QStringLiteral(" = ?"), {value}};
}

// The anchor holds one value per order column, in the same sequence; a missing one reads as null.
// For the order (A, K DESC), the anchor (5, 9) and reading forwards, the result is "A > ? OR (A =
// ? AND (K < ? OR K IS NULL))" with the parameters 5, 5, 9.
SqlCondition ServerModeSql::seekCondition(const QList<OrderColumn> &order, const QVariantList &anchor, bool after,
                                          bool inclusive) const
{
    const int n = int(order.size());
    // A column walked towards larger values (ascending forwards, descending backwards).
    const auto upwards = [&](int i) { return after != order[i].descending; };
    bool rowValues = m_dialect.hasRowValueComparison();
    // One row comparison has a single direction and turns unknown on a null, so one downward
    // column or one null in the anchor forces the OR chain. An order that is descending throughout
    // still qualifies when read backwards.
    for (int i = 0; i < n && rowValues; ++i)
        rowValues = upwards(i) && !anchor.value(i).isNull();
    if (rowValues) {
        QStringList marks;
        for (int i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        const QString compare = inclusive ? QStringLiteral(" >= ") : QStringLiteral(" > ");
        return {QLatin1Char('(') + columnsOf(order) + QLatin1Char(')') + compare + QLatin1Char('(') +
                    marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                anchor.mid(0, n)};
    }
    // An OR chain: a column beyond the anchor's value with the columns before it equal.
    // Nulls sort first in ascending order, so they are below every value.
    QStringList terms;
    QVariantList params;
    QStringList equal;
    QVariantList equalParams;
    // Reads `equal` and `equalParams` as they stand at the call, so the loop must write a column's
    // term before adding that column to them. The parameters follow the text: equal columns first,
    // then the last one.
    const auto term = [&](const QString &last, const QVariantList &lastParams) {
        QStringList parts = equal;
        parts << last;
        terms << (parts.size() == 1 ? parts.first() : QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        params << equalParams << lastParams;
    };
    for (int i = 0; i < n; ++i) {
        const QString column = quoted(order[i].name);
        const QVariant v = anchor.value(i);
        // Upwards from a null, every row with a value lies beyond it. Downwards nothing does, so
        // no term is written and the column only joins the equal ones.
        if (v.isNull()) {
            if (upwards(i))
                term(column + QStringLiteral(" IS NOT NULL"), {});
            equal << column + QStringLiteral(" IS NULL");
        } else {
            // Downwards the nulls have to be named, since they lie below the value but "< ?" does
            // not select them.
            if (upwards(i))
                term(column + QStringLiteral(" > ?"), {v});
            else
                term(QLatin1Char('(') + column + QStringLiteral(" < ? OR ") + column + QStringLiteral(" IS NULL)"), {v});
            equal << column + QStringLiteral(" = ?");
            equalParams << v;
        }
    }
    // The anchor row itself is the one where all order columns are equal.
    if (inclusive && n > 0) {
        terms << (n == 1 ? equal.first() : QLatin1Char('(') + equal.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        params << equalParams;
    }
    // Reached when every anchor value is null and every column goes down: nothing lies below such
    // a row.
    if (terms.isEmpty())
        return {kNoRow, {}};
    return {terms.join(QStringLiteral(" OR ")), params};
}

// Each piece brings its own leading comma, so the text can only follow another column such as
// COUNT(*). The results are read by position, which is why a None summary still writes NULL:
// without it the later ones would move up by one.
QString ServerModeSql::aggregateText(const QList<SqlAggregate> &aggregates) const
{
    QString out;
    for (const SqlAggregate &a : aggregates) {
        const QString c = quoted(a.column);
        switch (a.kind) {
        case SummaryKind::Sum:
            out += a.integer ? QStringLiteral(", SUM(CAST(%1 AS BIGINT))").arg(c) : QStringLiteral(", SUM(%1)").arg(c);
            break;
        case SummaryKind::Min:
            out += QStringLiteral(", MIN(%1)").arg(c);
            break;
        case SummaryKind::Max:
            out += QStringLiteral(", MAX(%1)").arg(c);
            break;
        case SummaryKind::Count:
            out += QStringLiteral(", COUNT(%1)").arg(c);
            break;
        case SummaryKind::Average:
            // An engine that averages integers as integers would give 1 for the values 1 and 2;
            // the cast gives 1.5.
            out += QStringLiteral(", AVG(CAST(%1 AS FLOAT))").arg(c);
            break;
        case SummaryKind::None:
            out += QStringLiteral(", NULL");
            break;
        }
    }
    return out;
}

ServerModeSql::Statement ServerModeSql::describe() const
{
    return {m_dialect.selectFirstRows(QStringLiteral("*"), m_from, {}, {}, 0), {}};
}

// Without a GROUP BY there is one row even when nothing matches: the count is then 0, and sums,
// minima, maxima and averages are null.
ServerModeSql::Statement ServerModeSql::countAndAggregates(const SqlCondition &where,
                                                           const QList<SqlAggregate> &aggregates) const
{
    QString sql = QStringLiteral("SELECT COUNT(*)") + aggregateText(aggregates) + QStringLiteral(" FROM ") + m_from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    return {sql, where.params};
}

ServerModeSql::Statement ServerModeSql::firstRows(const SqlCondition &where, const QList<OrderColumn> &order,
                                                  int rows) const
{
    return {m_dialect.selectFirstRows(QStringLiteral("*"), m_from, where.text, orderText(order), rows), where.params};
}

ServerModeSql::Statement ServerModeSql::lastRows(const SqlCondition &where, const QList<OrderColumn> &order,
                                                 int rows) const
{
    return firstRows(where, reversed(order), rows);
}

ServerModeSql::Statement ServerModeSql::rowsAfter(const SqlCondition &where, const QList<OrderColumn> &order,
                                                  const QVariantList &anchor, bool inclusive, int rows) const
{
    // The seek condition may be an OR chain. The parentheses from bothConditions() keep its later
    // terms from letting in rows that `where` excludes.
    const SqlCondition c = bothConditions(where, seekCondition(order, anchor, true, inclusive));
    return {m_dialect.selectFirstRows(QStringLiteral("*"), m_from, c.text, orderText(order), rows), c.params};
}

ServerModeSql::Statement ServerModeSql::rowsBefore(const SqlCondition &where, const QList<OrderColumn> &order,
                                                   const QVariantList &anchor, int rows) const
{
    // The order must be reversed along with the seek, or the limit would keep the wrong end. With
    // rows 1 to 100, the anchor 50 and a limit of 10, this reads 49 down to 40; in the plain order
    // it would read 1 to 10.
    const SqlCondition c = bothConditions(where, seekCondition(order, anchor, false, false));
    return {m_dialect.selectFirstRows(QStringLiteral("*"), m_from, c.text, orderText(reversed(order)), rows), c.params};
}

// Selects the order columns alone, in their sequence, so the row read can serve as the anchor of
// rowsAfter().
ServerModeSql::Statement ServerModeSql::orderValuesAt(const SqlCondition &where, const QList<OrderColumn> &order,
                                                      qint64 offset) const
{
    return {m_dialect.selectRowsFrom(columnsOf(order), m_from, where.text, orderText(order), offset, 1), where.params};
}

// The inner query numbers the rows from 1 and the outer one keeps those whose number less 1
// divides by `every`: for 1000 these are rows 1, 1001 and 2001. `every` must not be 0. The outer
// ORDER BY is needed because a derived table promises no order. arg() applies to the last literal
// only, so a "%1" inside the statement or a column name stays untouched.
ServerModeSql::Statement ServerModeSql::sparseIndex(const SqlCondition &where, const QList<OrderColumn> &order,
                                                    int every) const
{
    const QString columns = columnsOf(order);
    QString inner = QStringLiteral("SELECT ") + columns + QStringLiteral(", ROW_NUMBER() OVER (ORDER BY ") +
                    orderText(order) + QStringLiteral(") AS [SEEK_ROW_NUMBER] FROM ") + m_from;
    if (!where.isEmpty())
        inner += QStringLiteral(" WHERE ") + where.text;
    return {QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (") + inner +
                QStringLiteral(") I WHERE ([SEEK_ROW_NUMBER] - 1) % %1 = 0 ORDER BY [SEEK_ROW_NUMBER]").arg(every),
            where.params};
}

ServerModeSql::Statement ServerModeSql::allRows(const SqlCondition &where, const QList<OrderColumn> &order) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderText(order);
    return {sql, where.params};
}

// GROUP BY puts all nulls into one group, and equalTo() with the group's value selects its rows,
// the null group included. The aggregates start at the third column.
ServerModeSql::Statement ServerModeSql::groups(const SqlCondition &where, const OrderColumn &column,
                                               const QList<SqlAggregate> &aggregates) const
{
    const QString c = quoted(column.name);
    QString sql = QStringLiteral("SELECT ") + c + QStringLiteral(", COUNT(*)") + aggregateText(aggregates) +
                  QStringLiteral(" FROM ") + m_from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.text;
    sql += QStringLiteral(" GROUP BY ") + c + QStringLiteral(" ORDER BY ") + orderText({column});
    return {sql, where.params};
}

ServerModeSql::Statement ServerModeSql::distinctValues(const QString &column, int rows) const
{
    // No filter is applied, so values found only in filtered-out rows are listed as well.
    const QString c = quoted(column);
    return {m_dialect.selectFirstRows(c, m_from, {}, c, rows, true), {}};
}
