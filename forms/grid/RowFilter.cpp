/*
 * Turns a grid filter into a tree of nodes once and then tests dataset rows against it. Building
 * the tree finds each condition's column, chooses whether it compares numbers, moments or texts,
 * and converts the filter's values to that kind; testing reads the row's value and converts it the
 * same way. Conditions on unknown fields, and groups left empty by that, drop out of the tree.
 * When nothing remains there is no root and every row passes.
 */
#include "grid/RowFilter.h"

#include "db/DataSet.h"
#include "db/FilterExpression.h"
#include "db/SqliteExtensions.h"
#include "text/Formats.h"

#include <QDateTime>

#include <vector>

namespace {

enum class ValueKind { Number, Moment, Text };

// Picks how a field's values compare. Booleans count as the numbers 0 and 1, and each type that is
// neither a number, a boolean nor a moment compares as text.
ValueKind kindOfField(const FieldDef &f)
{
    const TFieldType t = f.dataType;
    if (isNumberField(t) || t == TFieldType::ftBoolean)
        return ValueKind::Number;
    if (isDateTimeField(t))
        return ValueKind::Moment;
    return ValueKind::Text;
}

// Converts both the filter's values and the row's values, so the two sides meet as doubles.
// Callers must check the return value: `out` holds a usable number only when it is true.
bool toNumber(const QVariant &v, double *out)
{
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            *out = t.size() == 4 ? 1 : 0;
            return true;
        }
        if (MetniSayiyaCevir(t, out))
            return true;
        bool ok = false;
        *out = t.toDouble(&ok);
        return ok;
    }
    bool ok = false;
    *out = v.toDouble(&ok);
    return ok;
}

// Brings dates, times and texts to milliseconds, so that they compare as whole numbers. A date
// without a time becomes the midnight that starts its day.
bool toMoment(const QVariant &v, qint64 *out)
{
    QDateTime dt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        dt = QDateTime(v.toDate(), QTime(0, 0));
        break;
    case QMetaType::QDateTime:
        dt = v.toDateTime();
        break;
    case QMetaType::QTime:
        // A time is put on one fixed day, so two times compare by the clock alone.
        dt = QDateTime(QDate(1899, 12, 30), v.toTime());
        break;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        // A text is tried in the database's form, then as short date with long time, then as short
        // date alone. An invalid result of one attempt leads to the next, and if all fail the
        // function returns false.
        dt = parseSqliteDateTime(t);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Formatlar().kisaTarih + QLatin1Char(' ') + Formatlar().uzunSaat);
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, Formatlar().kisaTarih), QTime(0, 0));
        break;
    }
    default:
        break;
    }
    if (!dt.isValid())
        return false;
    *out = dt.toMSecsSinceEpoch();
    return true;
}

QString valueText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A LIKE pattern, folded, with the cheap shapes told apart.
struct Pattern {
    enum Shape { Exact, Prefix, Suffix, Infix, General } shape = General;
    QString text;   // the pattern (General) or its literal part
};

// Sorts a pattern by where its % signs stand, so that most simple ones need no general matching.
// "ab%" becomes Prefix, "%ab" Suffix, "%ab%" Infix and "ab" Exact, each with the text "ab", while
// "a%b" stays General. The filter's own wildcard is first rewritten as %.
Pattern likePattern(const QString &folded, QChar wildcard)
{
    QString p = folded;
    if (wildcard != QLatin1Char('%'))
        p.replace(wildcard, QLatin1Char('%'));
    const auto isWild = [](QChar c) {
        return c == QLatin1Char('%') || c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('?');
    };
    const bool lead = p.startsWith(QLatin1Char('%'));
    // A lone "%" counts as the leading sign only. It becomes a Suffix with no text, which every
    // text ends with, so it matches everything.
    const bool trail = p.size() > (lead ? 1 : 0) && p.endsWith(QLatin1Char('%'));
    const QString inner = p.mid(lead ? 1 : 0, p.size() - (lead ? 1 : 0) - (trail ? 1 : 0));
    for (const QChar c : inner)
        if (isWild(c))
            return {Pattern::General, p};
    if (lead && trail)
        return {Pattern::Infix, inner};
    if (lead)
        return {Pattern::Suffix, inner};
    if (trail)
        return {Pattern::Prefix, inner};
    return {Pattern::Exact, inner};
}

// The value must be folded as the pattern was, since the comparisons here are exact.
bool likeMatches(const Pattern &p, const QString &folded)
{
    switch (p.shape) {
    case Pattern::Exact:
        return folded == p.text;
    case Pattern::Prefix:
        return folded.startsWith(p.text);
    case Pattern::Suffix:
        return folded.endsWith(p.text);
    case Pattern::Infix:
        return folded.contains(p.text);
    case Pattern::General:
        return filterLikeMatch(folded, p.text);
    }
    return false;
}

} // namespace

