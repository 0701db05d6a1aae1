/*
 * Finds, examines, attaches and detaches the SQLite database files that lie beside the main
 * connection's file. Paths come from the connection string, with the program folder as the base of
 * relative ones. Examining a file uses a short-lived connection of its own, while attaching and
 * detaching work on the caller's connection.
 */
#include "sdm/SiblingDatabases.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/ProgramKlasoru.h"

#include <QAtomicInt>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

bool isAttached(TCorvanaDB &db, const QString &schema)
{
    QSqlQuery q = db.Execute(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        if (q.value(1).toString().compare(schema, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString sqliteDatabaseFolder(const QString &connectionString)
{
    // The name "x" only completes a file path; path() cuts it off again, so no such file needs to
    // exist.
    return QFileInfo(ConnectionString(connectionString).sqliteSiblingFile(ProgramKlasoru(), QStringLiteral("x"))).path();
}

QFileInfoList sqliteDatabaseFiles(const QString &folder)
{
    QFileInfoList files;
    for (const QFileInfo &file : QDir(folder).entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files, QDir::Name))
        if (file.completeBaseName().compare(QLatin1String("VESNOSETUP"), Qt::CaseInsensitive) != 0)
            files << file;
    return files;
}

DatabaseFileKind databaseFileKind(const QString &path, const QString &table)
{
    if (!QFileInfo(path).isFile())
        return DatabaseFileKind::NotADatabase;
    static QAtomicInt serial;
    // Qt replaces a connection that is added again under the same name, so each call takes a new
    // number.
    const QString name = QStringLiteral("database-file-kind-%1").arg(serial.fetchAndAddRelaxed(1));
    DatabaseFileKind kind = DatabaseFileKind::NotADatabase;
    {
        // Both db and the query must be gone before removeDatabase, which is why they live in this
        // inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            // SQLite reads the header with the first statement: a file that is no
            // database fails here.
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
            q.addBindValue(table);
            if (q.exec())
                kind = q.next() ? DatabaseFileKind::Holds : DatabaseFileKind::OtherDatabase;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return kind;
}

bool attachSiblingDatabase(TCorvanaDB &db, const QString &name)
{
    if (isAttached(db, name))
        return false;
    const QString file = ConnectionString(db.ConnectionString()).sqliteSiblingFile(ProgramKlasoru(), name);
    // ATTACH would create a missing file as a new empty database, so a mistyped name has to be
    // stopped here.
    if (!QFileInfo::exists(file))
        throw EDatabaseError(
            QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name));
    // The path can be bound as a value, but a schema name cannot, so the name is quoted into the
    // statement.
    db.Execute(QStringLiteral("ATTACH DATABASE ? AS ") + SqlDialect::quoteIdentifier(name), {file});
    return true;
}

void detachDatabase(TCorvanaDB &db, const QString &name)
{
    db.Execute(QStringLiteral("DETACH DATABASE ") + SqlDialect::quoteIdentifier(name));
}
