/*
 * Turns expressions, and texts with [expression] parts, into trees of nodes and evaluates those
 * trees in a context. compileText splits a text and hands each bracketed part to compile, which
 * runs a Parser: a recursive descent with a method for each precedence level, looking one token
 * ahead. Names are resolved against the report while parsing, so an unknown variable, function or
 * band fails before anything is evaluated. The parser also fills in the aggregates and the
 * TotalPages# flag of the CompiledExpression it works for, including what it meets inside
 * variables.
 */
#include "engine/Band.h"
#include "engine/DataSetLink.h"
#include "engine/Expression.h"
#include "engine/ExpressionLexer.h"
#include "engine/ExpressionNodes.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/Values.h"
#include "engine/Variable.h"

#include <QStringList>

namespace report {

using namespace expr;

namespace {

// One name of a dotted path. `quoted` matters later: a quoted member can only be a field, so
// ds."RecordCount" never means the link's own RecordCount.
struct Segment {
    QString text;
    bool quoted = false;
};

// Expressions read with the usual precedence: not binds least among the operators after
// or/xor and and, then comparisons, then + and -, then * / div mod, then the signs, so
// "a > 0 and b > 0" reads as written; Pascal's reading of fully parenthesised forms is
// the same.
class Parser {
public:
    // Keeps references to the text, the object name and the three collecting arguments, so they
    // must outlive the parser. A parser started for a variable gets the same three and the current
    // depth, which makes its findings and its nesting count for the whole expression.
    Parser(const Report *report, const FunctionTable &functions, const QString &text, const QString &objectName,
           std::vector<const AggregateCall *> &aggregates, QStringList &variables, bool &usesTotalPages, int depth = 0)
        : m_report(report), m_functions(functions), m_text(text), m_objectName(objectName), m_lexer(text),
          m_aggregates(aggregates), m_variables(variables), m_usesTotalPages(usesTotalPages), m_depth(depth)
    {
    }

