/*
 * Turns a grid filter into the text of an SQL condition. Writer walks the group tree and writes
 * each condition by its operator first and then by the kind of its field. A condition on a lookup
 * field is written against the lookup's result field and wrapped in a subquery on the key. A
 * condition may come out as empty text, for example when a number field's value is not a number.
 * Field definitions arrive through a callback in the options, and filterSqlFieldsOf builds one
 * from a dataset.
 */
#include "grid/FilterSql.h"

#include "dataset/TDDSet.h"
#include "db/SqlDialect.h"
#include "grid/FilterValues.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SqlLiterals.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>
#include <optional>

namespace {

// Text may use a decimal comma: "12,5" reads as 12.5. Thousands separators do not read: "1.234,5"
// becomes "1.234.5" and gives nothing, as do null and invalid values.
std::optional<double> numberOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok)
                                                        : v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

bool whole(double d)
{
    return d == std::trunc(d);
}

QString tableOf(const DataSet *lookup)
{
    if (!lookup)
        return {};
    const auto *dd = qobject_cast<const TDDSet *>(lookup);
    // A TDDSet is asked for its table name; for other datasets the name is taken from the command
    // text.
    const QString table = dd ? dd->TableNameFind() : tableNameAfterFrom(lookup->CommandText());
    // Only a bare name is quoted. A name that is already bracketed, has a schema as in dbo.T, or
    // contains a space is used as it stands, because quoting it whole would turn it into one
    // identifier.
    const bool plain = !table.isEmpty() && !table.startsWith(QLatin1Char('[')) && !table.contains(QLatin1Char('.')) &&
                       !table.contains(QLatin1Char(' '));
    return plain ? SqlDialect::quoteIdentifier(table) : table;
}

// The operator of a condition on a text field: equal and LIKE on a text value search for
// its beginning (" LIKE N", the value taking the wildcard), NOT LIKE is the pattern test
// "NOT LIKE N"; any other operator is its own SQL text and compares the value as typed.
QString FiltreOperatorMetni(const FilterCondition &c)
{
    const QVariant v = c.value();
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
        return c.sqlText();
    // The N at the end is the prefix of the quoted literal that text() appends directly, so
    // nothing may come between them.
    if (c.op == FilterOperator::NotLike)
        return QStringLiteral("NOT LIKE N");
    if (c.op == FilterOperator::Equal || c.op == FilterOperator::Like)
        return QStringLiteral(" LIKE N");
    return c.sqlText();
}

// Holds the options by reference, so a Writer must not outlive them; it is used as a temporary
// within one call.
class Writer {
public:
    Writer(const FilterSqlOptions &options, QChar wildcard) : o(options), w(wildcard) {}

    QString group(const FilterGroup &g) const
    {
        // The second callback brackets the finished text of a nested group and puts NOT before a
        // negated one. The root's own NOT is added by FiltreKriterleriniSQLeCevir.
        return filterGroupText(
            g, [this](const FilterCondition &c) { return condition(c); },
            [](const FilterGroup &nested, const QString &text) {
                return (nested.isNegated() ? QStringLiteral("NOT (") : QStringLiteral("(")) + text + QLatin1Char(')');
            });
    }

private:
    FieldDef fieldOf(const QString &name) const
    {
        return o.fieldOf ? o.fieldOf(name) : FieldDef{};
    }

    QString condition(const FilterCondition &c) const
    {
        const FieldDef f = fieldOf(c.fieldName);
        const bool contains = o.containsFields.contains(c.fieldName, Qt::CaseInsensitive);
        if (f.fieldKind != TFieldKind::fkLookup)
            return plain(c, c.fieldName, f, contains);
        // Starts with the name alone and takes the full definition when the lookup dataset is
        // there and has the field. The definition matters because its type decides how the value
        // is written.
        FieldDef result;
        result.name = f.lookupResultField;
        if (const DataSet *source = f.lookupDataSet.data()) {
            const int i = source->fieldIndex(f.lookupResultField);
            if (i >= 0)
                result = source->fieldDefs().at(i);
        }
        // Without a usable inner condition the whole subquery is dropped, since a WHERE with
        // nothing after it would not be valid SQL.
        const QString inner = plain(c, f.lookupResultField, result, contains);
        if (inner.isEmpty())
            return {};
        // With key K, lookup key ID, table T and result field AD, a search for "Ali" gives roughly
        // (K IN (SELECT ID FROM T WHERE (AD LIKE N'Ali%'))).
        return QLatin1Char('(') + f.keyFields + QStringLiteral(" IN (SELECT ") + f.lookupKeyFields +
               QStringLiteral(" FROM ") + tableOf(f.lookupDataSet.data()) + QStringLiteral(" WHERE ") + inner +
               QStringLiteral(" )) ");
    }

