#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// T-SQL cut into tokens: blanks, comments (-- to the end of the line, /* */), words,
// numbers, strings ('..' and N'..', a doubled quote inside), names in brackets (a doubled
// ] inside) or double quotes, variables (@x, @@x) and single punctuation characters.
// Joining the tokens' texts gives the text back.
enum class SqlTokenKind { Space, Comment, Word, Number, String, Ident, Var, Punct };

struct SqlToken {
    SqlTokenKind kind;
    QString text;
    // False for a string, quoted name or block comment that the text ends inside.
    bool closed = true;
};

QList<SqlToken> tokenizeSql(const QString &sql);

// The same cut without copies: `visit` gets each token's kind, text and whether it closed.
template <typename Visit>
void scanSql(QStringView sql, Visit &&visit);

// Whether a statement (or batch) may change a table's columns: anything that is not a
// plain query, insert, update, delete or transaction statement, and a SELECT ... INTO.
bool mayChangeSchema(QStringView sql);

// A word of the kind that may start an identifier or keyword ("_", "$" and "#" included).
bool isSqlWordChar(QChar c);

template <typename Visit>
void scanSql(QStringView s, Visit &&visit)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    // The end of a quoted run that starts after its opening character: the index after the
    // closing one (a doubled one stays inside when `doubling`), or n when it never closes.
    const auto quotedEnd = [&](qsizetype at, QChar close, bool doubling, bool *closed) {
        while (at < n) {
            if (s[at] == close) {
                if (doubling && at + 1 < n && s[at + 1] == close) {
                    at += 2;
                    continue;
                }
                *closed = true;
                return at + 1;
            }
            ++at;
        }
        *closed = false;
        return n;
    };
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
            i = quotedEnd(c == QLatin1Char('\'') ? i + 1 : i + 2, QLatin1Char('\''), true, &closed);
            kind = SqlTokenKind::String;
        } else if (c == QLatin1Char('[')) {
            i = quotedEnd(i + 1, QLatin1Char(']'), true, &closed);
            kind = SqlTokenKind::Ident;
        } else if (c == QLatin1Char('"')) {
            i = quotedEnd(i + 1, QLatin1Char('"'), false, &closed);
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
            // After its first character a name may hold '@' too ("A@B" is one name).
            while (i < n && (isSqlWordChar(s[i]) || s[i] == QLatin1Char('@')))
                ++i;
            kind = SqlTokenKind::Word;
        } else {
            ++i;
            kind = SqlTokenKind::Punct;
        }
        visit(kind, s.mid(start, i - start), closed);
    }
}