    NodePtr parse()
    {
        // An EvaluationError raised while reading knows just its position and detail; here it
        // gains the object and the text.
        try {
            advance(true);
            if (m_tok.type == TokenType::End)
                fail(m_tok.position, QStringLiteral("the expression is empty"));
            NodePtr root = orExpression();
            // orExpression stops at the first token it cannot use. Without this check "1 2" would
            // compile as 1 and silently drop the rest.
            if (m_tok.type != TokenType::End)
                fail(m_tok.position, QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
            return root;
        } catch (const EvaluationError &e) {
            throw ExpressionError(m_objectName, m_text, e.position(), e.detail());
        }
    }

private:
    [[noreturn]] void fail(int position, const QString &message) const
    {
        throw ExpressionError(m_objectName, m_text, position, message);
    }

    // `operand` tells the lexer whether a value may start at the next token: true at the beginning
    // and after an operator, "(" or ",", false after a finished value. The character alone cannot
    // decide, since "<" opens <Name> as well as comparing.
    void advance(bool operand) { m_tok = m_lexer.next(operand); }

    // What `parse` reads one level deeper (inside parentheses, a call, after a sign, in a
    // variable): refused past kMostExpressionNesting, before the stack runs out.
    template <class Parse>
    NodePtr nested(int at, Parse parse)
    {
        // Depth 127 may still go one deeper, so 128 levels pass and the next is refused. The count
        // is not restored when `parse` throws, which does no harm because the error ends the whole
        // compilation.
        if (m_depth >= kMostExpressionNesting)
            fail(at, QStringLiteral("the expression nests more than %1 levels deep").arg(kMostExpressionNesting));
        ++m_depth;
        NodePtr node = parse();
        --m_depth;
        return node;
    }

    // A chain of operators of one precedence, read from the left: `next` reads an operand,
    // `opAt` tells whether the current token is one of the chain's operators.
    template <class Next, class OpAt>
    NodePtr chain(Next next, OpAt opAt)
    {
        NodePtr first = next();
        Binary::Op op;
        // A lone operand passes through unwrapped, so a plain "5" does not collect a node for each
        // precedence level it falls through.
        if (!opAt(&op))
            return first;
        // One Binary takes all further operands of the chain in a loop. "a - b + c" gives a, then
        // (-, b), then (+, c), without recursion per operator, which is why a long chain does not
        // count as nesting.
        auto node = std::make_unique<Binary>(std::move(first));
        do {
            // The operator's position must be taken before advance replaces the current token;
            // errors of this step then point at the operator.
            const int at = m_tok.position;
            advance(true);
            node->append(at, op, next());
        } while (opAt(&op));
        return node;
    }

    // Checks the current token but does not consume it: the caller advances afterwards, because
    // only the caller knows whether an operand follows.
    void expectSymbol(const char *symbol)
    {
        if (!m_tok.isSymbol(symbol))
            fail(m_tok.position, m_tok.type == TokenType::End
                                     ? QStringLiteral("\"%1\" is missing").arg(QLatin1String(symbol))
                                     : QStringLiteral("\"%1\" expected instead of \"%2\"").arg(QLatin1String(symbol), m_tok.text));
    }

    NodePtr orExpression()
    {
        // "or" and "xor" share one level and are read from left to right, so "a or b xor c" groups
        // as (a or b) xor c.
        return chain([this] { return andExpression(); }, [this](Binary::Op *op) {
            if (m_tok.isWord("or"))
                *op = Binary::Op::Or;
            else if (m_tok.isWord("xor"))
                *op = Binary::Op::Xor;
            else
                return false;
            return true;
        });
    }

    NodePtr andExpression()
    {
        return chain([this] { return notExpression(); }, [this](Binary::Op *op) {
            *op = Binary::Op::And;
            // `op` is set even when the answer is false; chain reads it only after a true answer.
            return m_tok.isWord("and");
        });
    }

    NodePtr notExpression()
    {
        if (m_tok.isWord("not")) {
            const int at = m_tok.position;
            advance(true);
            // Recurses into itself, so "not not a" works, and takes in a whole comparison: "not a
            // = b" is not (a = b).
            return std::make_unique<Unary>(at, Unary::Op::Not, nested(at, [this] { return notExpression(); }));
        }
        return comparison();
    }

    NodePtr comparison()
    {
        static const std::pair<const char *, Binary::Op> kOps[] = {
            {"=", Binary::Op::Equal}, {"<>", Binary::Op::NotEqual}, {"<", Binary::Op::Less},
            {">", Binary::Op::Greater}, {"<=", Binary::Op::LessOrEqual}, {">=", Binary::Op::GreaterOrEqual}};
        return chain([this] { return additive(); }, [this](Binary::Op *op) {
            // Symbols are compared whole, so the order of the table does not matter: "<=" is a
            // token of its own and does not match "<".
            const auto *found = std::find_if(std::begin(kOps), std::end(kOps), [&](const auto &o) { return m_tok.isSymbol(o.first); });
            if (found == std::end(kOps))
                return false;
            *op = found->second;
            return true;
        });
    }

    NodePtr additive()
    {
        return chain([this] { return multiplicative(); }, [this](Binary::Op *op) {
            if (m_tok.isSymbol("+"))
                *op = Binary::Op::Add;
            else if (m_tok.isSymbol("-"))
                *op = Binary::Op::Subtract;
            else
                return false;
            return true;
        });
    }

    NodePtr multiplicative()
    {
        return chain([this] { return unary(); }, [this](Binary::Op *op) {
            if (m_tok.isSymbol("*"))
                *op = Binary::Op::Multiply;
            else if (m_tok.isSymbol("/"))
                *op = Binary::Op::Divide;
            else if (m_tok.isWord("div"))
                *op = Binary::Op::IntDivide;
            else if (m_tok.isWord("mod"))
                *op = Binary::Op::Modulo;
            else
                return false;
            return true;
        });
    }

    NodePtr unary()
    {
        const int at = m_tok.position;
        if (m_tok.isSymbol("-")) {
            advance(true);
            // The sign covers only the next signed value: "-2 + 3" is (-2) + 3, since additive
            // reads the "+" after this returns. Each further sign is one more level of nesting.
            return std::make_unique<Unary>(at, Unary::Op::Negate, nested(at, [this] { return unary(); }));
        }
        if (m_tok.isSymbol("+")) {
            advance(true);
            // A plus sign leaves no node behind; it only counts as a level.
            return nested(at, [this] { return unary(); });
        }
        // Reached where an operand of an arithmetic operator or a comparison begins with "not", as
        // in "a = not b". There it binds to the next value only, unlike the "not" that
        // notExpression takes at the start of a condition.
        if (m_tok.isWord("not")) {
            advance(true);
            return std::make_unique<Unary>(at, Unary::Op::Not, nested(at, [this] { return unary(); }));
        }
        return primary();
    }

    NodePtr primary()
    {
        // A copy, because advance overwrites m_tok while the position and value are still needed.
        const Token t = m_tok;
        switch (t.type) {
        case TokenType::Number:
        case TokenType::String:
            advance(false);
            return std::make_unique<Literal>(t.position, t.value);
        case TokenType::AngleReference:
            advance(false);
            return angleReference(t);
        case TokenType::Name:
            return name();
        case TokenType::Symbol:
            if (t.isSymbol("(")) {
                advance(true);
                // Starts again at the lowest precedence, so anything may stand between
                // parentheses. They leave no node of their own: "(a)" compiles to the same tree as
                // "a".
                NodePtr inner = nested(t.position, [this] { return orExpression(); });
                expectSymbol(")");
                advance(false);
                return inner;
            }
            fail(t.position, QStringLiteral("unexpected \"%1\"").arg(t.text));
        case TokenType::QuotedName:
            fail(t.position, QStringLiteral("unexpected \"%1\"").arg(t.text));
        case TokenType::End:
            break;
        }
        // Reached at the end of the text, for example after the operator in "1 +".
        fail(t.position, QStringLiteral("a value is missing"));
    }

    NodePtr name()
    {
        const Token t = m_tok;
        advance(false);
        // The constants are tested before calls and lookups, so a report variable called True is
        // reachable only as <True>.
        if (t.isWord("True") || t.isWord("False"))
            return std::make_unique<Literal>(t.position, t.isWord("True"));
        if (t.isWord("Null") || t.isWord("nil"))
            return std::make_unique<Literal>(t.position, QVariant());
        // The token after the name decides: "(" makes it a call, "." a path, anything else a name
        // on its own.
        if (m_tok.isSymbol("("))
            return call(t);
        QList<Segment> segments{{t.text, false}};
        while (m_tok.isSymbol(".")) {
            advance(true);
            if (m_tok.type != TokenType::Name && m_tok.type != TokenType::QuotedName)
                fail(m_tok.position, QStringLiteral("a name is missing after \".\""));
            segments.append({m_tok.text, m_tok.type == TokenType::QuotedName});
            advance(false);
        }
        return segments.size() == 1 ? bareName(t.text, t.position) : path(segments, t.position);
    }

    // <Name>, <ds."Field">, <ds.Field>
    NodePtr angleReference(const Token &t)
    {
        const QString content = t.text.trimmed();
        // Only the first dot separates the dataset from the member. A quoted field may hold more
        // of them: <ds."A.B"> gives the segments ds and A.B.
        const qsizetype dot = content.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return bareName(content, t.position);
        QList<Segment> segments{{content.left(dot).trimmed(), false}};
        const QString rest = content.mid(dot + 1).trimmed();
        if (rest.startsWith(QLatin1Char('"'))) {
            if (rest.size() < 2 || !rest.endsWith(QLatin1Char('"')))
                fail(t.position, QStringLiteral("the field name in <%1> is not closed with a double quote").arg(content));
            // Takes off the outer quotes and turns each doubled quote into one: "A""B" becomes
            // A"B.
            segments.append({rest.mid(1, rest.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\"")), true});
        } else {
            for (const QString &part : rest.split(QLatin1Char('.')))
                segments.append({part.trimmed(), false});
        }
        return path(segments, t.position);
    }

