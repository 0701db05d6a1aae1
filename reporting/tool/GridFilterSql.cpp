#include "tool/GridFilterSql.h"

#include "db/SqlDialect.h"
#include "grid/DataGrid.h"
#include "text/DoubleText.h"
#include "tool/ReportingTool.h"

#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace {

enum class Kind { Date, Float, Boolean, Other };

Kind kindOf(const FieldDef &f)
{
    if (f.dataType == TFieldType::ftBoolean)
        return Kind::Boolean;
    if (isFloatField(f.dataType))
        return Kind::Float;
    if (isDateTimeField(f.dataType) && f.dataType != TFieldType::ftTime)
        return Kind::Date;
    return Kind::Other;
}

// A value as the text it compares with.
QString valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

std::optional<QDateTime> momentOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate && v.toDate().isValid())
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid())
        return v.toDateTime();
    return std::nullopt;
}

std::optional<bool> truthOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed();
    if (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

// A number as SQL writes it: the value's text with its commas made points, when that is a
// plain decimal number; any other text quoted, so that it stays a value.
QString numberLiteral(const QVariant &v)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString text = valueText(v);
    const QString number = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    return plain.match(number).hasMatch() ? number : SqlDialect::quoteText(text);
}

class Writer {
public:
    Writer(QChar wildcard, const GridSqlFields &fields) : w(wildcard), f(fields) {}