    // A text value with the wildcard at its end (an empty text stays empty).
    QString withWildcard(const QString &text) const
    {
        // An empty text with a wildcard added would match every value that is not null.
        if (text.isEmpty() || text.endsWith(w))
            return text;
        return text + w;
    }

    // The pattern as SQL writes it (the wildcard as '%').
    QString pattern(QString text) const
    {
        if (w != QLatin1Char('%'))
            text.replace(w, QLatin1Char('%'));
        return TirnakEkle(text);
    }

    // The order of the tests matters. Blank tests need neither value nor kind, and lists and
    // expression operators are handled before the switch on the kind, so that an expression
    // operator on a date or number field is still a LIKE search.
    QString plain(const FilterCondition &c, const QString &F, const FieldDef &f, bool contains) const
    {
        const QString open = QStringLiteral(" (") + F;
        switch (c.op) {
        case FilterOperator::Blank:
            return open + QStringLiteral(" IS NULL)");
        case FilterOperator::NonBlank:
            return open + QStringLiteral(" IS NOT NULL)");
        default:
            break;
        }
        const FilterSqlKind kind = filterSqlKindOf(f);
        // The form is tested as well as the operator, so a condition holding a list is written
        // with IN even when its operator is Equal or NotEqual.
        if (c.form == FilterValueForm::List || c.op == FilterOperator::InList || c.op == FilterOperator::NotInList)
            return list(c, F, kind);
        if (c.isExpressionOperator())
            return expression(c, F);
        switch (kind) {
        case FilterSqlKind::Date:
            return date(c, F, f);
        case FilterSqlKind::Boolean:
            // Other operators and forms on a boolean field fall through to the text comparison.
            if (c.form == FilterValueForm::Single &&
                (c.op == FilterOperator::Equal || c.op == FilterOperator::NotEqual)) {
                const std::optional<bool> truth = filterValueTruth(c.value());
                if (!truth)
                    return {};
                // The comparison of the two booleans works as an exclusive or: "equal true" and
                // "not equal false" both give <> 0, while "equal false" and "not equal true" give
                // = 0.
                return *truth != (c.op == FilterOperator::NotEqual) ? open + QStringLiteral(" <> 0 )")
                                                                    : open + QStringLiteral(" = 0)");
            }
            break;
        case FilterSqlKind::Float:
            return floating(c, F);
        case FilterSqlKind::Text:
            break;
        }
        return text(c, F, contains);
    }

    QString expression(const FilterCondition &c, const QString &F) const
    {
        const QString value = c.value().toString();
        // An empty value drops the condition, as a pattern made only of wildcards would say
        // nothing about the text.
        if (value.isEmpty())
            return {};
        QString p;
        switch (c.op) {
        case FilterOperator::Contains:
            // A wildcard the user typed is not doubled. With '*' as wildcard, both "ab" and "*ab*"
            // become "*ab*", and pattern() writes that as %ab%.
            p = (value.startsWith(w) ? QString() : QString(w)) + withWildcard(value);
            break;
        case FilterOperator::BeginsWith:
            p = withWildcard(value);
            break;
        case FilterOperator::EndsWith:
            p = value.startsWith(w) ? value : w + value;
            break;
        default:
            p = value + QLatin1Char('%');
            break;
        }
        return QStringLiteral(" ([") + F + QStringLiteral("] LIKE N") + pattern(p) + QLatin1Char(')');
    }