    NodePtr bareName(const QString &name, int at)
    {
        // The order of the lookups is the order of precedence: report variable, system value, the
        // value-request callback, then a function that needs no argument. A variable named Page
        // therefore hides the system value Page.
        if (m_report)
            if (const Variable *v = m_report->findVariable(name))
                return variable(*v, at);
        SystemValue::Which which;
        if (SystemValue::named(name, &which)) {
            // Once set, the flag stays set, whatever names follow.
            m_usesTotalPages = m_usesTotalPages || which == SystemValue::Which::TotalPages;
            return std::make_unique<SystemValue>(at, which);
        }
        // The callback is asked during compilation only to learn whether it knows the name. Its
        // answer is dropped and the node keeps the name, so the callback must be able to answer
        // here already.
        QVariant ignored;
        if (m_report && m_report->valueRequest && m_report->valueRequest(name, &ignored))
            return std::make_unique<RequestedValue>(at, m_report, name);
        // Lets a function be written without parentheses when all its arguments can be left out.
        if (const FunctionEntry *f = m_functions.find(name); f && f->minArgs == 0)
            return std::make_unique<FunctionCall>(at, *f, std::vector<NodePtr>());
        fail(at, QStringLiteral("unknown variable \"%1\"").arg(name));
    }

    NodePtr variable(const Variable &v, int at)
    {
        // m_variables holds the variables being expanded at this moment, outermost first. If A
        // uses B and B uses A, the second A is found here; without the check the expansion would
        // go on until the nesting limit.
        if (m_variables.contains(v.name(), Qt::CaseInsensitive))
            fail(at, QStringLiteral("the variable \"%1\" refers to itself").arg(v.name()));
        // parse refuses an empty text, so a variable without an expression becomes a null value
        // here.
        if (v.expression().trimmed().isEmpty())
            return std::make_unique<VariableValue>(at, v.name(), std::make_unique<Literal>(at, QVariant()));
        m_variables.append(v.name());
        // The inner parser keeps a reference to its text, so this copy has to live until parse
        // returns.
        const QString expression = v.expression();
        NodePtr inner;
        try {
            inner = nested(at, [&] {
                return Parser(m_report, m_functions, expression, m_objectName, m_aggregates, m_variables,
                              m_usesTotalPages, m_depth)
                    .parse();
            });
        } catch (const ExpressionError &e) {
            // The inner position counts within the variable's own text and would mislead here. The
            // error is raised again at the place where the variable is used, with the inner detail
            // in the message.
            fail(at, QStringLiteral("the variable \"%1\" (%2): %3").arg(v.name(), v.expression(), e.detail()));
        }
        // Taken off again so that the same variable may appear side by side, as in "<A> + <A>";
        // only a use inside itself is an error.
        m_variables.removeLast();
        return std::make_unique<VariableValue>(at, v.name(), std::move(inner));
    }

