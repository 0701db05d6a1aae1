/*
 * Writes a grid's filter as an SQL condition and its sorting as an order list. The filter's group
 * tree is walked by a writer that picks a form for each condition from its operator, its value
 * form and its field's kind. A condition whose value cannot be used gives an empty text instead of
 * broken SQL. The entry point for a whole filter adds the root's negation, which the writer leaves
 * out, while nested groups get theirs during the walk.
 */
#include "tool/GridFilterSql.h"

#include "db/SqlDialect.h"
#include "grid/DataGrid.h"
#include "grid/FilterSql.h"
#include "grid/FilterValues.h"
#include "tool/ReportingTool.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

// A number as SQL writes it: the value's text with its commas made points, when that is a
// plain decimal number; any other text quoted, so that it stays a value.
QString numberLiteral(const QVariant &v)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = filterValueSqlText(v);
    // "12,5" becomes 12.5 without quotes. "1.234,5" becomes "1.234.5", fails the pattern and is
    // quoted in its original form.
    const QString number = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    return plain.match(number).hasMatch() ? number : SqlDialect::quoteText(text);
}

class Writer {
public:
    Writer(QChar wildcard, const GridSqlFields &fields) : w(wildcard), f(fields) {}

    // The items of a group joined by its operator; empty when none writes anything.
    QString items(const FilterGroup &g) const
    {
        return filterGroupText(
            g, [this](const FilterCondition &c) { return condition(c); },
            [](const FilterGroup &nested, const QString &text) {
                return (nested.isNegated() ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" (") + text +
                       QLatin1Char(')');
            });
    }

private:
    // Without a lookup function the default definition is used, so conditions are still written.
    FieldDef fieldOf(const QString &name) const { return f.fieldOf ? f.fieldOf(name) : FieldDef{}; }

    QString condition(const FilterCondition &c) const
    {
        const QString F = SqlDialect::quoteIdentifierWhenNeeded(c.fieldName);
        const QString open = QStringLiteral(" (") + F;
        // The order of these tests matters. Blank tests come first because they need no value.
        // Lists come next, as the list form may arrive with another operator such as NotEqual.
        // Text patterns precede dates, so "contains" on a date field is still a LIKE. Dates then
        // handle their own ranges, because they need the engine's date literals.
        if (c.op == FilterOperator::Blank)
            return open + QStringLiteral(" IS NULL)");
        if (c.op == FilterOperator::NonBlank)
            return open + QStringLiteral(" IS NOT NULL)");
        const FieldDef field = fieldOf(c.fieldName);
        const FilterSqlKind kind = filterSqlKindOf(field);
        if (c.form == FilterValueForm::List || c.op == FilterOperator::InList || c.op == FilterOperator::NotInList)
            return list(c, open, kind);
        if (c.op == FilterOperator::Contains || c.op == FilterOperator::BeginsWith || c.op == FilterOperator::EndsWith)
            return pattern(c, open);
        if (kind == FilterSqlKind::Date)
            return date(c, F, field);
        if (c.form == FilterValueForm::Pair) {
            const QString range = open + QLatin1Char(' ') + c.sqlText() + QLatin1Char(' ');
            return range + literal(c.values.value(0), kind) + QStringLiteral(" AND ") + literal(c.values.value(1), kind) +
                   QLatin1Char(')');
        }
        if (kind == FilterSqlKind::Boolean)
            return boolean(c, open);
        return single(c, open, kind);
    }

    // One value by its field's kind (lists and ranges).
    QString literal(const QVariant &v, FilterSqlKind kind) const
    {
        switch (kind) {
        case FilterSqlKind::Float:
            return numberLiteral(v);
        case FilterSqlKind::Boolean: {
            // A value that reads as neither true nor false is kept as quoted text.
            const std::optional<bool> b = filterValueTruth(v);
            return b ? (*b ? QStringLiteral("1") : QStringLiteral("0")) : SqlDialect::quoteText(filterValueSqlText(v));
        }
        case FilterSqlKind::Date:
        case FilterSqlKind::Text:
            break;
        }
        return SqlDialect::quoteText(filterValueSqlText(v));
    }

    QString withWildcard(const QString &text) const
    {
        // A wildcard already at the end is not doubled, and an empty text stays empty, since a
        // lone wildcard would match any text.
        return text.isEmpty() || text.endsWith(w) ? text : text + w;
    }

    // The pattern quoted, the filter's wildcard written as SQL's.
    QString quotedPattern(QString text) const
    {
        if (w != QLatin1Char('%'))
            text.replace(w, QLatin1Char('%'));
        return SqlDialect::quoteText(text);
    }

    // One value: a text searches for its beginning unless the operator is "<>" or NOT LIKE.
    QString single(const FilterCondition &c, const QString &open, FilterSqlKind kind) const
    {
        const QVariant v = c.value();
        const QString op = c.sqlText();
        // With wildcard "*", an Equal on "Ab" is searched as "Ab*" and written as LIKE 'Ab%'. With
        // "<>" the operator stays and the plain "Ab" is compared. NOT LIKE keeps its operator too
        // but takes the pattern 'Ab%'. Values that are not text get no wildcard added.
        const bool text = v.typeId() == QMetaType::QString && !v.toString().isEmpty();
        const QString searched = text ? withWildcard(v.toString()) : filterValueSqlText(v);
        const bool like = searched.endsWith(w) && op != QLatin1String("<>") && op != QLatin1String("NOT LIKE");
        const QString opText = like ? QStringLiteral(" LIKE ") : op;
        const QString head = open + QLatin1Char(' ') + opText + QLatin1Char(' ');
        if (kind == FilterSqlKind::Float)
            return head + numberLiteral(v) + QLatin1Char(')');
        if (opText.contains(QLatin1String("LIKE")))
            return head + quotedPattern(searched) + QLatin1Char(')');
        return head + SqlDialect::quoteText(filterValueSqlText(v)) + QLatin1Char(')');
    }

