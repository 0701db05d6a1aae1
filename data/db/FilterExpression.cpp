/*
 * Turns a filter text into a tree once and then tests rows against it. The constructor runs the
 * text through tokenize and Parser, which throw EDatabaseError on a fault, and keeps the root
 * node. matches walks that tree with evaluate, fetching field values through the caller's lookup,
 * so the tree itself knows nothing of datasets. Literals are folded and read as dates while
 * parsing, which leaves only the field's side to convert for a row. Comparisons go through
 * compareValues, and LIKE through filterLikeMatch.
 */
#include "db/FilterExpression.h"

#include "db/DbError.h"
#include "db/SqliteExtensions.h"

#include <QDateTime>
#include <QList>

// And and Or use both children, Not only the left one. Compare reads field, op and the literal
// members; IsNull reads field and negate. A node owns its children, so dropping the root frees the
// tree.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull } kind = Compare;
    std::unique_ptr<Node> left, right;
    QString field;
    QString op;
    // Holds a double, a bool, a text or null, and this held type decides how compareValues
    // compares.
    QVariant literal;
    // Read once from the literal's text, not for every row: the text case-folded, and the
    // date-time it names (invalid when it names none).
    QString foldedLiteral;
    QDateTime dateLiteral;
    bool negate = false;  // IS NOT NULL
};

namespace {

using Node = FilterExpression::Node;

struct Tok {
    enum Kind { Name, Text, Number, Op, Open, Close, End } kind;
    QString text;
    // Zero-based offset of the token's first character; the error messages add 1.
    int pos;
};

// Cuts the text into tokens and ends the list with an End token, so the parser can look at the
// next token without a bounds check.
QList<Tok> tokenize(const QString &s)
{
    QList<Tok> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote inside a text stands for one quote: 'O''Neil' gives O'Neil.
                    // The look-ahead must come before the closing test, or the text would end at
                    // the first of the two.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += s[i++];
            }
            if (!closed)
                throw EDatabaseError(QStringLiteral("Filtre metninde kapanmamış tırnak (konum %1)").arg(start + 1));
            out.append({Tok::Text, text, start});
        } else if (c == QLatin1Char('[')) {
            // The name runs to the first closing bracket, so it can contain spaces but not a
            // closing bracket.
            const int close = int(s.indexOf(QLatin1Char(']'), i));
            if (close < 0)
                throw EDatabaseError(QStringLiteral("Filtre metninde kapanmamış köşeli parantez (konum %1)").arg(start + 1));
            out.append({Tok::Name, s.mid(i + 1, close - i - 1), start});
            i = close + 1;
        } else if (c.isDigit() || (c == QLatin1Char('-') && i + 1 < n && s[i + 1].isDigit())) {
            ++i;
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            out.append({Tok::Number, s.mid(start, i - start), start});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                ++i;
            out.append({Tok::Name, s.mid(start, i - start), start});
        } else if (c == QLatin1Char('(')) {
            out.append({Tok::Open, QStringLiteral("("), start});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.append({Tok::Close, QStringLiteral(")"), start});
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            QString op(c);
            ++i;
            // The second character may be = after any of the four starters, but > only after <,
            // which is what makes "<>".
            if (i < n && (s[i] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i] == QLatin1Char('>')))) {
                op += s[i];
                ++i;
            }
            if (op == QLatin1String("!"))
                throw EDatabaseError(QStringLiteral("Filtre metninde geçersiz işleç (konum %1)").arg(start + 1));
            // Both spellings of "not equal" become "<>", the only one evaluate knows.
            out.append({Tok::Op, op == QLatin1String("!=") ? QStringLiteral("<>") : op, start});
        } else {
            throw EDatabaseError(QStringLiteral("Filtre metninde beklenmeyen karakter '%1' (konum %2)").arg(c).arg(start + 1));
        }
    }
    // Its position is the text's length, so a filter that breaks off early is reported just past
    // its last character.
    out.append({Tok::End, QString(), n});
    return out;
}