    // ds."Field", ds.Field, ds.RecordCount, Object.Property, DataBand.DataSet.RecordCount
    NodePtr path(const QList<Segment> &segments, int at)
    {
        // Callers pass at least two segments, so segments[1] exists. Dataset links are looked up
        // before objects and win when both have the name.
        const QString &first = segments.first().text;
        if (const DataSetLink *link = m_report ? m_report->findLink(first) : nullptr) {
            if (segments.size() != 2)
                fail(at, QStringLiteral("\"%1\" has no property \"%2\"").arg(segments[1].text, segments.last().text));
            return linkMember(link, segments[1], at);
        }
        const ReportNode *node = m_report ? m_report->findObject(first) : nullptr;
        if (!node)
            fail(at, segments[1].quoted ? QStringLiteral("unknown dataset \"%1\"").arg(first)
                                        : QStringLiteral("unknown dataset or object \"%1\"").arg(first));
        const QString &member = segments[1].text;
        // The cast to Band is valid only after the group test, so that test must stay first.
        if (node->group() == KindGroup::Band && static_cast<const Band *>(node)->isDataBand() &&
            member.compare(QLatin1String("DataSet"), Qt::CaseInsensitive) == 0) {
            const Band *band = static_cast<const Band *>(node);
            const DataSetLink *link = band->dataSetLink();
            if (!link)
                fail(at, QStringLiteral("unknown dataset \"%1\" of the band \"%2\"").arg(band->dataSetName(), band->name()));
            // The dataset of a band is no value in itself; a third segment has to name a member,
            // as in MasterData1.DataSet.RecordCount.
            if (segments.size() != 3)
                fail(at, QStringLiteral("a property of the dataset of \"%1\" is missing").arg(band->name()));
            return linkMember(link, segments[2], at);
        }
        if (segments.size() == 2 && !segments[1].quoted)
            for (const PropertyInfo *p : vocabulary::propertiesOf(node->kind()))
                if (member.compare(QLatin1String(p->attribute), Qt::CaseInsensitive) == 0)
                    return std::make_unique<ObjectProperty>(at, node, p->prop);
        fail(at, QStringLiteral("\"%1\" has no property \"%2\"").arg(node->name(), member));
    }

