#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// A dataset's client-side filter text: comparisons of a field with a literal
// (=, <>, <, >, <=, >=, LIKE with % or * and _ or ?, IS [NOT] NULL) joined by AND, OR and
// NOT with parentheses. Text compares without regard to case (Turkish rules); literals
// are 'text', numbers, NULL, TRUE and FALSE. A text that does not parse throws
// EDatabaseError with the position of the fault.
class FilterExpression {
public:
    explicit FilterExpression(const QString &text);
    ~FilterExpression();

    using FieldLookup = std::function<QVariant(const QString &fieldName)>;
    bool matches(const FieldLookup &lookup) const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// LIKE as the filter reads it, on texts already case-folded: % and * match any run,
// _ and ? one character.
bool filterLikeMatch(const QString &text, const QString &pattern);
