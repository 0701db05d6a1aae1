/*
 * Cuts expression text into tokens one call at a time, in a single pass that starts each call
 * where the last one stopped. next() skips white space and chooses the kind of token from its
 * first character, handing numbers, quoted texts and bracketed references to helpers that move
 * m_pos past what they read. The caller has to say whether an operand is expected, since the
 * characters alone cannot tell a "<" that opens a reference from a comparison. The lexer holds a
 * reference to the text, so the caller's string must outlive it.
 */
#include "engine/ExpressionLexer.h"

#include "engine/ReportError.h"
#include "text/Karakter.h"

namespace report::expr {
namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

Token ExpressionLexer::next(bool operand)
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
    Token t;
    // Positions count from 1 because Node::at takes 0 to mean that an error has no position yet.
    // The End token gets one too: for "a " it is 3, just past the text.
    t.position = int(m_pos) + 1;
    if (m_pos >= m_text.size())
        return t;
    const qsizetype start = m_pos;
    const QChar c = m_text[m_pos];
    if (c.isDigit() || c == QLatin1Char('$'))
        return number(start);
    // A '#' starts a text when a digit follows; any other leading '#' falls through to the error
    // at the end. at() gives a null character past the end, which is no digit, so looking ahead
    // needs no bounds check.
    if (c == QLatin1Char('\'') || (c == QLatin1Char('#') && at(m_pos + 1).isDigit()))
        return string(start);
    if (isNameStart(c)) {
        while (isNamePart(at(m_pos)))
            ++m_pos;
        // One '#' directly after a name belongs to it, so "Page#" is a single token, while
        // "Page#13" gives the name "Page#" and then the number 13.
        if (at(m_pos) == QLatin1Char('#'))
            ++m_pos;
        t.type = TokenType::Name;
        t.text = m_text.mid(start, m_pos - start);
        return t;
    }
    if (c == QLatin1Char('"')) {
        QString name;
        ++m_pos;
        while (true) {
            if (m_pos >= m_text.size())
                throw EvaluationError(QStringLiteral("a field name in double quotes is not closed"), t.position);
            // A doubled quote stands for one quote inside the name: the first is skipped here and
            // the second is appended below, so "a""b" gives a"b.
            if (m_text[m_pos] == QLatin1Char('"')) {
                if (at(m_pos + 1) != QLatin1Char('"'))
                    break;
                ++m_pos;
            }
            name += m_text[m_pos++];
        }
        ++m_pos;
        t.type = TokenType::QuotedName;
        t.text = name;
        return t;
    }
    if (c == QLatin1Char('<') && operand)
        return angleReference(start);
    t.type = TokenType::Symbol;
    // Two-character operators are tried first; otherwise "<=" would come out as "<" and then "=".
    // At the last character mid() returns just one, which matches none of them.
    const QString two = m_text.mid(m_pos, 2);
    if (two == QLatin1String("<>") || two == QLatin1String("<=") || two == QLatin1String(">=")) {
        t.text = two;
        m_pos += 2;
        return t;
    }
    if (QStringLiteral("+-*/(),.=<>").contains(c)) {
        t.text = c;
        ++m_pos;
        return t;
    }
    throw EvaluationError(QStringLiteral("unexpected \"%1\"").arg(c), t.position);
}