// Either a group or a condition, told apart by isGroup. A condition fills only the value list that
// belongs to its kind, or the pattern for the text operators.
struct RowFilter::Node {
    bool isGroup = false;
    // group
    bool orJoin = false;
    bool negate = false;
    std::vector<Node> items;
    // condition
    int column = -1;
    FilterOperator op = FilterOperator::Equal;
    ValueKind kind = ValueKind::Text;
    bool usable = true;              // the values convert to the field's kind
    bool list = false;               // "=" and "<>" over a list of values
    std::vector<double> numbers;
    std::vector<qint64> moments;
    QStringList texts;               // folded
    Pattern pattern;

    bool test(const DataSet &ds, int row) const;
    bool compare(const QVariant &value, int *result, int index) const;
    bool equalsAny(const QVariant &value) const;
};

namespace {

using Node = RowFilter::Node;

// Binds one condition to the dataset and returns false only when the field is unknown. Values that
// do not convert still give a node, marked unusable, which then matches no row.
bool compile(const FilterCondition &c, const DataSet &ds, QChar wildcard, Node *out)
{
    const int column = ds.fieldIndex(c.fieldName);
    if (column < 0)
        return false;
    Node &n = *out;
    n.column = column;
    n.op = c.op;
    n.list = (c.op == FilterOperator::Equal || c.op == FilterOperator::NotEqual) && c.form == FilterValueForm::List;
    n.kind = kindOfField(ds.fieldDefs()[column]);
    switch (c.op) {
    // These operators look at null alone and need no values.
    case FilterOperator::Blank:
    case FilterOperator::NonBlank:
        return true;
    // The pattern operators work on text whatever the field's type, so a number field can be
    // searched by its digits.
    case FilterOperator::Like:
    case FilterOperator::NotLike:
        n.pattern = likePattern(turkishFold(valueText(c.value())), wildcard);
        return true;
    case FilterOperator::Contains:
        n.pattern = {Pattern::Infix, turkishFold(valueText(c.value()))};
        return true;
    case FilterOperator::BeginsWith:
        n.pattern = {Pattern::Prefix, turkishFold(valueText(c.value()))};
        return true;
    case FilterOperator::EndsWith:
        n.pattern = {Pattern::Suffix, turkishFold(valueText(c.value()))};
        return true;
    default:
        break;
    }
    for (const QVariant &v : c.values) {
        switch (n.kind) {
        case ValueKind::Number: {
            double d = 0;
            // One value that does not convert makes the whole condition unusable, even in a list
            // of otherwise good values.
            n.usable = n.usable && toNumber(v, &d);
            n.numbers.push_back(d);
            break;
        }
        case ValueKind::Moment: {
            qint64 m = 0;
            n.usable = n.usable && toMoment(v, &m);
            n.moments.push_back(m);
            break;
        }
        case ValueKind::Text:
            n.texts << turkishFold(valueText(v));
            break;
        }
    }
    const size_t count = n.kind == ValueKind::Number ? n.numbers.size()
                         : n.kind == ValueKind::Moment ? n.moments.size() : size_t(n.texts.size());
    const FilterValueForm form = filterValueForm(c.op);
    // Makes sure that the first value, and for a pair the second, exists. test() checks this flag
    // before it calls compare(), which indexes the lists without a check of its own.
    if (count == 0 || (form == FilterValueForm::Pair && count < 2))
        n.usable = false;
    return true;
}

// Returns false when no item was kept, so that the parent leaves the group out. An empty AND group
// would otherwise count as true and let every row through an OR around it, and a negated one would
// refuse every row.
bool compileGroup(const FilterGroup &g, const DataSet &ds, QChar wildcard, Node *out)
{
    out->isGroup = true;
    out->orJoin = g.joinsWithOr();
    out->negate = g.isNegated();
    for (const FilterNode &item : g.items) {
        Node n;
        const bool kept = item.isGroup() ? compileGroup(item.group(), ds, wildcard, &n)
                                         : compile(item.condition(), ds, wildcard, &n);
        if (kept)
            out->items.push_back(std::move(n));
    }
    return !out->items.empty();
}

} // namespace

