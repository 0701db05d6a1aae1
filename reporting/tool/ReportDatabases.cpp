/*
 * Names report tables with their database and makes that database reachable on a connection, which
 * on SQLite means attaching it.
 */
#include "tool/ReportDatabases.h"

#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/SiblingDatabases.h"

// Only the database name is quoted, and only when it needs it; the table goes in as given.
QString ReportTableName(const QString &database, const QString &table)
{
    return SqlDialect::quoteIdentifierWhenNeeded(database) + QStringLiteral("..") + table;
}

void ReachReportDatabase(TCorvanaDB &db, const QString &database)
{
    if (db.engine() != DbEngine::Sqlite)
        return;
    // An attachment belongs to an open SQLite connection, so a closed one is opened first.
    if (!db.Connected())
        db.Open();
    attachSiblingDatabase(db, database);
}

std::unique_ptr<TCorvanaDB> OpenMakerServerConnection()
{
    auto db = std::make_unique<TCorvanaDB>(QStringLiteral("ReportServer"));
    db->LoginPrompt = false;
    db->setConnectionString(KurulumAyari(QStringLiteral("Merkez Sunucu"), QStringLiteral("Baglanti Cumlesi")));
    db->Open();
    ReachReportDatabase(*db, kStandardReportsDatabase);
    return db;
}
