/*
 * Copies a table, definition and rows, under a new name, with one path per engine. SQL Server does
 * it in a single SELECT ... INTO. SQLite has no such statement, so there the source's stored
 * CREATE TABLE text is read, its table name is replaced by the target's, and the rows follow with
 * INSERT ... SELECT inside one transaction. A source in another database is attached before the
 * first lookup and detached after the transaction has ended, on success and on failure alike.
 */
#include "migration/TableCopy.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SiblingDatabases.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

namespace {

// The position just past the table name of a "CREATE TABLE name (" statement.
qsizetype tableNameEnd(const QString &create)
{
    // Returns -1 when the text has no TABLE keyword. Otherwise it steps over the name part by
    // part, so that the rest can be kept unchanged: for CREATE TABLE [A]]B] (ID INT) the name
    // starts at 13 and the result is 19, the blank before the parenthesis.
    qsizetype i = create.indexOf(QLatin1String("TABLE"), 0, Qt::CaseInsensitive);
    if (i < 0)
        return -1;
    i += 5;
    auto skipSpace = [&] {
        while (i < create.size() && create[i].isSpace())
            ++i;
    };
    skipSpace();
    if (create.mid(i, 13).compare(QLatin1String("IF NOT EXISTS"), Qt::CaseInsensitive) == 0) {
        i += 13;
        skipSpace();
    }
    while (i < create.size()) {
        const QChar c = create[i];
        if (c == QLatin1Char('[') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < create.size()) {
                if (create[i] == close) {
                    // A doubled closing quote stands for one such character within the name, so it
                    // does not end it.
                    if (i + 1 < create.size() && create[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        } else {
            while (i < create.size() && (create[i].isLetterOrNumber() || create[i] == QLatin1Char('_') ||
                                         create[i] == QLatin1Char('$')))
                ++i;
        }
        // A dot means the part just read was only a qualifier; the loop goes on with the next
        // part.
        if (i < create.size() && create[i] == QLatin1Char('.')) {
            ++i;
            continue;
        }
        return i;
    }
    return i;
}

void copyOnSqlite(TCorvanaDB &db, const QString &sourceDatabase, const QString &sourceTable,
                  const QString &targetTable, const QString &condition)
{
    // An empty source database, or the connection's own name in any case, reads from main and
    // attaches nothing.
    QString schema = QStringLiteral("main");
    bool attachedHere = false;
    if (!sourceDatabase.isEmpty() && sourceDatabase.compare(db.DefaultDatabase(), Qt::CaseInsensitive) != 0) {
        schema = sourceDatabase;
        attachedHere = attachSiblingDatabase(db, schema);
    }
    // Detaches only what this call attached; a database that was attached before stays available
    // to its other users.
    const auto detach = [&] {
        if (attachedHere)
            detachDatabase(db, schema);
    };
    try {
        const QString s = SqlDialect::quoteIdentifier(schema);
        QSqlQuery q = db.Execute(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                                "COLLATE NOCASE")
                                     .arg(s),
                                 {sourceTable});
        // The lookup takes tables only, so a view of that name ends here as well.
        if (!q.next())
            throw EDatabaseError(QStringLiteral("Invalid object name '%1'.")
                                     .arg(sourceDatabase.isEmpty() ? sourceTable
                                                                   : sourceDatabase + QStringLiteral("..") + sourceTable));
        const QString create = q.value(0).toString();
        // The statement is closed early because SQLite will not detach a database that is still
        // being read.
        q.finish();
        const qsizetype end = tableNameEnd(create);
        if (end < 0)
            throw EDatabaseError(QStringLiteral("The definition of '%1' cannot be read.").arg(sourceTable));
        // Generated columns compute themselves in the copy; every other column is copied.
        QStringList columns;
        // Field 6 is zero for an ordinary column and non-zero for a hidden or generated one.
        // SQLite refuses an INSERT that names a generated column, hence the explicit list instead
        // of SELECT *.
        QSqlQuery info = db.Execute(QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(s, SqlDialect::quoteIdentifier(sourceTable)));
        while (info.next())
            if (info.value(6).toInt() == 0)
                columns << SqlDialect::quoteIdentifier(info.value(1).toString());
        info.finish();
        const QString columnList = columns.join(QStringLiteral(", "));
        const QString target = SqlDialect::quoteIdentifier(targetTable);
        TransactionScope transaction(db);
        // Everything after the old name is reused, so types, defaults and constraints written in
        // the definition carry over. Without IF NOT EXISTS, an existing target raises an error
        // before a row is inserted.
        SQLCalistir(QStringLiteral("CREATE TABLE ") + target + create.mid(end), &db);
        SQLCalistir(QStringLiteral("INSERT INTO ") + target + QStringLiteral(" (") + columnList +
                        QStringLiteral(") SELECT ") + columnList + QStringLiteral(" FROM ") + s + QLatin1Char('.') +
                        SqlDialect::quoteIdentifier(sourceTable) +
                        (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition),
                    &db);
        transaction.commit();
    } catch (...) {
        // The locals of the try block, the transaction scope among them, are already destroyed
        // here, so the detach does not run inside the transaction.
        detach();
        throw;
    }
    detach();
}

} // namespace

QString selectIntoSql(const QString &sourceDatabase, const QString &sourceTable, const QString &targetTable,
                      const QString &condition)
{
    // The two dots leave the schema name out, and SQL Server then takes the default one.
    const QString source = sourceDatabase.isEmpty()
                               ? SqlDialect::quoteIdentifier(sourceTable)
                               : SqlDialect::quoteIdentifier(sourceDatabase) + QStringLiteral("..") +
                                     SqlDialect::quoteIdentifier(sourceTable);
    return QStringLiteral("SELECT * INTO ") + SqlDialect::quoteIdentifier(targetTable) + QStringLiteral(" FROM ") +
           source + (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition);
}

void copyTableInto(TCorvanaDB &db, const QString &sourceDatabase, const QString &sourceTable,
                   const QString &targetTable, const QString &condition)
{
    if (db.engine() == DbEngine::Sqlite)
        copyOnSqlite(db, sourceDatabase, sourceTable, targetTable, condition);
    else
        SQLCalistir(selectIntoSql(sourceDatabase, sourceTable, targetTable, condition), &db);
}