    // One value that does not read as the field's kind drops the whole condition; the list is not
    // written without it.
    QString list(const FilterCondition &c, const QString &F, FilterSqlKind kind) const
    {
        QStringList items;
        for (const QVariant &v : c.values) {
            switch (kind) {
            case FilterSqlKind::Float: {
                const std::optional<double> d = numberOf(v);
                if (!d)
                    return {};
                items << SQLSayi(*d);
                break;
            }
            case FilterSqlKind::Date: {
                const std::optional<QDateTime> d = filterValueMoment(v);
                if (!d)
                    return {};
                items << SQLTarih(*d);
                break;
            }
            case FilterSqlKind::Boolean: {
                const std::optional<bool> b = filterValueTruth(v);
                if (!b)
                    return {};
                items << (*b ? QStringLiteral("1") : QStringLiteral("0"));
                break;
            }
            case FilterSqlKind::Text:
                items << TirnakEkle(filterValueSqlText(v));
                break;
            }
        }
        // An empty IN list is not valid SQL, so no values means no condition.
        if (items.isEmpty())
            return {};
        // NotEqual counts as negated because a condition in list form can reach this point with
        // it.
        const bool negated = c.op == FilterOperator::NotInList || c.op == FilterOperator::NotEqual;
        return QStringLiteral(" (") + F + (negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN (")) +
               items.join(QLatin1Char(',')) + QStringLiteral("))");
    }

    QString date(const FilterCondition &c, const QString &F, const FieldDef &f) const
    {
        const QString op = c.sqlText();
        if (c.form == FilterValueForm::Pair) {
            const std::optional<QDateTime> a = filterValueMoment(c.values.value(0));
            const std::optional<QDateTime> b = filterValueMoment(c.values.value(1));
            if (!a || !b)
                return {};
            return QStringLiteral(" (") + F + QLatin1Char(' ') + op + QLatin1Char(' ') + SQLTarih(*a) +
                   QStringLiteral(" AND ") + SQLTarih(*b) + QLatin1Char(')');
        }
        const QVariant v = c.value();
        // In SQL a comparison with NULL is never true, so equal and not equal become IS NULL and
        // IS NOT NULL. Other operators have no null form and give no condition.
        if (v.isNull() || !v.isValid()) {
            if (c.op == FilterOperator::Equal)
                return QStringLiteral(" (") + F + QStringLiteral(" IS NULL)");
            if (c.op == FilterOperator::NotEqual)
                return QStringLiteral(" (") + F + QStringLiteral(" IS NOT NULL )");
            return {};
        }
        const std::optional<QDateTime> d = filterValueMoment(v);
        if (!d)
            return {};
        // A field shown as hours and minutes is compared by time of day, whatever its date. The
        // conversion gives hh:mm:ss and the first five characters are kept, so 14:30:15 is
        // compared as '14:30'. The fixed width with leading zeros makes less and greater on the
        // text follow the order of the times.
        if (f.displayFormat.toUpper() == QLatin1String("HH:MM")) {
            const QString time = SQLSaat(QStringLiteral("HH:MM"), *d);
            // Midnight yields no condition for such a field.
            if (time == QLatin1String("'00:00'"))
                return {};
            return QStringLiteral(" ( SUBSTRING(CONVERT(NVARCHAR(10),") + F + QStringLiteral(",8),1,5)") + op +
                   QLatin1Char(' ') + time + QLatin1Char(')');
        }
        return QStringLiteral(" (") + F + op + QLatin1Char(' ') + SQLTarih(*d) + QLatin1Char(')');
    }

    QString floating(const FilterCondition &c, const QString &F) const
    {
        const QString op = c.sqlText();
        if (c.form == FilterValueForm::Pair) {
            // A missing bound comes back from value() as an invalid variant, which numberOf turns
            // into nothing, so a range without both ends is dropped.
            const std::optional<double> a = numberOf(c.values.value(0));
            const std::optional<double> b = numberOf(c.values.value(1));
            if (!a || !b)
                return {};
            // With the option on and both bounds whole, the field loses its decimals: a range of 1
            // to 5 then also takes 5.7, which casts to 5. One bound with a fraction, as in 1 to
            // 5.5, leaves the field as it is.
            const QString field = o.wholePartOfFloats && whole(*a) && whole(*b)
                                      ? QStringLiteral("CAST(") + F + QStringLiteral(" AS INT)")
                                      : F;
            return QStringLiteral(" (") + field + QLatin1Char(' ') + op + QLatin1Char(' ') + SQLSayi(*a) +
                   QStringLiteral(" AND ") + SQLSayi(*b) + QLatin1Char(')');
        }
        const std::optional<double> d = numberOf(c.value());
        if (!d)
            return {};
        // In the same way "equal 5" matches 5.7 as well as 5, while "equal 5.5" compares the
        // field's full value.
        if (o.wholePartOfFloats && whole(*d))
            return QStringLiteral(" (CAST(") + F + QStringLiteral(" AS INT) ") + op + TirnakEkle(SQLSayi(*d)) +
                   QLatin1Char(')');
        return QStringLiteral(" (") + F + QLatin1Char(' ') + op + QLatin1Char(' ') + SQLSayi(*d) + QLatin1Char(')');
    }

    QString text(const FilterCondition &c, const QString &F, bool contains) const
    {
        const QString open = QStringLiteral(" (") + F + QLatin1Char(' ');
        // The bounds of a range are compared as they stand, with no wildcard added.
        if (c.form == FilterValueForm::Pair)
            return open + c.sqlText() + QLatin1Char(' ') + TirnakEkle(filterValueSqlText(c.values.value(0))) +
                   QStringLiteral(" AND ") + TirnakEkle(filterValueSqlText(c.values.value(1))) + QLatin1Char(')');
        const QString op = FiltreOperatorMetni(c);
        const QString value = filterValueSqlText(c.value());
        // The operator text decides here: only the LIKE forms, NOT LIKE among them, get a pattern;
        // the others compare with the plain quoted value.
        if (!op.contains(QLatin1String("LIKE")))
            return open + op + TirnakEkle(value) + QLatin1Char(')');
        // For a field listed in containsFields the search is not tied to the beginning: with '%'
        // as wildcard "ali" becomes "%ali%" there and "ali%" elsewhere.
        const QString front = contains ? QString(w) : QString();
        return open + op + pattern(front + withWildcard(value)) + QLatin1Char(')');
    }

    const FilterSqlOptions &o;
    QChar w;
};

} // namespace

FilterSqlKind filterSqlKindOf(const FieldDef &f)
{
    const TFieldType t = f.dataType;
    if (t == TFieldType::ftBoolean)
        return FilterSqlKind::Boolean;
    if (isFloatField(t))
        return FilterSqlKind::Float;
    // A time field is kept out of the date kind and ends up as text, like any type not picked out
    // above.
    if (isDateTimeField(t) && t != TFieldType::ftTime)
        return FilterSqlKind::Date;
    return FilterSqlKind::Text;
}

QString FiltreKriterleriniSQLeCevir(const GridFilter &filter, const FilterSqlOptions &options)
{
    if (!filter.active || filter.isEmpty())
        return {};
    const QString text = Writer(options, filter.wildcard).group(filter.root);
    // Empty text is returned before the NOT is added, because NOT () would not be valid SQL.
    if (text.isEmpty() || !filter.root.isNegated())
        return text;
    return QStringLiteral("NOT") + QStringLiteral(" (") + text + QLatin1Char(')');
}

std::function<FieldDef(const QString &)> filterSqlFieldsOf(const DataSet *dataSet)
{
    // The returned function may outlive the dataset. The guarded pointer then reads as null, and
    // the caller gets a default FieldDef, the same as for an unknown name.
    QPointer<const DataSet> source(dataSet);
    return [source](const QString &name) {
        if (source) {
            const int i = source->fieldIndex(name);
            if (i >= 0)
                return source->fieldDefs().at(i);
        }
        return FieldDef{};
    };
}
