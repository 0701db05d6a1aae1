#pragma once

#include "engine/Expression.h"

#include <QHash>
#include <QVariant>

#include <memory>
#include <vector>

namespace report {

// Which rows an aggregate counts: those of the whole report, of the current page, of the
// current run of a data band (owner: its DataNode) or of the current group (owner: its
// GroupLevel). The band that prints an aggregate chooses its scope.
enum class ScopeKind { Report, Page, Run, Group };

struct Scope {
    ScopeKind kind = ScopeKind::Report;
    const void *owner = nullptr;
};

// One aggregate call of a printed object, with the rows of its data band seen since its
// scope last started. SUM and COUNT of no rows are 0; MIN, MAX and AVG of no values null.
// Null values are left out of SUM, MIN, MAX and AVG.
class Accumulator {
public:
    Accumulator(const AggregateCall &call, Scope scope, QString objectName, QString expression)
        : m_call(call), m_scope(scope), m_objectName(std::move(objectName)), m_expression(std::move(expression)) {}

    const AggregateCall &call() const { return m_call; }
    Scope scope() const { return m_scope; }
    // The current row's argument. Throws ExpressionError naming the object and the
    // expression that hold the call.
    QVariant argument(EvaluationContext &context) const;
    void add(const QVariant &argument);
    void reset();
    QVariant value() const;

private:
    const AggregateCall &m_call;
    Scope m_scope;
    QString m_objectName;
    QString m_expression;
    qint64 m_rows = 0;
    qint64 m_values = 0;
    QVariant m_sum;
    QVariant m_extreme;
};

// The accumulators of a preparation: found by their call when an expression asks for the
// value, by their data band when a row is walked, by their scope when it starts again.
class AggregateSet {
public:
    void add(const AggregateCall &call, Scope scope, const QString &objectName, const QString &expression);
    Accumulator *find(const AggregateCall &call) const { return m_byCall.value(&call); }
    const std::vector<Accumulator *> &over(const Band *band) const;
    void reset(ScopeKind kind, const void *owner = nullptr);
    void resetAll();

private:
    std::vector<std::unique_ptr<Accumulator>> m_all;
    QHash<const AggregateCall *, Accumulator *> m_byCall;
    QHash<const Band *, std::vector<Accumulator *>> m_byBand;
};

} // namespace report
