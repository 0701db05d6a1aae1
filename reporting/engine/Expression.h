#pragma once

#include "engine/DisplayFormat.h"
#include "engine/FunctionTable.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class Report;

namespace expr {
class Node;
}

// The system values of a run: Page is the page number within the current report,
// Page# the number of the page in the prepared pages, TotalPages# their count; Line is
// the row number within the current group of a data band, Line# the row number over the
// whole band.
struct SystemValues {
    int page = 1;
    int pageNumber = 1;
    int totalPages = 0;
    int line = 1;
    int lineNumber = 1;
};

enum class AggregateFunction { Sum, Min, Max, Avg, Count };

// One aggregate of an expression ("SUM(<frDB."TUTAR">, MasterData1)", "COUNT(MasterData1)"):
// its function, the data band whose rows it runs over, its flags (the optional third
// argument) and its argument, which the preparation evaluates on each of the band's rows.
struct AggregateCall {
    AggregateFunction function = AggregateFunction::Sum;
    const Band *band = nullptr;
    int flags = 0;
    int position = 0;
    std::shared_ptr<const expr::Node> argumentNode;  // null for COUNT
};

// What an expression is evaluated in: the system values and the clock of the run, and the
// values of aggregates, which a preparation computes. The plain context knows no aggregate.
class EvaluationContext {
public:
    virtual ~EvaluationContext();

    SystemValues system;
    // The current date and time; the computer's clock when not set.
    std::function<QDateTime()> clock;
    QDateTime now() const;

    virtual QVariant aggregateValue(const AggregateCall &call);
    // The aggregate's argument for the current row. Throws ExpressionError.
    QVariant argumentValue(const AggregateCall &call);
};

// An expression compiled once (per preparation) and evaluated as often as needed.
class CompiledExpression {
public:
    bool isEmpty() const { return !m_root; }
    const QString &text() const { return m_text; }
    const QString &objectName() const { return m_objectName; }

    // The value; null for an empty expression. Throws ExpressionError naming the object,
    // the expression and the position.
    QVariant evaluate(EvaluationContext &context) const;
    // The value as a condition: a Boolean, or a number other than 0; an empty expression
    // holds.
    bool holds(EvaluationContext &context) const;
    const std::vector<const AggregateCall *> &aggregates() const { return m_aggregates; }
    // Whether the value depends on TotalPages# (directly or through a variable), and whether
    // the expression is TotalPages# and nothing else.
    bool usesTotalPages() const { return m_usesTotalPages; }
    bool isTotalPagesAlone() const;

private:
    friend class ExpressionCompiler;
    std::shared_ptr<const expr::Node> m_root;
    QString m_text;
    QString m_objectName;
    std::vector<const AggregateCall *> m_aggregates;
    bool m_usesTotalPages = false;
};

// A text object's text compiled: literal pieces and [expression] parts.
class CompiledText {
public:
    struct Part {
        QString literal;
        CompiledExpression expression;  // empty for a literal piece
    };

    const std::vector<Part> &parts() const { return m_parts; }
    // The text with every part's value in the display format; a part whose value is 0
    // shows nothing under `hideZeros`.
    QString render(EvaluationContext &context, const DisplayFormat &format = {}, bool hideZeros = false) const;
    std::vector<const AggregateCall *> aggregates() const;

private:
    friend class ExpressionCompiler;
    std::vector<Part> m_parts;
};

// How deeply an expression may nest parentheses, calls, signs and variables; a deeper one
// is refused when it compiles. Chains of operators ("a + b + c ...") may be of any length.
inline constexpr int kMostExpressionNesting = 128;

// Compiles expressions against the names of a report: its dataset links (ds."Field",
// <ds."Field">), variables (<Name>), system values (Date, Time, Page, Page#, TotalPages#,
// Line, Line#), object paths (MasterData1.DataSet.RecordCount), functions, aggregates over
// its data bands and the names its value-request callback answers. Without a report only
// literals, operators, system values and the functions are known. Every error is an
// ExpressionError naming the object, the expression and the position or the unknown name.
class ExpressionCompiler {
public:
    explicit ExpressionCompiler(const Report &report);
    explicit ExpressionCompiler(const FunctionTable &functions);

    CompiledExpression compile(const QString &expression, const QString &objectName = {}) const;
    // Splits literal text and [expression] parts ("Sayfa [Page#]"); a '[' without its ']'
    // is literal text.
    CompiledText compileText(const QString &text, const QString &objectName = {}) const;

private:
    const Report *m_report = nullptr;
    const FunctionTable *m_functions = nullptr;
};

// The value of an expression with the functions and no report (a default value of a
// report filter). Throws ExpressionError.
QVariant evaluateExpression(const QString &expression, const FunctionTable &functions = FunctionTable::standard());

} // namespace report