// Sets `result` to -1, 0 or 1 for the row's value against the filter value at `index`. It returns
// false, with `result` untouched, when the row's value does not convert, so callers test the
// return value first.
bool RowFilter::Node::compare(const QVariant &value, int *result, int index) const
{
    switch (kind) {
    case ValueKind::Number: {
        double d = 0;
        if (!toNumber(value, &d))
            return false;
        const double b = numbers[size_t(index)];
        *result = d < b ? -1 : (d > b ? 1 : 0);
        return true;
    }
    case ValueKind::Moment: {
        qint64 m = 0;
        if (!toMoment(value, &m))
            return false;
        const qint64 b = moments[size_t(index)];
        *result = m < b ? -1 : (m > b ? 1 : 0);
        return true;
    }
    case ValueKind::Text: {
        const int c = turkishFold(valueText(value)).compare(texts[index]);
        *result = c < 0 ? -1 : (c > 0 ? 1 : 0);
        return true;
    }
    }
    return false;
}

// Compares with each value of the filter in turn and stops at the first equal one.
bool RowFilter::Node::equalsAny(const QVariant &value) const
{
    const int n = kind == ValueKind::Number ? int(numbers.size()) : kind == ValueKind::Moment ? int(moments.size())
                                                                                            : int(texts.size());
    int c = 0;
    for (int i = 0; i < n; ++i)
        if (compare(value, &c, i) && c == 0)
            return true;
    return false;
}

bool RowFilter::Node::test(const DataSet &ds, int row) const
{
    if (isGroup) {
        // Starts from the answer of a group in which nothing decides: true for AND, false for OR.
        // The first false item settles an AND and the first true item an OR, and the rest are not
        // tested.
        bool result = !orJoin;
        for (const Node &n : items) {
            const bool r = n.test(ds, row);
            if (orJoin && r) {
                result = true;
                break;
            }
            if (!orJoin && !r) {
                result = false;
                break;
            }
        }
        // Negation turns the finished result around: a negated AND with one false item gives false
        // != true, so the row passes.
        return result != negate;
    }
    const QVariant value = ds.value(row, column);
    if (op == FilterOperator::Blank)
        return value.isNull();
    if (op == FilterOperator::NonBlank)
        return !value.isNull();
    // A null value fails each remaining operator, the negative ones included: "not equal to 5"
    // does not show rows where the field is null. NonBlank and Blank are therefore decided above.
    if (value.isNull())
        return false;
    switch (op) {
    case FilterOperator::Like:
    case FilterOperator::Contains:
    case FilterOperator::BeginsWith:
    case FilterOperator::EndsWith:
        return likeMatches(pattern, turkishFold(valueText(value)));
    case FilterOperator::NotLike:
        return !likeMatches(pattern, turkishFold(valueText(value)));
    default:
        break;
    }
    // Stands before every comparison, so an unusable condition refuses the row even for NotEqual
    // or NotInList.
    if (!usable)
        return false;
    int c = 0;
    switch (op) {
    case FilterOperator::Equal:
        return list ? equalsAny(value) : compare(value, &c, 0) && c == 0;
    case FilterOperator::NotEqual:
        return list ? !equalsAny(value) : compare(value, &c, 0) && c != 0;
    case FilterOperator::Less:
        return compare(value, &c, 0) && c < 0;
    case FilterOperator::LessEqual:
        return compare(value, &c, 0) && c <= 0;
    case FilterOperator::Greater:
        return compare(value, &c, 0) && c > 0;
    case FilterOperator::GreaterEqual:
        return compare(value, &c, 0) && c >= 0;
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        int hi = 0;
        if (!compare(value, &c, 0) || !compare(value, &hi, 1))
            return false;
        // Both ends belong to the range. For 10 to 20, the value 10 gives c = 0 and hi = -1 and is
        // inside; 25 gives 1 and 1, is outside, and so passes NotBetween.
        return (c >= 0 && hi <= 0) == (op == FilterOperator::Between);
    }
    case FilterOperator::InList:
        return equalsAny(value);
    case FilterOperator::NotInList:
        return !equalsAny(value);
    default:
        return false;
    }
}

// Keeps a reference to the dataset, which must outlive the filter. Columns are bound here by
// index, so a dataset whose fields change needs a new RowFilter. An inactive or empty filter
// leaves m_root null.
RowFilter::RowFilter(const GridFilter &filter, const DataSet &dataSet) : m_dataSet(dataSet)
{
    if (!filter.active || filter.isEmpty())
        return;
    auto root = std::make_unique<Node>();
    if (compileGroup(filter.root, dataSet, filter.wildcard, root.get()))
        m_root = std::move(root);
}

// Defined here because the header only declares Node, and deleting the root needs its full
// definition.
RowFilter::~RowFilter() = default;

bool RowFilter::passesAll() const
{
    return !m_root;
}

bool RowFilter::matches(int row) const
{
    return !m_root || m_root->test(m_dataSet, row);
}