    // The items of a group joined by its operator; empty when none writes anything.
    QString items(const FilterGroup &g) const
    {
        QStringList parts;
        for (const FilterNode &n : g.items) {
            const QString part = n.isGroup() ? nested(n.group()) : condition(n.condition());
            if (!part.isEmpty())
                parts << part;
        }
        return parts.join(g.joinsWithOr() ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
    }

private:
    QString nested(const FilterGroup &g) const
    {
        const QString inner = items(g);
        if (inner.isEmpty())
            return {};
        return (g.isNegated() ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" (") + inner + QLatin1Char(')');
    }

    FieldDef fieldOf(const QString &name) const { return f.fieldOf ? f.fieldOf(name) : FieldDef{}; }

    QString condition(const FilterCondition &c) const
    {
        const QString F = SqlDialect::quoteIdentifierWhenNeeded(c.fieldName);
        const QString open = QStringLiteral(" (") + F;
        if (c.op == FilterOperator::Blank)
            return open + QStringLiteral(" IS NULL)");
        if (c.op == FilterOperator::NonBlank)
            return open + QStringLiteral(" IS NOT NULL)");
        const FieldDef field = fieldOf(c.fieldName);
        const Kind kind = kindOf(field);
        if (c.form == FilterValueForm::List || c.op == FilterOperator::InList || c.op == FilterOperator::NotInList)
            return list(c, open, kind);
        if (c.op == FilterOperator::Contains || c.op == FilterOperator::BeginsWith || c.op == FilterOperator::EndsWith)
            return pattern(c, open);
        if (kind == Kind::Date)
            return date(c, F, field);
        if (c.form == FilterValueForm::Pair) {
            const QString range = open + QLatin1Char(' ') + c.sqlText() + QLatin1Char(' ');
            return range + literal(c.values.value(0), kind) + QStringLiteral(" AND ") + literal(c.values.value(1), kind) +
                   QLatin1Char(')');
        }
        if (kind == Kind::Boolean)
            return boolean(c, open);
        return single(c, open, kind);
    }

    // One value by its field's kind (lists and ranges).
    QString literal(const QVariant &v, Kind kind) const
    {
        switch (kind) {
        case Kind::Float:
            return numberLiteral(v);
        case Kind::Boolean: {
            const std::optional<bool> b = truthOf(v);
            return b ? (*b ? QStringLiteral("1") : QStringLiteral("0")) : SqlDialect::quoteText(valueText(v));
        }
        case Kind::Date:
        case Kind::Other:
            break;
        }
        return SqlDialect::quoteText(valueText(v));
    }

    QString withWildcard(const QString &text) const
    {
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
    QString single(const FilterCondition &c, const QString &open, Kind kind) const
    {
        const QVariant v = c.value();
        const QString op = c.sqlText();
        const bool text = v.typeId() == QMetaType::QString && !v.toString().isEmpty();
        const QString searched = text ? withWildcard(v.toString()) : valueText(v);
        const bool like = searched.endsWith(w) && op != QLatin1String("<>") && op != QLatin1String("NOT LIKE");
        const QString opText = like ? QStringLiteral(" LIKE ") : op;
        const QString head = open + QLatin1Char(' ') + opText + QLatin1Char(' ');
        if (kind == Kind::Float)
            return head + numberLiteral(v) + QLatin1Char(')');
        if (opText.contains(QLatin1String("LIKE")))
            return head + quotedPattern(searched) + QLatin1Char(')');
        return head + SqlDialect::quoteText(valueText(v)) + QLatin1Char(')');
    }

    QString boolean(const FilterCondition &c, const QString &open) const
    {
        const std::optional<bool> truth = truthOf(c.value());
        if (!truth)
            return {};
        if (c.op == FilterOperator::Equal)
            return open + (*truth ? QStringLiteral(" <> 0 )") : QStringLiteral(" = '0')"));
        return open + QLatin1Char(' ') + c.sqlText() + QLatin1Char(' ') +
               (*truth ? QStringLiteral("'1'") : QStringLiteral("'0'")) + QLatin1Char(')');
    }

    QString pattern(const FilterCondition &c, const QString &open) const
    {
        const QString value = valueText(c.value());
        if (value.isEmpty())
            return {};
        QString p = value;
        if (c.op != FilterOperator::EndsWith)
            p = withWildcard(p);
        if (c.op != FilterOperator::BeginsWith && !p.startsWith(w))
            p.prepend(w);
        return open + QStringLiteral("  LIKE  ") + quotedPattern(p) + QLatin1Char(')');
    }

    QString list(const FilterCondition &c, const QString &open, Kind kind) const
    {
        QStringList values;
        for (const QVariant &v : c.values) {
            if (kind != Kind::Date) {
                values << literal(v, kind);
                continue;
            }
            const std::optional<QDateTime> d = momentOf(v);
            if (!d)
                return {};
            values << dateLiteral(*d);
        }
        if (values.isEmpty())
            return {};
        const bool negated = c.op == FilterOperator::NotInList || c.op == FilterOperator::NotEqual;
        return open + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) + values.join(QLatin1Char(',')) +
               QStringLiteral("))");
    }

    // The statement's engine; SQL Server's text when none is given.
    const SqlDialect &dialect() const { return f.dialect ? *f.dialect : SqlDialect::forEngine(DbEngine::SqlServer); }

    QString dateLiteral(const QDateTime &d) const { return dialect().dateLiteral(d.date()); }

    QString date(const FilterCondition &c, const QString &F, const FieldDef &field) const
    {
        const QString op = c.sqlText();
        if (c.form == FilterValueForm::Pair) {
            const std::optional<QDateTime> a = momentOf(c.values.value(0));
            const std::optional<QDateTime> b = momentOf(c.values.value(1));
            if (!a || !b)
                return {};
            return QStringLiteral(" (") + F + QLatin1Char(' ') + op + QLatin1Char(' ') + dateLiteral(*a) +
                   QStringLiteral(" AND ") + dateLiteral(*b) + QLatin1Char(')');
        }
        const std::optional<QDateTime> d = momentOf(c.value());
        if (!d)
            return {};
        if (field.displayFormat.toUpper() != QLatin1String("HH:MM"))
            return QStringLiteral(" (") + F + op + QLatin1Char(' ') + dateLiteral(*d) + QLatin1Char(')');
        if (d->time().hour() == 0 && d->time().minute() == 0)
            return {};
        return QStringLiteral(" ( ") + dialect().hoursAndMinutes(F) + op + QLatin1Char(' ') +
               QuotedSqlDateTime(*d, QStringLiteral("HH:MM")) + QLatin1Char(')');
    }

    QChar w;
    const GridSqlFields &f;
};

} // namespace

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
    if (text.isEmpty() || !filter.root.isNegated())
        return text;
    return QStringLiteral("NOT") + QStringLiteral(" (") + text + QLatin1Char(')');
}

QString GridOrderList(const DataGrid &grid)
{
    QStringList order;
    for (const DataGrid::SortItem &item : grid.sortItems())
        order << SqlDialect::quoteIdentifierWhenNeeded(item.fieldName) +
                     (item.descending ? QStringLiteral(" DESC") : QString());
    return order.join(QLatin1Char(','));
}