    NodePtr linkMember(const DataSetLink *link, const Segment &member, int at)
    {
        // Fields can be checked only while the link is active. An active link's field named
        // RecordCount takes precedence over the property; on an inactive link the unquoted name
        // means the property.
        const bool isField = link->isActive() && link->fieldIndex(member.text) >= 0;
        LinkProperty::Which which;
        if (!member.quoted && !isField && LinkProperty::named(member.text, &which))
            return std::make_unique<LinkProperty>(at, link, which);
        if (link->isActive() && !isField)
            fail(at, QStringLiteral("unknown field \"%1\" of the dataset \"%2\"").arg(member.text, link->userName()));
        // On an inactive link the name arrives here unchecked, so a misspelt field does not fail
        // at this point.
        return std::make_unique<FieldValue>(at, link, member.text);
    }

    NodePtr call(const Token &t)
    {
        advance(true);
        const QString upper = t.text.toUpper();
        // With a report these five names always mean aggregates, even if the function table has
        // entries for them. Without one there are no bands, and they are looked up like other
        // functions.
        if (m_report && (upper == QLatin1String("SUM") || upper == QLatin1String("MIN") || upper == QLatin1String("MAX") ||
                         upper == QLatin1String("AVG") || upper == QLatin1String("COUNT")))
            return aggregate(t, upper);
        std::vector<NodePtr> args;
        // "Name()" has no arguments; reading one regardless would fail at the ")".
        if (!m_tok.isSymbol(")")) {
            args.push_back(nested(t.position, [this] { return orExpression(); }));
            while (m_tok.isSymbol(",")) {
                advance(true);
                args.push_back(nested(t.position, [this] { return orExpression(); }));
            }
        }
        expectSymbol(")");
        advance(false);
        // IIF gets a node of its own and is handled before the lookup, so it needs no entry in the
        // function table.
        if (upper == QLatin1String("IIF")) {
            if (args.size() != 3)
                fail(t.position, QStringLiteral("\"IIF\" takes 3 arguments"));
            return std::make_unique<Conditional>(t.position, std::move(args[0]), std::move(args[1]), std::move(args[2]));
        }
        const FunctionEntry *f = m_functions.find(t.text);
        if (!f)
            fail(t.position, QStringLiteral("unknown function \"%1\"").arg(t.text));
        if (int(args.size()) < f->minArgs || int(args.size()) > f->maxArgs) {
            const QString count = f->minArgs == f->maxArgs ? QString::number(f->minArgs)
                                                           : QStringLiteral("%1 to %2").arg(f->minArgs).arg(f->maxArgs);
            fail(t.position, QStringLiteral("\"%1\" takes %2 argument(s), not %3").arg(f->name, count).arg(args.size()));
        }
        return std::make_unique<FunctionCall>(t.position, *f, std::move(args));
    }

