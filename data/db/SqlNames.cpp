// Which names a statement may hold unquoted.

#include "db/SqlDialect.h"

#include <QSet>

namespace {

// The reserved words of T-SQL and the SQLite keywords that cannot name a column.
const QSet<QString> &reservedWords()
{
    // The set is built once, on the first call, and later calls return a reference to the same
    // object. Entries must be in upper case, because isPlainName looks names up in that form; one
    // added as "Limit" would not match.
    static const QSet<QString> words = [] {
        QSet<QString> out;
        for (const char *w :
             {"ADD", "ALL", "ALTER", "AND", "ANY", "AS", "ASC", "AUTHORIZATION", "BACKUP", "BEGIN", "BETWEEN", "BREAK",
              "BROWSE", "BULK", "BY", "CASCADE", "CASE", "CHECK", "CHECKPOINT", "CLOSE", "CLUSTERED", "COALESCE", "COLLATE",
              "COLUMN", "COMMIT", "COMPUTE", "CONSTRAINT", "CONTAINS", "CONTAINSTABLE", "CONTINUE", "CONVERT", "CREATE",
              "CROSS", "CURRENT", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "CURSOR",
              "DATABASE", "DBCC", "DEALLOCATE", "DECLARE", "DEFAULT", "DELETE", "DENY", "DESC", "DISK", "DISTINCT",
              "DISTRIBUTED", "DOUBLE", "DROP", "DUMP", "ELSE", "END", "ERRLVL", "ESCAPE", "EXCEPT", "EXEC", "EXECUTE",
              "EXISTS", "EXIT", "EXTERNAL", "FETCH", "FILE", "FILLFACTOR", "FOR", "FOREIGN", "FREETEXT",
              "FREETEXTTABLE", "FROM", "FULL", "FUNCTION", "GOTO", "GRANT", "GROUP", "HAVING", "HOLDLOCK", "IDENTITY",
              "IDENTITY_INSERT", "IDENTITYCOL", "IF", "IN", "INDEX", "INNER", "INSERT", "INTERSECT", "INTO", "IS",
              "JOIN", "KEY", "KILL", "LEFT", "LIKE", "LINENO", "LOAD", "MERGE", "NATIONAL", "NOCHECK", "NONCLUSTERED",
              "NOT", "NULL", "NULLIF", "OF", "OFF", "OFFSETS", "ON", "OPEN", "OPENDATASOURCE", "OPENQUERY",
              "OPENROWSET", "OPENXML", "OPTION", "OR", "ORDER", "OUTER", "OVER", "PERCENT", "PIVOT", "PLAN",
              "PRECISION", "PRIMARY", "PRINT", "PROC", "PROCEDURE", "PUBLIC", "RAISERROR", "READ", "READTEXT",
              "RECONFIGURE", "REFERENCES", "REPLICATION", "RESTORE", "RESTRICT", "RETURN", "REVERT", "REVOKE", "RIGHT",
              "ROLLBACK", "ROWCOUNT", "ROWGUIDCOL", "RULE", "SAVE", "SCHEMA", "SECURITYAUDIT", "SELECT",
              "SEMANTICKEYPHRASETABLE", "SEMANTICSIMILARITYDETAILSTABLE", "SEMANTICSIMILARITYTABLE", "SESSION_USER",
              "SET", "SETUSER", "SHUTDOWN", "SOME", "STATISTICS", "SYSTEM_USER", "TABLE", "TABLESAMPLE", "TEXTSIZE",
              "THEN", "TO", "TOP", "TRAN", "TRANSACTION", "TRIGGER", "TRUNCATE", "TRY_CONVERT", "TSEQUAL", "UNION",
              "UNIQUE", "UNPIVOT", "UPDATE", "UPDATETEXT", "USE", "USER", "VALUES", "VARYING", "VIEW", "WAITFOR",
              "WHEN", "WHERE", "WHILE", "WITH", "WITHIN", "WRITETEXT",
              // SQLite's own
              "ABORT", "ACTION", "AFTER", "ANALYZE", "ATTACH", "AUTOINCREMENT", "BEFORE", "CAST", "CONFLICT",
              "DEFERRABLE", "DEFERRED", "DETACH", "EACH", "EXCLUSIVE", "EXPLAIN", "GLOB", "IGNORE", "IMMEDIATE",
              "INDEXED", "INITIALLY", "INSTEAD", "ISNULL", "LIMIT", "MATCH", "NATURAL", "NO", "NOTHING", "NOTNULL",
              "OFFSET", "PRAGMA", "QUERY", "RAISE", "RECURSIVE", "REGEXP", "REINDEX", "RELEASE", "RENAME", "REPLACE",
              "RETURNING", "ROW", "ROWS", "SAVEPOINT", "TEMP", "TEMPORARY", "VACUUM", "VIRTUAL", "WINDOW"})
            out.insert(QString::fromLatin1(w));
        return out;
    }();
    return words;
}

// A name is plain when it starts with a letter or underscore, goes on with letters, digits or
// underscores, and is not reserved. "Order2" is plain, "2Order" fails on its first character, and
// "Order" gets through the loop but is found in the set.
bool isPlainName(const QString &name)
{
    // Without this test an empty name would skip the loop, miss the set and count as plain.
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // isLetter follows Unicode, not just ASCII, so "Ürün" stays unquoted.
        const bool letter = c.isLetter() || c == QLatin1Char('_');
        // A digit is accepted only after the first position.
        if (!letter && !(c.isDigit() && i > 0))
            return false;
    }
    // QString's toUpper ignores the system locale, so "index" becomes "INDEX" on a Turkish machine
    // too and is still found.
    return !reservedWords().contains(name.toUpper());
}

} // namespace

// The choice does not depend on the dialect: LIMIT is quoted for T-SQL as well. Pass a bare,
// single name: "[Order]" and "dbo.Users" fail on the bracket and the dot, and reach
// quoteIdentifier as they stand.
QString SqlDialect::quoteIdentifierWhenNeeded(const QString &name)
{
    return isPlainName(name) ? name : quoteIdentifier(name);
}
