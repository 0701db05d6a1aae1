/*
 * Computes the value of a compiled expression by walking its tree. A parent calls evaluate() on
 * its children, which runs the node's own compute() and gives an error without a position that of
 * the node, so compute() may throw without knowing where it stands. Page and line numbers, the
 * time and aggregates come from the context passed down. Fields, object properties and requested
 * values are read through plain pointers the nodes do not own, so what these point to must outlive
 * the tree.
 */
#include "engine/ExpressionNodes.h"

#include "engine/DataSetLink.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/Values.h"

namespace report::expr {
namespace {

// The enum value is held as an int so that one table type and one search serve the separate Which
// enums of SystemValue and LinkProperty.
struct NamedValue {
    const char *name;
    int which;
};

// Writes *which just when a name matches; on false the caller's variable is left untouched. Whole
// names are compared, so "Page" does not find "Page#".
template <class Which, size_t N>
bool lookUp(const NamedValue (&table)[N], const QString &name, Which *which)
{
    for (const NamedValue &n : table)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *which = Which(n.which);
            return true;
        }
    return false;
}

const NamedValue kSystemValues[] = {
    {"Date", int(SystemValue::Which::Date)},           {"Time", int(SystemValue::Which::Time)},
    {"Page", int(SystemValue::Which::Page)},           {"Page#", int(SystemValue::Which::PageNumber)},
    {"TotalPages#", int(SystemValue::Which::TotalPages)}, {"Line", int(SystemValue::Which::Line)},
    {"Line#", int(SystemValue::Which::LineNumber)},
};

const NamedValue kLinkProperties[] = {
    {"RecordCount", int(LinkProperty::Which::RecordCount)},
    {"RecNo", int(LinkProperty::Which::RecNo)},
    {"Eof", int(LinkProperty::Which::Eof)},
};

} // namespace

QVariant Node::evaluate(EvaluationContext &context) const
{
    return at(m_position, [&] { return compute(context); });
}

QVariant Node::at(int position, const std::function<QVariant()> &work)
{
    try {
        return work();
    } catch (const EvaluationError &e) {
        // An error that already has a position came from deeper in the tree and is nearer the
        // cause, so it passes unchanged through the evaluate() calls above it.
        if (e.position() > 0)
            throw;
        throw EvaluationError(e.detail(), position);
    } catch (const ReportError &e) {
        throw EvaluationError(e.message(), position);
    } catch (const std::exception &e) {
        throw EvaluationError(QString::fromStdString(e.what()), position);
    }
}

QVariant Unary::compute(EvaluationContext &context) const
{
    const QVariant v = m_operand->evaluate(context);
    return m_op == Op::Negate ? values::negate(v) : values::logicalNot(v);
}

QVariant Binary::compute(EvaluationContext &context) const
{
    QVariant a = m_first->evaluate(context);
    for (const Step &step : m_steps) {
        // A Boolean left side settles and/or without the right side.
        if (values::isBoolean(a) && ((step.op == Op::And && !a.toBool()) || (step.op == Op::Or && a.toBool())))
            continue;
        // Evaluated outside at(), so a failing operand reports its own position and the operator's
        // position is kept for failures of the operation itself.
        const QVariant b = step.operand->evaluate(context);
        // The result becomes the left side of the next step: 10 - 3 - 2 takes a from 10 to 7 to 5.
        a = at(step.position, [&]() -> QVariant {
            switch (step.op) {
            case Op::Add: return values::add(a, b);
            case Op::Subtract: return values::subtract(a, b);
            case Op::Multiply: return values::multiply(a, b);
            case Op::Divide: return values::divide(a, b);
            case Op::IntDivide: return values::intDivide(a, b);
            case Op::Modulo: return values::modulo(a, b);
            case Op::Equal: return values::compare(a, b) == 0;
            case Op::NotEqual: return values::compare(a, b) != 0;
            case Op::Less: return values::compare(a, b) < 0;
            case Op::Greater: return values::compare(a, b) > 0;
            case Op::LessOrEqual: return values::compare(a, b) <= 0;
            case Op::GreaterOrEqual: return values::compare(a, b) >= 0;
            case Op::And: return values::logicalAnd(a, b);
            case Op::Or: return values::logicalOr(a, b);
            case Op::Xor: return values::logicalXor(a, b);
            }
            return {};
        });
    }
    return a;
}

