/*
 * Brings the schema of the connection in FSDM->DB to the state the migration needs, taking the SQL
 * that differs between SQLite and SQL Server by the connection's engine. The startup work goes
 * from the procedure to the tables, each table being made before a statement fills or alters it.
 * The accounting copy is a separate entry point.
 */
#include "migration/SchemaSteps.h"

#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/MigrationSchema.h"
#include "migration/SqliteMigrateProcedure.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"

void createStartupSchema()
{
    TCorvanaDB &db = *FSDM->DB;
    const DbEngine engine = db.engine();
    if (engine == DbEngine::Sqlite)
        installSqliteMigrateProcedure();
    SQLNesnesiYarat(QString::fromLatin1(kMigrationProcedureVersion), QString::fromLatin1(kMigrationProcedureName),
                    migrationProcedureBody(), false, true, &db);

    if (!TabloVarmi(QStringLiteral("HOTEL_DAILY"))) {
        if (engine == DbEngine::Sqlite)
            QCalistir(hotelDailyCreateSqlite(), &db);
        else
            TabloYoksaYarat(QStringLiteral("HOTEL_DAILY"), QStringLiteral("ID"), hotelDailyColumnsSqlServer(), &db);
    }
    // SQLite cannot add a default to a column afterwards: its table is made with both.
    if (engine == DbEngine::SqlServer) {
        // By now HOTEL_DAILY exists, found or just made, so the defaults have a table to go on.
        BirKezCalistir(QStringLiteral("1"), QStringLiteral("LASTUPDATE_DATE"), lastUpdateDateDefaultSql());
        BirKezCalistir(QStringLiteral("1"), QStringLiteral("ISMIGRATE"), isMigrateDefaultSql());
    }

    if (TabloVarmi(QStringLiteral("ACENTA"))) {
        AlanYoksaEkle(QStringLiteral("ACENTA"), QStringLiteral("KONTRATIVAR"), QStringLiteral("BIT DEFAULT 0"));
        QCalistir(kontratiVarUpdateSql(), &db);
    }

    if (!TabloVarmi(QStringLiteral("MISUNVAN")))
        QCalistir(misUnvanCreateSql(engine), &db);
    // Runs on each call, whether MISUNVAN was just made or already there, so titles that turn up
    // later are added too.
    QCalistir(misUnvanFillSql(), &db);
}

void copyAccountingLinesOnce()
{
    const DbEngine engine = FSDM->DB->engine();
    // The copy comes first because the index and the key are put on the table it makes.
    BirKezCalistir(QStringLiteral("0"), QStringLiteral("QMUH_HESAPISL_AKTAR"), qmuhCopySql(engine));
    BirKezCalistir(QStringLiteral("0"), QStringLiteral("IX_FISISLEMID"), qmuhIndexSql(engine));
    BirKezCalistir(QStringLiteral("0"), QStringLiteral("ID"), qmuhKeySql(engine));
}