    QString boolean(const FilterCondition &c, const QString &open) const
    {
        const std::optional<bool> truth = filterValueTruth(c.value());
        if (!truth)
            return {};
        // Equal to true is written as "<> 0", so any non-zero number counts as true; the other
        // operators compare with '1' or '0'.
        if (c.op == FilterOperator::Equal)
            return open + (*truth ? QStringLiteral(" <> 0 )") : QStringLiteral(" = '0')"));
        return open + QLatin1Char(' ') + c.sqlText() + QLatin1Char(' ') +
               (*truth ? QStringLiteral("'1'") : QStringLiteral("'0'")) + QLatin1Char(')');
    }

    QString pattern(const FilterCondition &c, const QString &open) const
    {
        const QString value = filterValueSqlText(c.value());
        if (value.isEmpty())
            return {};
        QString p = value;
        // For "ab" with wildcard "*": BeginsWith gives 'ab%', EndsWith '%ab' and Contains '%ab%'.
        // A wildcard the user typed at an edge is not repeated.
        if (c.op != FilterOperator::EndsWith)
            p = withWildcard(p);
        if (c.op != FilterOperator::BeginsWith && !p.startsWith(w))
            p.prepend(w);
        return open + QStringLiteral("  LIKE  ") + quotedPattern(p) + QLatin1Char(')');
    }

    QString list(const FilterCondition &c, const QString &open, FilterSqlKind kind) const
    {
        QStringList values;
        for (const QVariant &v : c.values) {
            if (kind != FilterSqlKind::Date) {
                values << literal(v, kind);
                continue;
            }
            const std::optional<QDateTime> d = filterValueMoment(v);
            // One unreadable date drops the whole condition; leaving out just that value would
            // silently change which rows the list selects.
            if (!d)
                return {};
            values << dateLiteral(*d);
        }
        // "IN ()" is not valid SQL, so an empty list writes no condition.
        if (values.isEmpty())
            return {};
        const bool negated = c.op == FilterOperator::NotInList || c.op == FilterOperator::NotEqual;
        return open + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + values.join(QLatin1Char(',')) +
               QStringLiteral("))");
    }

    // The statement's engine; SQL Server's text when none is given.
    const SqlDialect &dialect() const { return f.dialect ? *f.dialect : SqlDialect::forEngine(DbEngine::SqlServer); }

    // Only the day is passed on; the time of day is lost here.
    QString dateLiteral(const QDateTime &d) const { return dialect().dateLiteral(d.date()); }

    QString date(const FilterCondition &c, const QString &F, const FieldDef &field) const
    {
        const QString op = c.sqlText();
        // Both ends must be readable, or no range is written. This comes before the display format
        // is looked at, so ranges compare days even for a field shown as HH:MM.
        if (c.form == FilterValueForm::Pair) {
            const std::optional<QDateTime> a = filterValueMoment(c.values.value(0));
            const std::optional<QDateTime> b = filterValueMoment(c.values.value(1));
            if (!a || !b)
                return {};
            return QStringLiteral(" (") + F + QLatin1Char(' ') + op + QLatin1Char(' ') + dateLiteral(*a) +
                   QStringLiteral(" AND ") + dateLiteral(*b) + QLatin1Char(')');
        }
        const std::optional<QDateTime> d = filterValueMoment(c.value());
        if (!d)
            return {};
        if (field.displayFormat.toUpper() != QLatin1String("HH:MM"))
            return QStringLiteral(" (") + F + op + QLatin1Char(' ') + dateLiteral(*d) + QLatin1Char(')');
        // For a field shown as hours and minutes, 00:00 counts as no value and writes no
        // condition.
        if (d->time().hour() == 0 && d->time().minute() == 0)
            return {};
        return QStringLiteral(" ( ") + dialect().hoursAndMinutes(F) + op + QLatin1Char(' ') +
               QuotedSqlDateTime(*d, QStringLiteral("HH:MM")) + QLatin1Char(')');
    }

    QChar w;
    // Held by reference, so the caller's fields must outlive the writer; GridFilterToSql uses it
    // only within one statement.
    const GridSqlFields &f;
};

} // namespace

// Appends to the text, keeping what the caller already has there. A negated root is not marked
// here; GridFilterCondition does that.
void GridFilterToSql(const FilterGroup &AGroup, QChar wildcard, const GridSqlFields &fields, QString &text)
{
    text += Writer(wildcard, fields).items(AGroup);
}

QString GridFilterCondition(const GridFilter &filter, const GridSqlFields &fields)
{
    if (!filter.active || filter.isEmpty())
        return {};
    QString text;
    GridFilterToSql(filter.root, filter.wildcard, fields, text);
    // The empty check also prevents a bare "NOT ()". For a negated root, " (X IS NULL)" becomes
    // "NOT ( (X IS NULL))".
    if (text.isEmpty() || !filter.root.isNegated())
        return text;
    return QStringLiteral("NOT") + QStringLiteral(" (") + text + QLatin1Char(')');
}

// Gives just the list, such as "A DESC,B", without the ORDER BY words; it is empty when the grid
// has no sort items.
QString GridOrderList(const DataGrid &grid)
{
    QStringList order;
    for (const DataGrid::SortItem &item : grid.sortItems())
        order << SqlDialect::quoteIdentifierWhenNeeded(item.fieldName) +
                     (item.descending ? QStringLiteral(" DESC") : QString());
    return order.join(QLatin1Char(','));
}
