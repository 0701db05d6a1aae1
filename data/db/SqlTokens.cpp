#include "db/SqlTokens.h"

bool isSqlWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

namespace {

// The end of a quoted run that starts after its opening character at `i`: the index after
// the closing character (a doubled one stays inside when `doubling`), or n when it never
// closes.
qsizetype quotedEnd(const QString &s, qsizetype i, QChar close, bool doubling, bool *closed)
{
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i] == close) {
            if (doubling && i + 1 < n && s[i + 1] == close) {
                i += 2;
                continue;
            }
            *closed = true;
            return i + 1;
        }
        ++i;
    }
    *closed = false;
    return n;
}

} // namespace

QList<SqlToken> tokenizeSql(const QString &s)
{
    QList<SqlToken> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        SqlTokenKind kind;
        bool closed = true;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            kind = SqlTokenKind::Space;
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            kind = SqlTokenKind::Comment;
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            closed = end >= 0;
            i = closed ? end + 2 : n;
            kind = SqlTokenKind::Comment;
        } else if (c == QLatin1Char('\'') ||
                   ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n && s[i + 1] == QLatin1Char('\''))) {
            i = quotedEnd(s, c == QLatin1Char('\'') ? i + 1 : i + 2, QLatin1Char('\''), true, &closed);
            kind = SqlTokenKind::String;
        } else if (c == QLatin1Char('[')) {
            i = quotedEnd(s, i + 1, QLatin1Char(']'), true, &closed);
            kind = SqlTokenKind::Ident;
        } else if (c == QLatin1Char('"')) {
            i = quotedEnd(s, i + 1, QLatin1Char('"'), false, &closed);
            kind = SqlTokenKind::Ident;
        } else if (c == QLatin1Char('@')) {
            ++i;
            while (i < n && (isSqlWordChar(s[i]) || s[i] == QLatin1Char('@')))
                ++i;
            kind = SqlTokenKind::Var;
        } else if (c.isDigit()) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            kind = SqlTokenKind::Number;
        } else if (isSqlWordChar(c)) {
            while (i < n && isSqlWordChar(s[i]))
                ++i;
            kind = SqlTokenKind::Word;
        } else {
            ++i;
            kind = SqlTokenKind::Punct;
        }
        out.append(SqlToken{kind, s.mid(start, i - start), closed});
    }
    return out;
}
