#pragma once

#include <QList>
#include <QString>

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

// A word of the kind that may start an identifier or keyword ("_", "$" and "#" included).
bool isSqlWordChar(QChar c);
