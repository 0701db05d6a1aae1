/*
 * Turns a filter tree of groups and conditions into readable Turkish text, into AND/OR text built
 * with caller-supplied callbacks, and into compact JSON and back. It also finds and replaces the
 * conditions that stand directly in the root group. One operator table supplies the stored key,
 * SQL text and caption, so the conversions agree on each operator. Groups nest, so the writers and
 * the reader call themselves for inner groups. Reading is all or nothing: a tree is handed over
 * after every part of it has been accepted.
 */
#include "grid/GridFilter.h"

#include "text/Formats.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The key is what saved filters contain, so changing one makes older saved text unreadable. The
// SQL text and the caption are not stored and can change freely.
struct OperatorInfo {
    FilterOperator op;
    const char *key;       // stored name
    const char *sql;
    const char *caption;
};

// Several operators share their SQL text: Blank has "=" like Equal, and Contains has "LIKE" like
// Like. An operator can therefore be recognised by its key but not by its SQL text.
const OperatorInfo kOperators[] = {
    {FilterOperator::Equal, "eq", "=", "eşittir"},
    {FilterOperator::NotEqual, "ne", "<>", "eşit değildir"},
    {FilterOperator::Less, "lt", "<", "küçüktür"},
    {FilterOperator::LessEqual, "le", "<=", "küçük veya eşittir"},
    {FilterOperator::Greater, "gt", ">", "büyüktür"},
    {FilterOperator::GreaterEqual, "ge", ">=", "büyük veya eşittir"},
    {FilterOperator::Like, "like", "LIKE", "benzer"},
    {FilterOperator::NotLike, "notlike", "NOT LIKE", "benzer değil"},
    {FilterOperator::Between, "between", "BETWEEN", "arasında"},
    {FilterOperator::NotBetween, "notbetween", "NOT BETWEEN", "arasında değil"},
    {FilterOperator::InList, "in", "IN", "içinde"},
    {FilterOperator::NotInList, "notin", "NOT IN", "içinde değil"},
    {FilterOperator::Blank, "blank", "=", "boş"},
    {FilterOperator::NonBlank, "nonblank", "<>", "boş değil"},
    {FilterOperator::Contains, "contains", "LIKE", "içerir"},
    {FilterOperator::BeginsWith, "begins", "LIKE", "ile başlar"},
    {FilterOperator::EndsWith, "ends", "LIKE", "ile biter"},
};

// An operator without a row falls back to the first one, Equal.
const OperatorInfo &info(FilterOperator op)
{
    for (const OperatorInfo &i : kOperators)
        if (i.op == op)
            return i;
    return kOperators[0];
}

// Indexed by the numeric value of FilterGroupOperator when writing, and the index is cast back
// when reading, so the order here must follow the enum.
const char *const kGroupKeys[] = {"and", "or", "notand", "notor"};

// The text stored beside a value wins over the value, so a lookup key can read as its name. An
// index past the end of either list is allowed and yields "NULL" when there is no value.
QString valueText(const FilterCondition &c, int i)
{
    const QString shown = c.displayTexts.value(i);
    if (!shown.isEmpty())
        return shown;
    const QVariant v = c.values.value(i);
    switch (v.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case QMetaType::QDate:
        return KisaTarihMetni(v.toDate());
    case QMetaType::QDateTime:
        return TarihSaatMetni(v.toDateTime());
    case QMetaType::Double: {
        // Fifteen digits with the program's decimal separator: 12.5 reads "12,5" when that is a
        // comma.
        QString s = QString::number(v.toDouble(), 'g', 15);
        return s.replace(QLatin1Char('.'), Formatlar().ondalikAyirac);
    }
    default:
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    }
}

// Comparisons show as symbols and the rest as words. With the caption Tutar, GreaterEqual 5 gives
// "Tutar >= 5", and Between 1 and 5 gives "Tutar arasında 1 ile 5".
QString conditionText(const FilterCondition &c, const std::function<QString(const QString &)> &captionOf)
{
    QString out = captionOf(c.fieldName) + QLatin1Char(' ');
    switch (c.op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
        out += c.sqlText();
        break;
    default:
        out += filterOperatorCaption(c.op);
        break;
    }
    // The layout follows the condition's own form rather than its operator, because Equal can also
    // carry a list: "Tutar = (1, 2)".
    switch (c.form) {
    case FilterValueForm::None:
        break;
    case FilterValueForm::Single:
        out += QLatin1Char(' ') + valueText(c, 0);
        break;
    case FilterValueForm::Pair:
        out += QLatin1Char(' ') + valueText(c, 0) + QStringLiteral(" ile ") + valueText(c, 1);
        break;
    case FilterValueForm::List: {
        QStringList parts;
        for (int i = 0; i < c.values.size(); ++i)
            parts << valueText(c, i);
        out += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        break;
    }
    }
    return out;
}