Token ExpressionLexer::number(qsizetype start)
{
    Token t;
    t.type = TokenType::Number;
    t.position = int(start) + 1;
    if (m_text[m_pos] == QLatin1Char('$')) {
        ++m_pos;
        // Letters beyond F are taken as well, so "$1G" is refused as a whole instead of being read
        // as 1 followed by a name. "$1F" gives 31; a lone "$" or a value too large for 64 bits
        // fails the conversion.
        while (at(m_pos).isLetterOrNumber())
            ++m_pos;
        bool ok = false;
        t.value = m_text.mid(start + 1, m_pos - start - 1).toLongLong(&ok, 16);
        if (!ok)
            throw EvaluationError(QStringLiteral("\"%1\" is not a valid number").arg(m_text.mid(start, m_pos - start)), t.position);
        t.text = m_text.mid(start, m_pos - start);
        return t;
    }
    bool real = false;
    while (at(m_pos).isDigit())
        ++m_pos;
    // The point counts as part of the number when a digit follows it. "1.5" is one token, but "1."
    // gives the number 1 and then the symbol ".".
    if (at(m_pos) == QLatin1Char('.') && at(m_pos + 1).isDigit()) {
        real = true;
        ++m_pos;
        while (at(m_pos).isDigit())
            ++m_pos;
    }
    // An exponent needs a digit after the letter or its sign, so "2e" is the number 2 followed by
    // the name "e".
    if ((at(m_pos) == QLatin1Char('e') || at(m_pos) == QLatin1Char('E')) &&
        (at(m_pos + 1).isDigit() || ((at(m_pos + 1) == QLatin1Char('+') || at(m_pos + 1) == QLatin1Char('-')) && at(m_pos + 2).isDigit()))) {
        real = true;
        // Skips the letter plus the sign or first digit, both checked above: for "1e+5" that
        // leaves "5" to the loop, for "1e5" nothing.
        m_pos += 2;
        while (at(m_pos).isDigit())
            ++m_pos;
    }
    t.text = m_text.mid(start, m_pos - start);
    bool ok = false;
    // A whole number too large for qint64 is not an error: 9223372036854775808 falls through and
    // becomes a double.
    if (!real) {
        const qint64 n = t.text.toLongLong(&ok);
        if (ok) {
            t.value = n;
            return t;
        }
    }
    t.value = t.text.toDouble(&ok);
    if (!ok)
        throw EvaluationError(QStringLiteral("\"%1\" is not a valid number").arg(t.text), t.position);
    return t;
}

Token ExpressionLexer::string(qsizetype start)
{
    Token t;
    t.type = TokenType::String;
    t.position = int(start) + 1;
    QString value;
    // Quoted parts and character codes that touch form one text: 'a'#13'b' is a single token. A
    // space between them ends it.
    while (true) {
        if (at(m_pos) == QLatin1Char('\'')) {
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    throw EvaluationError(QStringLiteral("a text in quotes is not closed"), t.position);
                // As with field names, a doubled apostrophe yields one, so '''' is a text holding
                // a single apostrophe.
                if (m_text[m_pos] == QLatin1Char('\'')) {
                    if (at(m_pos + 1) != QLatin1Char('\''))
                        break;
                    ++m_pos;
                }
                value += m_text[m_pos++];
            }
            ++m_pos;
        } else if (at(m_pos) == QLatin1Char('#') && at(m_pos + 1).isDigit()) {
            const qsizetype codeStart = ++m_pos;
            while (at(m_pos).isDigit())
                ++m_pos;
            const char32_t code = m_text.mid(codeStart, m_pos - codeStart).toUInt();
            value += karakterMetni(code);
        } else {
            break;
        }
    }
    // The token keeps the source spelling, quotes and codes included, in text, and the decoded
    // characters in value.
    t.text = m_text.mid(start, m_pos - start);
    t.value = value;
    return t;
}

Token ExpressionLexer::angleReference(qsizetype start)
{
    Token t;
    t.type = TokenType::AngleReference;
    t.position = int(start) + 1;
    bool quoted = false;
    qsizetype i = start + 1;
    // A ">" inside double quotes does not close the reference, so <ds."A>B"> is read whole; a
    // doubled quote flips the flag twice and leaves it as it was. A line break outside quotes
    // pushes i to the end of the text, which ends the search and raises the error below.
    for (; i < m_text.size(); ++i) {
        const QChar c = m_text[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if ((c == QLatin1Char('\r') || c == QLatin1Char('\n')) && !quoted)
            i = m_text.size();
        if (i >= m_text.size() || (c == QLatin1Char('>') && !quoted))
            break;
    }
    if (i >= m_text.size() || m_text[i] != QLatin1Char('>'))
        throw EvaluationError(QStringLiteral("a reference opened with \"<\" is not closed with \">\""), t.position);
    t.text = m_text.mid(start + 1, i - start - 1);
    m_pos = i + 1;
    return t;
}

} // namespace report::expr