    // SUM(expression, Band[, flags]) and the like; COUNT(Band[, flags]).
    NodePtr aggregate(const Token &t, const QString &upper)
    {
        AggregateCall c;
        c.position = t.position;
        c.function = upper == QLatin1String("SUM") ? AggregateFunction::Sum
                   : upper == QLatin1String("MIN") ? AggregateFunction::Min
                   : upper == QLatin1String("MAX") ? AggregateFunction::Max
                   : upper == QLatin1String("AVG") ? AggregateFunction::Avg
                                                   : AggregateFunction::Count;
        // COUNT starts directly with the band and leaves argumentNode null; the others need an
        // expression and a comma first.
        if (c.function != AggregateFunction::Count) {
            c.argumentNode = nested(t.position, [this] { return orExpression(); });
            expectSymbol(",");
            advance(true);
        }
        if (m_tok.type != TokenType::Name)
            fail(m_tok.position, QStringLiteral("%1 needs the name of a data band").arg(upper));
        const Band *band = m_report->find<Band>(m_tok.text);
        if (!band || !band->isDataBand())
            fail(m_tok.position, QStringLiteral("unknown band \"%1\"").arg(m_tok.text));
        // A plain pointer into the report: the report must outlive the compiled expression.
        c.band = band;
        advance(false);
        if (m_tok.isSymbol(",")) {
            advance(true);
            // The flags are a literal number, not an expression, because they are fixed during
            // compilation.
            if (m_tok.type != TokenType::Number || !values::isInteger(m_tok.value))
                fail(m_tok.position, QStringLiteral("the flags of %1 must be a whole number").arg(upper));
            c.flags = int(m_tok.value.toLongLong());
            advance(false);
        }
        expectSymbol(")");
        advance(false);
        auto node = std::make_unique<Aggregate>(t.position, std::move(c));
        // The pointer leads into the node on the heap, so it stays valid when the node's owner
        // moves and for as long as the tree lives. An aggregate within the argument has been added
        // already, so inner ones come before outer ones.
        m_aggregates.push_back(&node->call());
        return node;
    }

    const Report *m_report;
    const FunctionTable &m_functions;
    const QString &m_text;
    const QString &m_objectName;
    ExpressionLexer m_lexer;
    Token m_tok;
    std::vector<const AggregateCall *> &m_aggregates;
    QStringList &m_variables;
    bool &m_usesTotalPages;
    int m_depth;
};

// The text's literal pieces and [expression] parts.
struct TextPiece {
    bool expression;
    QString text;
};

// Cuts "Sayfa [Page#]" into the literal "Sayfa " and the expression "Page#": the bracket opens at
// 6 and closes at 12, so 5 characters are taken from 7. Empty literals are left out, and quotes
// matter only inside brackets.
std::vector<TextPiece> splitText(const QString &text)
{
    std::vector<TextPiece> out;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            literal += text[i++];
            continue;
        }
        // Find the matching ']' outside quotes and nested brackets.
        int depth = 0;
        // A null character means that no quote is open. Inside quotes brackets do not count, so
        // the "]" in ['a]b'] does not end the part.
        QChar quote;
        qsizetype j = i;
        for (; j < text.size(); ++j) {
            const QChar c = text[j];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('[')) {
                ++depth;
            } else if (c == QLatin1Char(']') && --depth == 0) {
                break;
            }
        }
        // With no matching bracket the whole rest is literal, later bracketed parts included. A
        // quote left open inside the brackets has the same effect, as it hides the "]".
        if (j >= text.size()) {
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty())
            out.push_back({false, literal});
        literal.clear();
        out.push_back({true, text.mid(i + 1, j - i - 1)});
        i = j + 1;
    }
    if (!literal.isEmpty())
        out.push_back({false, literal});
    return out;
}

} // namespace

EvaluationContext::~EvaluationContext() = default;

QDateTime EvaluationContext::now() const
{
    return clock ? clock() : QDateTime::currentDateTime();
}

// The fallback for a context that computes no aggregates. CompiledExpression::evaluate adds object
// and text to this error.
QVariant EvaluationContext::aggregateValue(const AggregateCall &)
{
    throw EvaluationError(QStringLiteral("an aggregate has a value only while the report is prepared"));
}

// Null for COUNT, which has no argument.
QVariant EvaluationContext::argumentValue(const AggregateCall &call)
{
    return call.argumentNode ? call.argumentNode->evaluate(*this) : QVariant();
}