QString groupText(const FilterGroup &g, const std::function<QString(const QString &)> &captionOf, bool nested)
{
    QStringList parts;
    for (const FilterNode &n : g.items) {
        if (n.isGroup()) {
            // A group without any condition inside is left out; otherwise a joining word would
            // stand next to nothing.
            if (!n.group().isEmpty())
                parts << groupText(n.group(), captionOf, true);
        } else {
            parts << conditionText(n.condition(), captionOf);
        }
    }
    QString text = parts.join(g.joinsWithOr() ? QStringLiteral(" VEYA ") : QStringLiteral(" VE "));
    // A negated group needs brackets even around a single part, to show what the negation covers.
    if (g.isNegated())
        return QStringLiteral("DEĞİL (") + text + QLatin1Char(')');
    // Brackets appear where mixed joins would be ambiguous: A and an inner group of B or C read "A
    // VE (B VEYA C)". The root group and groups with one part go without.
    return nested && parts.size() > 1 ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

// ---- stored text ----------------------------------------------------------------

QJsonArray storedValue(const QVariant &v)
{
    // Each value becomes a type tag and its text, so readValue can restore a typed value where
    // plain JSON knows just numbers and strings. A null is the tag "n" alone.
    if (v.isNull() || !v.isValid())
        return {QStringLiteral("n")};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return {QStringLiteral("b"), v.toBool() ? 1 : 0};
    case QMetaType::Int:
        return {QStringLiteral("i"), QString::number(v.toInt())};
    // The wider integers share one tag and come back as qlonglong. As text they keep all their
    // digits, even beyond what a double can hold.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {QStringLiteral("l"), QString::number(v.toLongLong())};
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough to read back the identical double; fifteen, as
        // used for display, are not. A float comes back as a double.
        return {QStringLiteral("f"), QString::number(v.toDouble(), 'g', 17)};
    case QMetaType::QDate:
        return {QStringLiteral("d"), v.toDate().toString(Qt::ISODate)};
    case QMetaType::QDateTime:
        return {QStringLiteral("t"), v.toDateTime().toString(Qt::ISODateWithMs)};
    case QMetaType::QTime:
        return {QStringLiteral("h"), v.toTime().toString(Qt::ISODateWithMs)};
    default:
        return {QStringLiteral("s"), v.toString()};
    }
}

// Reverses storedValue. An unknown tag, a malformed number or an invalid date returns false; the
// target may have been written by then, so callers must drop it on failure.
bool readValue(const QJsonValue &stored, QVariant *out)
{
    const QJsonArray a = stored.toArray();
    const QString kind = a.at(0).toString();
    const QString text = a.at(1).toString();
    bool ok = true;
    if (kind == QLatin1String("n"))
        *out = QVariant();
    else if (kind == QLatin1String("b"))
        *out = a.at(1).toInt() != 0;
    else if (kind == QLatin1String("i"))
        *out = text.toInt(&ok);
    else if (kind == QLatin1String("l"))
        *out = text.toLongLong(&ok);
    else if (kind == QLatin1String("f"))
        *out = text.toDouble(&ok);
    else if (kind == QLatin1String("d"))
        ok = (*out = QDate::fromString(text, Qt::ISODate)).toDate().isValid();
    else if (kind == QLatin1String("t"))
        ok = (*out = QDateTime::fromString(text, Qt::ISODateWithMs)).toDateTime().isValid();
    else if (kind == QLatin1String("h"))
        ok = (*out = QTime::fromString(text, Qt::ISODateWithMs)).toTime().isValid();
    else if (kind == QLatin1String("s"))
        *out = text;
    else
        ok = false;
    return ok;
}

// Groups carry "o" and "i", conditions the other keys. readGroup takes an item with "o" for a
// group, so a condition must not gain a key of that name.
QJsonObject storedGroup(const FilterGroup &g)
{
    QJsonArray items;
    for (const FilterNode &n : g.items) {
        if (n.isGroup()) {
            items.append(storedGroup(n.group()));
            continue;
        }
        const FilterCondition &c = n.condition();
        QJsonArray values;
        for (const QVariant &v : c.values)
            values.append(storedValue(v));
        // The operator is stored by name but the form by number, so reordering FilterValueForm
        // would change the meaning of saved filters.
        QJsonObject o{{QStringLiteral("f"), c.fieldName},
                      {QStringLiteral("p"), QString::fromLatin1(info(c.op).key)},
                      {QStringLiteral("m"), int(c.form)},
                      {QStringLiteral("v"), values},
                      {QStringLiteral("d"), QJsonArray::fromStringList(c.displayTexts)}};
        // Written just when set; readGroup takes a missing "x" as false.
        if (c.likeAsExpression)
            o.insert(QStringLiteral("x"), 1);
        items.append(o);
    }
    return {{QStringLiteral("o"), QString::fromLatin1(kGroupKeys[int(g.op)])}, {QStringLiteral("i"), items}};
}