QVariant Conditional::compute(EvaluationContext &context) const
{
    // An error in the branch that is not chosen is not raised, so the condition can guard a
    // division by zero.
    return values::toBoolean(m_condition->evaluate(context)) ? m_true->evaluate(context) : m_false->evaluate(context);
}

QVariant FunctionCall::compute(EvaluationContext &context) const
{
    QVariantList args;
    args.reserve(m_maxArgs);
    for (const NodePtr &a : m_args)
        args << a->evaluate(context);
    // Counts the optional arguments that were given; defaults are appended from that index on.
    // With maxArgs 3 and two defaults, one argument is required: a call with two arguments gives 2
    // - (3 - 2) = 1, so just m_defaults[1] is added. The qMax keeps the index from going below
    // zero.
    const qsizetype optional = args.size() - (m_maxArgs - m_defaults.size());
    for (qsizetype i = qMax<qsizetype>(optional, 0); i < m_defaults.size(); ++i)
        args << m_defaults[i];
    // The arguments were evaluated before this block, so the function's name is put in front of
    // the body's own errors and not of errors in its arguments. The new error has no position,
    // which lets evaluate() fill in that of the call.
    try {
        return values::normalized(m_body(args));
    } catch (const EvaluationError &e) {
        throw EvaluationError(QStringLiteral("%1: %2").arg(m_name, e.detail()));
    } catch (const ReportError &e) {
        throw EvaluationError(QStringLiteral("%1: %2").arg(m_name, e.message()));
    } catch (const std::exception &e) {
        throw EvaluationError(QStringLiteral("%1: %2").arg(m_name, QString::fromStdString(e.what())));
    }
}

QVariant FieldValue::compute(EvaluationContext &) const
{
    return m_link->value(m_field);
}

bool LinkProperty::named(const QString &name, Which *which)
{
    return lookUp(kLinkProperties, name, which);
}

QVariant LinkProperty::compute(EvaluationContext &) const
{
    // Counts are widened to qint64, the type the lexer gives whole-number literals.
    switch (m_which) {
    case Which::RecordCount: return qint64(m_link->recordCount());
    case Which::RecNo: return qint64(m_link->recNo());
    case Which::Eof: return m_link->eof();
    }
    return {};
}

bool SystemValue::named(const QString &name, Which *which)
{
    return lookUp(kSystemValues, name, which);
}

QVariant SystemValue::compute(EvaluationContext &context) const
{
    switch (m_which) {
    case Which::Date: return QDateTime(context.now().date(), QTime(0, 0));
    // A time needs some date to be a QDateTime; 30 December 1899 is day zero of Delphi's date
    // values, so the day part counts as zero. Date does the reverse and sets the time to midnight.
    case Which::Time: return QDateTime(QDate(1899, 12, 30), context.now().time());
    case Which::Page: return qint64(context.system.page);
    case Which::PageNumber: return qint64(context.system.pageNumber);
    case Which::TotalPages: return qint64(context.system.totalPages);
    case Which::Line: return qint64(context.system.line);
    case Which::LineNumber: return qint64(context.system.lineNumber);
    }
    return {};
}

QVariant VariableValue::compute(EvaluationContext &context) const
{
    try {
        return m_expression->evaluate(context);
    } catch (const EvaluationError &e) {
        // The position inside the variable's own expression means nothing in the text that names
        // the variable, so it is dropped here and evaluate() puts in this node's position.
        throw EvaluationError(QStringLiteral("the variable \"%1\": %2").arg(m_name, e.detail()));
    }
}

QVariant RequestedValue::compute(EvaluationContext &) const
{
    QVariant v;
    // With no callback set, or one that returns false, the name is reported as unknown. The
    // callback is tested before it is called.
    if (!m_report->valueRequest || !m_report->valueRequest(m_name, &v))
        throw EvaluationError(QStringLiteral("unknown variable \"%1\"").arg(m_name));
    return values::normalized(v);
}

QVariant ObjectProperty::compute(EvaluationContext &) const
{
    return values::normalized(m_node->value(m_prop));
}

QVariant Aggregate::compute(EvaluationContext &context) const
{
    // Nothing is accumulated here: the context holds the result and finds it by the call's
    // description.
    return values::normalized(context.aggregateValue(m_call));
}

} // namespace report::expr