QVariant CompiledExpression::evaluate(EvaluationContext &context) const
{
    if (!m_root)
        return {};
    try {
        return m_root->evaluate(context);
    } catch (const EvaluationError &e) {
        throw ExpressionError(m_objectName, m_text, e.position(), e.detail());
    }
}

// Looks at the root only. "(TotalPages#)" qualifies because parentheses leave no node;
// "TotalPages# + 1" and an empty expression do not.
bool CompiledExpression::isTotalPagesAlone() const
{
    const auto *value = dynamic_cast<const SystemValue *>(m_root.get());
    return value && value->which() == SystemValue::Which::TotalPages;
}

bool CompiledExpression::holds(EvaluationContext &context) const
{
    if (!m_root)
        return true;
    // Evaluated outside the try block, so its errors keep their own position. A failed conversion
    // concerns the whole value and is reported at position 0.
    const QVariant v = evaluate(context);
    try {
        return values::toBoolean(v);
    } catch (const EvaluationError &e) {
        throw ExpressionError(m_objectName, m_text, 0, e.detail());
    }
}

QString CompiledText::render(EvaluationContext &context, const DisplayFormat &format, bool hideZeros) const
{
    QString out;
    for (const Part &p : m_parts) {
        // An empty expression marks a literal piece; that is how compileText stores both plain
        // text and blank brackets.
        if (p.expression.isEmpty()) {
            out += p.literal;
            continue;
        }
        const QVariant v = p.expression.evaluate(context);
        // Only the value disappears: the literal pieces around it stay, so "[x] TL" with x = 0
        // gives " TL".
        if (hideZeros && values::isNumber(v) && v.toDouble() == 0)
            continue;
        out += formatDisplayValue(v, format);
    }
    return out;
}

// Gathers the calls in the order of the parts. The pointers belong to the parts' trees and are
// valid only while those exist.
std::vector<const AggregateCall *> CompiledText::aggregates() const
{
    std::vector<const AggregateCall *> out;
    for (const Part &p : m_parts)
        out.insert(out.end(), p.expression.aggregates().begin(), p.expression.aggregates().end());
    return out;
}

ExpressionCompiler::ExpressionCompiler(const Report &report) : m_report(&report), m_functions(&report.functions()) {}

// Leaves m_report null, which turns off the lookup of variables, links, objects and aggregates in
// the parser.
ExpressionCompiler::ExpressionCompiler(const FunctionTable &functions) : m_functions(&functions) {}

CompiledExpression ExpressionCompiler::compile(const QString &expression, const QString &objectName) const
{
    CompiledExpression c;
    // Text and name are stored first because the parser reads them through references into `c`.
    c.m_text = expression;
    c.m_objectName = objectName;
    // A blank text gives an expression without a root, which evaluates to null and holds as a
    // condition, instead of the parser's error.
    if (expression.trimmed().isEmpty())
        return c;
    QStringList variables;
    c.m_root = Parser(m_report, *m_functions, c.m_text, c.m_objectName, c.m_aggregates, variables, c.m_usesTotalPages)
                   .parse();
    return c;
}

CompiledText ExpressionCompiler::compileText(const QString &text, const QString &objectName) const
{
    CompiledText out;
    for (const TextPiece &piece : splitText(text)) {
        CompiledText::Part part;
        if (piece.expression) {
            part.expression = compile(piece.text, objectName);
            // Brackets with nothing but blanks between them are put back as text, so "[ ]" prints
            // as it was written.
            if (part.expression.isEmpty())
                part.literal = QLatin1Char('[') + piece.text + QLatin1Char(']');
        } else {
            part.literal = piece.text;
        }
        out.m_parts.push_back(std::move(part));
    }
    return out;
}

QVariant evaluateExpression(const QString &expression, const FunctionTable &functions)
{
    // A plain context: default system values, the computer's clock and no aggregates.
    EvaluationContext context;
    return ExpressionCompiler(functions).compile(expression).evaluate(context);
}

} // namespace report