// Appends to the given group as it goes and stops at the first bad item, so after false the group
// may be half filled. filterFromText reads into a local filter for that reason.
bool readGroup(const QJsonObject &o, FilterGroup *out)
{
    const QString op = o.value(QStringLiteral("o")).toString();
    bool known = false;
    for (int i = 0; i < 4; ++i) {
        if (op == QLatin1String(kGroupKeys[i])) {
            out->op = FilterGroupOperator(i);
            known = true;
        }
    }
    // An empty item array is accepted, but a missing one is not.
    if (!known || !o.value(QStringLiteral("i")).isArray())
        return false;
    for (const QJsonValue &item : o.value(QStringLiteral("i")).toArray()) {
        const QJsonObject io = item.toObject();
        if (io.contains(QStringLiteral("o"))) {
            FilterGroup g;
            if (!readGroup(io, &g))
                return false;
            out->items.emplace_back(std::move(g));
            continue;
        }
        FilterCondition c;
        c.fieldName = io.value(QStringLiteral("f")).toString();
        const QString key = io.value(QStringLiteral("p")).toString();
        bool found = false;
        for (const OperatorInfo &i : kOperators) {
            if (key == QLatin1String(i.key)) {
                c.op = i.op;
                found = true;
            }
        }
        // A missing or non-numeric form becomes -1 and is rejected by the range check, which also
        // keeps the cast below within the enum.
        const int form = io.value(QStringLiteral("m")).toInt(-1);
        if (!found || c.fieldName.isEmpty() || form < 0 || form > int(FilterValueForm::List))
            return false;
        c.form = FilterValueForm(form);
        for (const QJsonValue &v : io.value(QStringLiteral("v")).toArray()) {
            QVariant value;
            if (!readValue(v, &value))
                return false;
            c.values << value;
        }
        for (const QJsonValue &t : io.value(QStringLiteral("d")).toArray())
            c.displayTexts << t.toString();
        c.likeAsExpression = io.value(QStringLiteral("x")).toInt() != 0;
        out->items.emplace_back(std::move(c));
    }
    return true;
}

bool sameValues(const QVariantList &a, const QVariantList &b)
{
    // Types are compared as well because QVariant equality converts between numbers: an integer 1
    // equals 1.0 there but counts as different here.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].typeId() != b[i].typeId() || a[i] != b[i])
            return false;
    return true;
}

} // namespace

QString filterOperatorSqlText(FilterOperator op)
{
    return QString::fromLatin1(info(op).sql);
}

// The form that goes with an operator by default. A condition keeps its own form, which can
// differ, as when Equal is given a list.
FilterValueForm filterValueForm(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Blank:
    case FilterOperator::NonBlank:
        return FilterValueForm::None;
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
        return FilterValueForm::Pair;
    case FilterOperator::InList:
    case FilterOperator::NotInList:
        return FilterValueForm::List;
    default:
        return FilterValueForm::Single;
    }
}

QString filterOperatorCaption(FilterOperator op)
{
    // Captions hold Turkish letters and are decoded as UTF-8; keys and SQL texts are plain ASCII,
    // for which Latin-1 is enough.
    return QString::fromUtf8(info(op).caption);
}

QString filterGroupCaption(FilterGroupOperator op)
{
    switch (op) {
    case FilterGroupOperator::And:
        return QStringLiteral("VE");
    case FilterGroupOperator::Or:
        return QStringLiteral("VEYA");
    case FilterGroupOperator::NotAnd:
        return QStringLiteral("VE DEĞİL");
    case FilterGroupOperator::NotOr:
        return QStringLiteral("VEYA DEĞİL");
    }
    return {};
}

QString FilterCondition::sqlText() const
{
    return filterOperatorSqlText(op);
}

// Equal and NotEqual count just when they carry a list, and Like just when likeAsExpression is
// set; with a single value both are ordinary comparisons.
bool FilterCondition::isExpressionOperator() const
{
    switch (op) {
    case FilterOperator::Contains:
    case FilterOperator::BeginsWith:
    case FilterOperator::EndsWith:
    case FilterOperator::Blank:
    case FilterOperator::NonBlank:
        return true;
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
        return form == FilterValueForm::List;
    case FilterOperator::Like:
        return likeAsExpression;
    default:
        return false;
    }
}

bool FilterCondition::operator==(const FilterCondition &o) const
{
    // Display texts take part, so two conditions with equal values but different shown names are
    // unequal.
    return fieldName == o.fieldName && op == o.op && form == o.form && sameValues(values, o.values) &&
           displayTexts == o.displayTexts && likeAsExpression == o.likeAsExpression;
}

