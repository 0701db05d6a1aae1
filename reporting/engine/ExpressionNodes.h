#pragma once

#include "engine/Expression.h"
#include "engine/Vocabulary.h"

#include <QVariant>

#include <functional>

#include <memory>
#include <vector>

namespace report {
class DataSetLink;
class Report;
class ReportNode;
}

// The compiled form of an expression: a tree of nodes, each evaluating to a value. Errors
// are EvaluationErrors carrying the position of the node that failed.
namespace report::expr {

class Node {
public:
    explicit Node(int position) : m_position(position) {}
    virtual ~Node() = default;
    QVariant evaluate(EvaluationContext &context) const;
    int position() const { return m_position; }

protected:
    virtual QVariant compute(EvaluationContext &context) const = 0;
    // What `work` gives; an error it raises without a position is given this one.
    static QVariant at(int position, const std::function<QVariant()> &work);

private:
    int m_position;
};

using NodePtr = std::unique_ptr<Node>;

class Literal : public Node {
public:
    Literal(int position, QVariant value) : Node(position), m_value(std::move(value)) {}
protected:
    QVariant compute(EvaluationContext &) const override { return m_value; }
private:
    QVariant m_value;
};

class Unary : public Node {
public:
    enum class Op { Negate, Not };
    Unary(int position, Op op, NodePtr operand) : Node(position), m_op(op), m_operand(std::move(operand)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    Op m_op;
    NodePtr m_operand;
};

// Operands joined by operators of one precedence, read from the left ("a + b - c" is
// "(a + b) - c"): computed in one loop, so a chain of any length takes one stack frame.
// An error of an operator carries the operator's position.
class Binary : public Node {
public:
    enum class Op { Add, Subtract, Multiply, Divide, IntDivide, Modulo, Equal, NotEqual, Less, Greater, LessOrEqual,
                    GreaterOrEqual, And, Or, Xor };
    explicit Binary(NodePtr first) : Node(first->position()), m_first(std::move(first)) {}
    void append(int position, Op op, NodePtr operand) { m_steps.push_back({position, op, std::move(operand)}); }
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    struct Step {
        int position;
        Op op;
        NodePtr operand;
    };
    NodePtr m_first;
    std::vector<Step> m_steps;
};

// IIF(condition, whenTrue, whenFalse): only the chosen value is computed.
class Conditional : public Node {
public:
    Conditional(int position, NodePtr condition, NodePtr whenTrue, NodePtr whenFalse)
        : Node(position), m_condition(std::move(condition)), m_true(std::move(whenTrue)), m_false(std::move(whenFalse)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    NodePtr m_condition;
    NodePtr m_true;
    NodePtr m_false;
};

class FunctionCall : public Node {
public:
    FunctionCall(int position, const FunctionEntry &entry, std::vector<NodePtr> args)
        : Node(position), m_name(entry.name), m_body(entry.body), m_defaults(entry.defaults),
          m_maxArgs(entry.maxArgs), m_args(std::move(args)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    QString m_name;
    FunctionBody m_body;
    QVariantList m_defaults;
    int m_maxArgs;
    std::vector<NodePtr> m_args;
};

class FieldValue : public Node {
public:
    FieldValue(int position, const DataSetLink *link, QString field) : Node(position), m_link(link), m_field(std::move(field)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    const DataSetLink *m_link;
    QString m_field;
};

class LinkProperty : public Node {
public:
    enum class Which { RecordCount, RecNo, Eof };
    // The property a name stands for; false when it is none.
    static bool named(const QString &name, Which *which);
    LinkProperty(int position, const DataSetLink *link, Which which) : Node(position), m_link(link), m_which(which) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    const DataSetLink *m_link;
    Which m_which;
};

class SystemValue : public Node {
public:
    enum class Which { Date, Time, Page, PageNumber, TotalPages, Line, LineNumber };
    static bool named(const QString &name, Which *which);
    SystemValue(int position, Which which) : Node(position), m_which(which) {}
    Which which() const { return m_which; }
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    Which m_which;
};

// A report variable: its own expression, compiled with the one that names it.
class VariableValue : public Node {
public:
    VariableValue(int position, QString name, NodePtr expression)
        : Node(position), m_name(std::move(name)), m_expression(std::move(expression)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    QString m_name;
    NodePtr m_expression;
};

// A name the report's value-request callback answers.
class RequestedValue : public Node {
public:
    RequestedValue(int position, const Report *report, QString name) : Node(position), m_report(report), m_name(std::move(name)) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    const Report *m_report;
    QString m_name;
};

// A property of a page, band or object at the end of an object path (Memo1.Visible).
class ObjectProperty : public Node {
public:
    ObjectProperty(int position, const ReportNode *node, Prop prop) : Node(position), m_node(node), m_prop(prop) {}
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    const ReportNode *m_node;
    Prop m_prop;
};

class Aggregate : public Node {
public:
    Aggregate(int position, AggregateCall call) : Node(position), m_call(std::move(call)) {}
    const AggregateCall &call() const { return m_call; }
protected:
    QVariant compute(EvaluationContext &context) const override;
private:
    AggregateCall m_call;
};

} // namespace report::expr