bool isKeyword(const Tok &t, const char *word)
{
    // Keywords arrive as ordinary names and are recognised only where the parser asks for them. A
    // quoted 'AND' is a Text token and cannot match.
    return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A date literal: the ISO forms SQLite holds, or the program's dd.MM.yyyy.
QDateTime literalDateTime(const QString &text)
{
    // When the first reading fails, "05.03.2024" becomes 5 March 2024 at midnight. Text that fits
    // neither form gives an invalid date-time, which compareValues tests for.
    const QDateTime iso = parseSqliteDateTime(text);
    return iso.isValid() ? iso : QDateTime(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
}

// A recursive-descent parser with one method for each level of binding: orExpr calls andExpr, that
// calls notExpr, and that calls comparison. "A = 1 OR B = 2 AND C = 3" thus becomes Or(A, And(B,
// C)).
class Parser {
public:
    explicit Parser(const QString &text) : m_toks(tokenize(text)) {}

    std::unique_ptr<Node> parse()
    {
        auto root = orExpr();
        // Catches leftovers such as a second closing parenthesis, which would otherwise be ignored
        // without a word.
        if (peek().kind != Tok::End)
            fail();
        return root;
    }

private:
    const Tok &peek() const { return m_toks[m_i]; }
    // Called only after peek has shown the token to be something other than End, which keeps m_i
    // inside the list.
    const Tok &take() { return m_toks[m_i++]; }
    [[noreturn]] void fail() const
    {
        throw EDatabaseError(QStringLiteral("Filtre metni hatalı (konum %1)").arg(peek().pos + 1));
    }

    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        while (isKeyword(peek(), "OR")) {
            take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Or;
            node->left = std::move(left);
            node->right = andExpr();
            // The finished node becomes the left side of the next one, so a chain groups from the
            // left: (A OR B) OR C.
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        while (isKeyword(peek(), "AND")) {
            take();
            auto node = std::make_unique<Node>();
            node->kind = Node::And;
            node->left = std::move(left);
            node->right = notExpr();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isKeyword(peek(), "NOT")) {
            take();
            auto node = std::make_unique<Node>();
            node->kind = Node::Not;
            // Calls itself rather than orExpr, so NOT covers just the next comparison or
            // parenthesis: "NOT A = 1 AND B = 2" is And(Not(A), B).
            node->left = notExpr();
            return node;
        }
        if (peek().kind == Tok::Open) {
            take();
            // Parentheses start again at the loosest level and leave no node of their own; the
            // shape of the tree records them.
            auto inner = orExpr();
            if (peek().kind != Tok::Close)
                fail();
            take();
            return inner;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison()
    {
        // A comparison has its field on the left and a literal on the right; two fields cannot be
        // compared.
        if (peek().kind != Tok::Name)
            fail();
        auto node = std::make_unique<Node>();
        node->field = take().text;
        if (isKeyword(peek(), "IS")) {
            take();
            node->kind = Node::IsNull;
            if (isKeyword(peek(), "NOT")) {
                take();
                node->negate = true;
            }
            if (!isKeyword(peek(), "NULL"))
                fail();
            take();
            return node;
        }
        if (isKeyword(peek(), "LIKE")) {
            take();
            node->op = QStringLiteral("LIKE");
        } else if (peek().kind == Tok::Op) {
            node->op = take().text;
        } else {
            fail();
        }
        // The token is looked at but not taken until it proves to be a literal, so fail reports
        // its own position.
        const Tok &v = peek();
        if (v.kind == Tok::Text) {
            node->literal = v.text;
        } else if (v.kind == Tok::Number) {
            node->literal = v.text.toDouble();
        } else if (isKeyword(v, "NULL")) {
            node->literal = QVariant();
        } else if (isKeyword(v, "TRUE") || isKeyword(v, "FALSE")) {
            node->literal = isKeyword(v, "TRUE");
        } else {
            fail();
        }
        take();
        node->foldedLiteral = turkishFold(node->literal.toString());
        node->dateLiteral = literalDateTime(node->literal.toString());
        return node;
    }

    QList<Tok> m_toks;
    int m_i = 0;
};

// Returns -1, 0 or 1 for the field's value against the literal. When the two cannot be compared it
// clears comparable, and the 0 it returns then means nothing.
int compareValues(const QVariant &value, const Node &node, bool *comparable)
{
    *comparable = true;
    const QVariant &literal = node.literal;
    // A number or Boolean literal forces a numeric comparison, with TRUE as 1 and FALSE as 0. A
    // text value "12" is read as 12, while "abc" is not comparable.
    if (literal.typeId() == QMetaType::Double || literal.typeId() == QMetaType::Bool) {
        bool ok = false;
        const double a = value.typeId() == QMetaType::Bool ? (value.toBool() ? 1.0 : 0.0) : value.toDouble(&ok);
        if (value.typeId() != QMetaType::Bool && !ok) {
            *comparable = false;
            return 0;
        }
        const double b = literal.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const QDateTime &b = node.dateLiteral;
        // A plain date counts as midnight. Against '05.03.2024' a date of that day is equal, but a
        // date-time of 10:00 that day is greater.
        const QDateTime a = value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
        if (!b.isValid()) {
            *comparable = false;
            return 0;
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // What remains is compared as folded text, including a number against a quoted literal: 10
    // comes before '9' because the character 1 does.
    const QString a = turkishFold(value.toString());
    const QString &b = node.foldedLiteral;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Works with plain true and false, without SQL's third state. A comparison on a null field is
// false, so NOT around it is true.
bool evaluate(const Node &node, const FilterExpression::FieldLookup &lookup)
{
    switch (node.kind) {
    case Node::And:
        return evaluate(*node.left, lookup) && evaluate(*node.right, lookup);
    case Node::Or:
        return evaluate(*node.left, lookup) || evaluate(*node.right, lookup);
    case Node::Not:
        return !evaluate(*node.left, lookup);
    case Node::IsNull:
        // With negate unset this is true for a null field; with it set, for a field that has a
        // value.
        return lookup(node.field).isNull() != node.negate;
    case Node::Compare:
        break;
    }
    const QVariant value = lookup(node.field);
    // "= NULL" and "<> NULL" act as IS NULL and IS NOT NULL; other operators with NULL match no
    // row.
    if (node.literal.isNull())
        return node.op == QLatin1String("=") ? value.isNull() : (node.op == QLatin1String("<>") && !value.isNull());
    // Applies to "<>" as well: a null field does not match "A <> 5".
    if (value.isNull())
        return false;
    if (node.op == QLatin1String("LIKE"))
        return filterLikeMatch(turkishFold(value.toString()), node.foldedLiteral);
    bool comparable = false;
    const int c = compareValues(value, node, &comparable);
    // Values of unlike kinds count as different, so only "<>" accepts them.
    if (!comparable)
        return node.op == QLatin1String("<>");
    if (node.op == QLatin1String("="))
        return c == 0;
    if (node.op == QLatin1String("<>"))
        return c != 0;
    if (node.op == QLatin1String("<"))
        return c < 0;
    if (node.op == QLatin1String(">"))
        return c > 0;
    if (node.op == QLatin1String("<="))
        return c <= 0;
    return c >= 0;
}

} // namespace

// A faulty text throws here, so an object that exists has a complete tree and matches can use the
// root unchecked.
FilterExpression::FilterExpression(const QString &text) : m_root(Parser(text).parse()) {}

// Defined here because Node is complete only in this source, and unique_ptr needs the full type to
// delete it.
FilterExpression::~FilterExpression() = default;

bool FilterExpression::matches(const FieldLookup &lookup) const
{
    return evaluate(*m_root, lookup);
}

bool filterLikeMatch(const QString &text, const QString &pattern)
{
    const int n = int(text.size()), m = int(pattern.size());
    // prev[i] tells whether the pattern read so far matches the first i characters of the text;
    // cur is the same row with one more pattern character.
    QList<bool> prev(n + 1, false), cur(n + 1, false);
    prev[0] = true;
    for (int j = 1; j <= m; ++j) {
        const QChar p = pattern[j - 1];
        const bool any = p == QLatin1Char('%') || p == QLatin1Char('*');
        const bool one = p == QLatin1Char('_') || p == QLatin1Char('?');
        // Empty text can match only while the pattern consists of run wildcards.
        cur[0] = any && prev[0];
        for (int i = 1; i <= n; ++i) {
            // A run either matches nothing (prev[i]) or takes one more character (cur[i - 1]). For
            // "ab" and "a%" the row after "a" is false, true, false, and after "%" it is false,
            // true, true, so the text matches.
            if (any)
                cur[i] = prev[i] || cur[i - 1];
            else
                cur[i] = prev[i - 1] && (one || text[i - 1] == p);
        }
        // The old row is reused without clearing, since the next pass writes each of its cells
        // before reading it.
        std::swap(prev, cur);
    }
    return prev[n];
}