// Looks through the nesting: a group holding nothing but empty groups is empty too, while a single
// condition at any depth makes it non-empty.
bool FilterGroup::isEmpty() const
{
    for (const FilterNode &n : items)
        if (!n.isGroup() || !n.group().isEmpty())
            return false;
    return true;
}

bool FilterGroup::operator==(const FilterGroup &o) const
{
    // Order counts: the same items arranged differently make unequal groups.
    return op == o.op && items == o.items;
}

QString filterDisplayText(const GridFilter &filter, const std::function<QString(const QString &)> &captionOf)
{
    if (filter.isEmpty())
        return {};
    return groupText(filter.root, captionOf, false);
}

// The callbacks write the conditions and wrap inner groups; this function just joins. For a=1 and
// an inner group of b=2 or c=3, nested receives "b=2 OR c=3" and has to add the brackets and any
// negation. The outermost group's own negation is left to the caller.
QString filterGroupText(const FilterGroup &group, const std::function<QString(const FilterCondition &)> &condition,
                        const std::function<QString(const FilterGroup &, const QString &)> &nested)
{
    QStringList parts;
    for (const FilterNode &n : group.items) {
        QString part;
        if (!n.isGroup()) {
            part = condition(n.condition());
        } else {
            const QString inner = filterGroupText(n.group(), condition, nested);
            if (!inner.isEmpty())
                part = nested(n.group(), inner);
        }
        // A callback can drop a condition by returning empty text, and no stray AND or OR remains.
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(group.joinsWithOr() ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

QString filterToText(const GridFilter &filter)
{
    const QJsonObject o{{QStringLiteral("w"), QString(filter.wildcard)},
                        {QStringLiteral("a"), filter.active ? 1 : 0},
                        {QStringLiteral("r"), storedGroup(filter.root)}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool filterFromText(const QString &text, GridFilter *out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    // Filled locally and moved out at the end, so a failed read leaves the caller's filter as it
    // was.
    GridFilter f;
    const QString wildcard = o.value(QStringLiteral("w")).toString();
    if (wildcard.size() != 1 || !readGroup(o.value(QStringLiteral("r")).toObject(), &f.root))
        return false;
    f.wildcard = wildcard[0];
    // Text without the "a" entry counts as active.
    f.active = o.value(QStringLiteral("a")).toInt(1) != 0;
    *out = std::move(f);
    return true;
}

// The pointers lead into the filter's own items and are valid until the root's items change.
// Conditions in inner groups are not returned.
std::vector<const FilterCondition *> rootConditionsOn(const GridFilter &filter, const QString &field)
{
    std::vector<const FilterCondition *> out;
    // Under a negation or an OR of several items, a condition does not restrict the result by
    // itself, so none is reported. An OR of one item means the same as an AND and passes.
    if (filter.root.isNegated() || (filter.root.op != FilterGroupOperator::And && filter.root.items.size() > 1))
        return out;
    for (const FilterNode &n : filter.root.items)
        if (!n.isGroup() && n.condition().fieldName.compare(field, Qt::CaseInsensitive) == 0)
            out.push_back(&n.condition());
    return out;
}

// Swaps the root's conditions on a field for one new condition, or just removes them when it is
// null. The condition must not point into this filter's root, since the old items are erased
// before it is copied.
void replaceRootCondition(GridFilter &filter, const QString &field, const FilterCondition *condition)
{
    FilterGroup &root = filter.root;
    // The new condition has to hold together with everything else, so the root must join with AND
    // first. A lone item without negation just changes the operator; otherwise the old root
    // becomes an inner group, and "A OR B" with a new C gives "(A OR B) AND C".
    if (root.op != FilterGroupOperator::And) {
        if (root.items.size() == 1 && !root.isNegated()) {
            root.op = FilterGroupOperator::And;
        } else if (!root.items.empty()) {
            FilterGroup wrapped = std::move(root);
            root = FilterGroup();
            root.items.emplace_back(std::move(wrapped));
        } else {
            root.op = FilterGroupOperator::And;
        }
    }
    auto &items = root.items;
    qsizetype at = -1;
    // Going backwards keeps the indexes still to be visited valid after an erase, and leaves the
    // lowest removed position in at. From X, F, Y, F the items 3 and 1 go, at ends as 1, and the
    // new condition lands between X and Y.
    for (qsizetype i = qsizetype(items.size()) - 1; i >= 0; --i) {
        if (!items[i].isGroup() && items[i].condition().fieldName.compare(field, Qt::CaseInsensitive) == 0) {
            items.erase(items.begin() + i);
            at = i;
        }
    }
    if (!condition)
        return;
    // A field without an earlier condition gets its new one at the end.
    if (at < 0)
        items.emplace_back(*condition);
    else
        items.emplace(items.begin() + at, *condition);
}
