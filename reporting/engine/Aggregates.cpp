/*
 * Computes aggregates row by row. An accumulator evaluates its argument for the current row, add
 * folds the result in, value reads the state so far and reset starts the scope again. AggregateSet
 * owns the accumulators and indexes them by the addresses of their call and band, so those objects
 * must outlive it.
 */
#include "engine/Aggregates.h"

#include "engine/ReportError.h"
#include "engine/Values.h"

namespace report {

QVariant Accumulator::argument(EvaluationContext &context) const
{
    try {
        return context.argumentValue(m_call);
    } catch (const EvaluationError &e) {
        throw ExpressionError(m_objectName, m_expression, e.position(), e.detail());
    }
}

void Accumulator::add(const QVariant &argument)
{
    // Rows are counted before the null test, so COUNT includes nulls: 4, null, 8 give COUNT 3, but
    // AVG 12 / 2 = 6.
    ++m_rows;
    if (m_call.function == AggregateFunction::Count || values::isNull(argument))
        return;
    ++m_values;
    switch (m_call.function) {
    case AggregateFunction::Sum:
    case AggregateFunction::Avg:
        // The first value is taken as it is, because m_sum is still null then.
        m_sum = m_values == 1 ? argument : values::add(m_sum, argument);
        break;
    case AggregateFunction::Min:
        if (m_values == 1 || values::compare(argument, m_extreme) < 0)
            m_extreme = argument;
        break;
    case AggregateFunction::Max:
        if (m_values == 1 || values::compare(argument, m_extreme) > 0)
            m_extreme = argument;
        break;
    case AggregateFunction::Count:
        break;
    }
}

void Accumulator::reset()
{
    m_rows = 0;
    m_values = 0;
    m_sum = QVariant();
    m_extreme = QVariant();
}

QVariant Accumulator::value() const
{
    switch (m_call.function) {
    case AggregateFunction::Count: return m_rows;
    case AggregateFunction::Sum: return m_values ? m_sum : QVariant(qint64(0));
    case AggregateFunction::Avg: return m_values ? values::divide(m_sum, m_values) : QVariant();
    case AggregateFunction::Min:
    case AggregateFunction::Max: return m_extreme;
    }
    return {};
}

void AggregateSet::add(const AggregateCall &call, Scope scope, const QString &objectName, const QString &expression)
{
    // A call registered again keeps its first scope; a second accumulator under the band would be
    // fed without ever being found by its call.
    if (m_byCall.contains(&call))
        return;
    m_all.push_back(std::make_unique<Accumulator>(call, scope, objectName, expression));
    m_byCall.insert(&call, m_all.back().get());
    m_byBand[call.band].push_back(m_all.back().get());
}

const std::vector<Accumulator *> &AggregateSet::over(const Band *band) const
{
    // Static, so the returned reference stays valid for a band without aggregates.
    static const std::vector<Accumulator *> none;
    const auto it = m_byBand.constFind(band);
    return it == m_byBand.constEnd() ? none : *it;
}

void AggregateSet::reset(ScopeKind kind, const void *owner)
{
    for (const auto &a : m_all)
        if (a->scope().kind == kind && a->scope().owner == owner)
            a->reset();
}

void AggregateSet::resetAll()
{
    for (const auto &a : m_all)
        a->reset();
}

} // namespace report
