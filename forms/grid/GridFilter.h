#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <variant>
#include <vector>

// A grid's filter as plain data: a tree of groups and conditions that the grid evaluates in
// memory mode and that owners in grid mode translate into SQL. Nothing here knows widgets.

enum class FilterGroupOperator { And, Or, NotAnd, NotOr };

enum class FilterOperator {
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Like, NotLike, Between, NotBetween, InList,
    NotInList, Blank, NonBlank, Contains, BeginsWith, EndsWith
};

// How many values a condition carries.
enum class FilterValueForm { None, Single, Pair, List };

struct FilterCondition {
    QString fieldName;
    FilterOperator op = FilterOperator::Equal;
    FilterValueForm form = FilterValueForm::Single;
    QVariantList values;        // one, two (a range) or several
    QStringList displayTexts;   // the texts the values show as, one per value
    // Set by the view for a LIKE it wants handled as an expression (see isExpressionOperator).
    bool likeAsExpression = false;

    QVariant value() const { return values.value(0); }
    // The operator as SQL writes it: "=", "<>", "LIKE", "NOT BETWEEN", ... (a blank test is
    // "=" and a non-blank test "<>"; contains, begins with and ends with are "LIKE").
    QString sqlText() const;
    // Contains, begins-with, ends-with, blank and non-blank always; equal and not-equal
    // when the value is a list; LIKE when the view marks it so.
    bool isExpressionOperator() const;

    bool operator==(const FilterCondition &o) const;
};

struct FilterNode;

struct FilterGroup {
    FilterGroupOperator op = FilterGroupOperator::And;
    std::vector<FilterNode> items;

    bool isNegated() const { return op == FilterGroupOperator::NotAnd || op == FilterGroupOperator::NotOr; }
    bool joinsWithOr() const { return op == FilterGroupOperator::Or || op == FilterGroupOperator::NotOr; }
    bool isEmpty() const;   // no condition anywhere below
    bool operator==(const FilterGroup &o) const;
};

struct FilterNode {
    std::variant<FilterCondition, FilterGroup> content;

    FilterNode(FilterCondition c) : content(std::move(c)) {}
    FilterNode(FilterGroup g) : content(std::move(g)) {}
    bool isGroup() const { return std::holds_alternative<FilterGroup>(content); }
    const FilterCondition &condition() const { return std::get<FilterCondition>(content); }
    FilterCondition &condition() { return std::get<FilterCondition>(content); }
    const FilterGroup &group() const { return std::get<FilterGroup>(content); }
    FilterGroup &group() { return std::get<FilterGroup>(content); }
    bool operator==(const FilterNode &o) const { return content == o.content; }
};

struct GridFilter {
    FilterGroup root;
    QChar wildcard = QLatin1Char('%');
    bool active = true;

    bool isEmpty() const { return root.isEmpty(); }
    bool operator==(const GridFilter &o) const
    {
        return root == o.root && wildcard == o.wildcard && active == o.active;
    }
};

// The operator's SQL text (see FilterCondition::sqlText).
QString filterOperatorSqlText(FilterOperator op);
// The value form an operator takes.
FilterValueForm filterValueForm(FilterOperator op);
// The operator's name as the filter builder and the filter box show it ("eşittir", ...).
QString filterOperatorCaption(FilterOperator op);
QString filterGroupCaption(FilterGroupOperator op);

// The filter as one line of text for the filter box: conditions as caption, operator and
// value texts, groups in parentheses. `captionOf` gives a field's column caption.
QString filterDisplayText(const GridFilter &filter, const std::function<QString(const QString &field)> &captionOf);

// A group as SQL or other text: each item written (a condition by `condition`, a nested
// group by `nested`, which gets that group's own text), and the items that write something
// joined by " AND " or " OR " as the group joins them. Empty when no item writes anything.
QString filterGroupText(const FilterGroup &group, const std::function<QString(const FilterCondition &)> &condition,
                        const std::function<QString(const FilterGroup &, const QString &)> &nested);

// The tree as compact text and back (stored layouts). Values keep their kinds.
QString filterToText(const GridFilter &filter);
// False when the text is not a stored filter.
bool filterFromText(const QString &text, GridFilter *out);

// The conditions on one field directly under an AND root (what a filter row shows).
std::vector<const FilterCondition *> rootConditionsOn(const GridFilter &filter, const QString &field);
// Replaces the conditions on `field` directly under the root by `condition` (none when
// null), so that the rest of the tree keeps its meaning: a root that does not join with
// AND becomes the first item of a new AND root.
void replaceRootCondition(GridFilter &filter, const QString &field, const FilterCondition *condition);
