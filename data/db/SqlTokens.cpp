/*
 * Collects the scanner's tokens into a list, and uses the same scan to decide whether a statement
 * may alter the schema. Working on tokens keeps keywords inside strings, comments and quoted names
 * from counting.
 */
#include "db/SqlTokens.h"

bool isSqlWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

QList<SqlToken> tokenizeSql(const QString &sql)
{
    QList<SqlToken> out;
    scanSql(sql, [&](SqlTokenKind kind, QStringView text, bool closed) {
        out.append(SqlToken{kind, text.toString(), closed});
    });
    return out;
}

namespace {

bool isOneOf(QStringView word, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool mayChangeSchema(QStringView sql)
{
    QStringView first;
    QStringView previous;
    bool changes = false;
    scanSql(sql, [&](SqlTokenKind kind, QStringView text, bool) {
        if (changes || kind == SqlTokenKind::Space || kind == SqlTokenKind::Comment)
            return;
        if (first.isEmpty()) {
            first = text;
            // The test leans towards true: a first token that is not a word, such as a
            // parenthesis, or a word outside this list counts as a change.
            changes = kind != SqlTokenKind::Word ||
                      !isOneOf(text, {"SELECT", "INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "SET", "BEGIN", "COMMIT",
                                      "ROLLBACK", "SAVE", "PRAGMA"});
        } else if (kind == SqlTokenKind::Word) {
            // SELECT * INTO T has * before INTO and counts as a change, while INSERT INTO T does
            // not.
            changes = isOneOf(text, {"CREATE", "ALTER", "DROP", "EXEC", "EXECUTE", "RENAME"}) ||
                      (text.compare(QLatin1String("INTO"), Qt::CaseInsensitive) == 0 &&
                       !isOneOf(previous, {"INSERT", "MERGE"}));
        }
        previous = text;
    });
    return changes;
}
