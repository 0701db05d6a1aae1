// Expressions and texts with [expression] parts as a hostile design holds them: compiling
// and evaluating either gives a value or an ExpressionError naming a position inside the
// expression; an expression that compiles gives the same value or error in parentheses.
#include "FuzzCheck.h"

#include "engine/Expression.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/Variable.h"

#include <cmath>

namespace {

report::Report &design()
{
    static report::Report made;
    // A static initialised by a lambda runs its body once, so the variables are set on the first
    // call and the same report serves every later input.
    static const bool ready = [] {
        made.setVariable(QStringLiteral("Iki"), QStringLiteral("1 + 1"));
        // Builds on the variable above: 1 + 1 gives 2, so this one gives 2 * 2 = 4.
        made.setVariable(QStringLiteral("Dort"), QStringLiteral("<Iki> * <Iki>"));
        // Refers to itself, so an input naming it must still end in a value or an ExpressionError,
        // not in endless recursion.
        made.setVariable(QStringLiteral("Dongu"), QStringLiteral("<Dongu> + 1"));
        made.valueRequest = [](const QString &name, QVariant *value) {
            if (name.compare(QLatin1String("USER"), Qt::CaseInsensitive) != 0)
                return false;
            *value = QStringLiteral("ADMIN");
            return true;
        };
        return true;
    }();
    (void)ready;
    return made;
}

struct Outcome {
    bool compiled = false;
    QVariant value;
    QString detail;   // the error's, without the expression and position
};

// Compiles and evaluates in separate try blocks, so the caller can tell an expression that never
// compiled from one that failed while evaluating.
Outcome run(const QString &expression, report::EvaluationContext &context)
{
    Outcome out;
    report::CompiledExpression compiled;
    try {
        compiled = report::ExpressionCompiler(design()).compile(expression, QStringLiteral("Memo1"));
    } catch (const report::ExpressionError &e) {
        // The bound allows a little past the end: for 5 characters, positions 0 to 6 pass.
        FUZZ_CHECK(e.position() >= 0 && e.position() <= expression.size() + 1,
                   QStringLiteral("compile error at %1 of %2").arg(e.position()).arg(expression.size()));
        // Only the detail is kept, because an added opening parenthesis shifts positions and
        // changes the quoted expression.
        out.detail = e.detail();
        return out;
    }
    // Set before evaluating: an evaluation error leaves this true, the value invalid and the
    // detail filled.
    out.compiled = true;
    try {
        out.value = compiled.evaluate(context);
    } catch (const report::ExpressionError &e) {
        FUZZ_CHECK(e.position() >= 0 && e.position() <= expression.size() + 1,
                   QStringLiteral("evaluation error at %1 of %2").arg(e.position()).arg(expression.size()));
        out.detail = e.detail();
    }
    return out;
}

bool same(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // NaN is unequal even to itself, so two NaN results are matched explicitly.
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    // The types are compared as well because QVariant can call an int 1 and a double 1.0 equal.
    return a.typeId() == b.typeId() && a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString expression = QString::fromUtf8(fuzzBytes(data, size));
    report::EvaluationContext context;
    // A fixed moment keeps results that depend on this clock the same from run to run.
    context.clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 30)); };

    const Outcome plain = run(expression, context);
    // The clock of the computer is read by a few functions: their values may differ.
    const bool clockBound = expression.contains(QLatin1String("now"), Qt::CaseInsensitive) ||
                            expression.contains(QLatin1String("time"), Qt::CaseInsensitive) ||
                            expression.contains(QLatin1String("date"), Qt::CaseInsensitive);
    // The clock test is a plain substring search, so a text such as "update" is skipped too. Blank
    // text is left out because empty parentheses are a different expression.
    if (plain.compiled && !expression.trimmed().isEmpty() && !clockBound) {
        const Outcome wrapped = run(QLatin1Char('(') + expression + QLatin1Char(')'), context);
        // The added parentheses are one more level of nesting, so an expression already at the
        // limit may fail only when wrapped.
        if (!wrapped.detail.contains(QLatin1String("nests more than"))) {
            FUZZ_CHECK(wrapped.compiled, QStringLiteral("compiles, but not in parentheses: ") + wrapped.detail);
            FUZZ_CHECK(wrapped.detail == plain.detail,
                       QStringLiteral("error [%1] became [%2] in parentheses").arg(plain.detail, wrapped.detail));
            FUZZ_CHECK(same(wrapped.value, plain.value),
                       QStringLiteral("value [%1] became [%2] in parentheses")
                           .arg(plain.value.toString(), wrapped.value.toString()));
        }
    }

    // The same text as an object's text: literal pieces and [expression] parts.
    try {
        // The rendered text is dropped: this part fails only on a crash or on an exception other
        // than ExpressionError.
        const report::CompiledText text = report::ExpressionCompiler(design()).compileText(expression, QStringLiteral("Memo1"));
        (void)text.render(context);
    } catch (const report::ExpressionError &) {
    }
    return 0;
}
