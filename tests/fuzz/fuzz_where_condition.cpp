// The table list's where-condition. A condition that is accepted must be, for SQLite's own
// reader too, one statement inside its guarding parentheses: no separator of SQLite's ends
// a statement inside it, and it leaves SQLite's reader outside every literal and comment.
#include "FuzzCheck.h"

#include "db/SqlRewriter.h"
#include "db/SqlTokens.h"
#include "migration/ConditionCheck.h"

#include <sqlite3.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString condition = QString::fromUtf8(fuzzBytes(data, size));
    if (!conditionRefusal(condition).isEmpty())
        return 0;
    const QString wrapped = QStringLiteral("SELECT COUNT(*) FROM T WHERE WEBAKTARILDI IS NULL AND (1=1 ") + condition +
                            QStringLiteral("\r\n)");
    FUZZ_CHECK(splitSqlStatements(wrapped).size() == 1, QStringLiteral("accepted but splits: ") + condition);

    // SQLite's reader: sqlite3_complete() is true only for text that ends with a semicolon
    // that ends a statement.
    const QByteArray utf8 = wrapped.toUtf8();
    FUZZ_CHECK(sqlite3_complete((utf8 + ";").constData()) == 1,
               QStringLiteral("accepted but SQLite reads it as still inside a literal or comment: ") + condition);
    for (qsizetype at = utf8.indexOf(';'); at >= 0; at = utf8.indexOf(';', at + 1))
        FUZZ_CHECK(sqlite3_complete(utf8.left(at + 1).constData()) == 0,
                   QStringLiteral("accepted but SQLite ends a statement inside it: ") + condition);
    FUZZ_CHECK(!utf8.contains('\0'), QStringLiteral("accepted with a NUL: ") + condition);

    // The same for the SQLite form of the statement.
    const QByteArray rewritten = rewriteTsqlForSqlite(wrapped).toUtf8();
    FUZZ_CHECK(sqlite3_complete((rewritten + ";").constData()) == 1,
               QStringLiteral("rewritten, SQLite reads it as still inside a literal or comment: ") + condition);
    return 0;
}
