// The T-SQL rewriter and the statement splitter. The rewriter may drop and move what it
// knows but never turns the text of a literal into code (in text whose literals close), never leaves a parenthesis
// unbalanced that was balanced, and keeps every statement whole; splitting a statement
// again gives it back.
#include "FuzzCheck.h"

#include "db/SqlRewriter.h"
#include "db/SqlTokens.h"

#include <QHash>
#include <QSet>

namespace {

// Words outside literals, names and comments, by count.
QHash<QString, int> words(const QString &sql)
{
    QHash<QString, int> out;
    for (const SqlToken &t : tokenizeSql(sql))
        if (t.kind == SqlTokenKind::Word)
            ++out[t.text.toUpper()];
    return out;
}

// Whether the parentheses outside literals balance.
bool balanced(const QString &sql)
{
    int depth = 0;
    for (const SqlToken &t : tokenizeSql(sql)) {
        if (t.kind != SqlTokenKind::Punct)
            continue;
        if (t.text == QLatin1String("("))
            ++depth;
        else if (t.text == QLatin1String(")") && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool allClosed(const QString &sql)
{
    for (const SqlToken &t : tokenizeSql(sql))
        if (!t.closed)
            return false;
    return true;
}

// Words the rewriter writes of its own.
const QSet<QString> &ownWords()
{
    static const QSet<QString> w{QStringLiteral("LIMIT"), QStringLiteral("TSQL_CONVERT"), QStringLiteral("TSQL_LEFT"),
                                 QStringLiteral("TSQL_RIGHT"), QStringLiteral("IFNULL"), QStringLiteral("DELETE"),
                                 QStringLiteral("FROM"), QStringLiteral("LAST_INSERT_ROWID"), QStringLiteral("PRAGMA"),
                                 QStringLiteral("READ_UNCOMMITTED")};
    return w;
}

void noLiteralBecomesCode(const QString &in, const QString &out, const char *what)
{
    const QHash<QString, int> before = words(in);
    const QHash<QString, int> after = words(out);
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        FUZZ_CHECK(ownWords().contains(it.key()) || it.value() <= before.value(it.key()),
                   QStringLiteral("%1: the word %2 appears %3 times, %4 before:\n%5\n->\n%6")
                       .arg(QLatin1String(what), it.key())
                       .arg(it.value())
                       .arg(before.value(it.key()))
                       .arg(in, out));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = QString::fromUtf8(fuzzBytes(data, size));
    const bool wellFormed = allClosed(sql);

    // Text that ends inside a literal or comment has no code to keep apart from it.
    const QString rewritten = rewriteTsqlForSqlite(sql);
    if (wellFormed) {
        noLiteralBecomesCode(sql, rewritten, "rewrite");
        FUZZ_CHECK(allClosed(rewritten), QStringLiteral("a literal was left open:\n") + sql + QStringLiteral("\n->\n") + rewritten);
        if (balanced(sql))
            FUZZ_CHECK(balanced(rewritten), QStringLiteral("parentheses unbalanced:\n") + sql + QStringLiteral("\n->\n") + rewritten);
    }

    // Column lists are the program's own table definitions: read for harm and cost only.
    rewriteCreateTableBodyForSqlite(sql);

    for (const QString &statement : splitSqlStatements(sql)) {
        FUZZ_CHECK(!statement.isEmpty() && statement == statement.trimmed(), "a statement is blank or untrimmed");
        const QStringList again = splitSqlStatements(statement);
        FUZZ_CHECK(again == QStringList{statement}, QStringLiteral("[") + statement + QStringLiteral("] splits again into ") +
                                                        QString::number(again.size()));
    }
    return 0;
}
