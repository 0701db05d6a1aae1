#pragma once

#include <QString>
#include <QVariant>

namespace report::expr {

enum class TokenType {
    End,
    Number,          // value: qint64 or double
    String,          // value: the text ('it''s', #13#10)
    Name,            // Page#, IntToStr, frDB, and the words and/or/not/div/mod/xor/True/False/Null
    QuotedName,      // "Field name" (after a dataset's name and a dot)
    AngleReference,  // <Name>, <ds."Field">: text holds what stands between the brackets
    Symbol           // + - * / ( ) , . = <> < > <= >=
};

struct Token {
    TokenType type = TokenType::End;
    QString text;
    QVariant value;
    int position = 0;  // 1-based

    bool is(TokenType t, const char *symbol) const { return type == t && text == QLatin1String(symbol); }
    bool isSymbol(const char *symbol) const { return is(TokenType::Symbol, symbol); }
    // A name spelled as the word, letters compared without regard to case.
    bool isWord(const char *word) const
    {
        return type == TokenType::Name && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
};

// Splits an expression into tokens. Where an operand is expected a '<' opens a bracketed
// reference; elsewhere it is the comparison. Throws EvaluationError (message and position)
// for text that is no token.
class ExpressionLexer {
public:
    explicit ExpressionLexer(const QString &text) : m_text(text) {}
    Token next(bool operand);

private:
    Token number(qsizetype start);
    Token string(qsizetype start);
    Token angleReference(qsizetype start);

    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace report::expr
