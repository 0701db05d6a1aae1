/*
 * Hands out the next number of a table from SAYACLAR. spreadId2 first tries takeNumber; when the
 * table has no counter, createCounter makes one. Both run inside one savepoint, so a failure
 * leaves the counters as they were. SIRANO holds the number to give next, so a row reading 7 gives
 * 7 and is left at 8.
 */
#include "dataset/CounterProcedure.h"

#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TableCatalog.h"

#include <QSqlQuery>

#include <optional>

namespace {

// The counters are the connection's own database's: an attached database's SAYACLAR
// (the setup database beside a company) must never answer for them.
std::optional<QVariant> takeNumber(TCorvanaDB &db, const QString &table)
{
    // One statement reads and advances the counter, so two callers never get one number.
    QSqlQuery q = db.Execute(QStringLiteral("UPDATE main.SAYACLAR SET SIRANO = SIRANO + 1 WHERE TABLENAME = ? "
                                            "RETURNING SIRANO - 1"),
                             {table});
    // No row comes back when the UPDATE matched none, which tells the caller to create the
    // counter.
    if (!q.next())
        return std::nullopt;
    return q.value(0);
}

QVariant createCounter(TCorvanaDB &db, const QString &table, const QString &field)
{
    const bool tableExists = [&] {
        QSqlQuery q = db.Execute(db.dialect().tableExistsSql(table));
        return q.next();
    }();
    qlonglong id = 1;
    if (field.isEmpty() || !tableExists) {
        // Without a key field or table there is no largest key to read: 1 is given now and 2 is
        // stored as the next.
        db.Execute(QStringLiteral("INSERT INTO main.SAYACLAR (TABLENAME, SIRANO) VALUES (?, 2)"), {table});
        return id;
    }
    {
        // A largest key of 41 gives 42 and stores 43; an empty table has a NULL maximum and gives
        // 1.
        QSqlQuery q = db.Execute(QStringLiteral("SELECT IFNULL(MAX(%1), 0) + 1 FROM %2")
                                     .arg(SqlDialect::quoteIdentifier(field), TableName::parse(table).quoted()));
        if (q.next())
            id = q.value(0).toLongLong();
    }
    db.Execute(QStringLiteral("DELETE FROM main.SAYACLAR WHERE TABLENAME = ?"), {table});
    db.Execute(QStringLiteral("INSERT INTO main.SAYACLAR (TABLENAME, SIRANO) VALUES (?, ?)"), {table, id + 1});
    return id;
}

QSqlQuery spreadId2(TCorvanaDB &db, const ProcedureArgs &args)
{
    const QString table = args.value(0, QStringLiteral("TNAME")).toString();
    const QString field = args.value(1, QStringLiteral("FIELDNAME")).toString();
    // A savepoint, unlike BEGIN, also works inside a transaction the caller has already opened.
    db.Execute(QStringLiteral("SAVEPOINT SPREADID2"));
    QVariant id;
    try {
        const std::optional<QVariant> taken = takeNumber(db, table);
        id = taken ? *taken : createCounter(db, table, field);
        db.Execute(QStringLiteral("RELEASE SPREADID2"));
    } catch (...) {
        try {
            db.Execute(QStringLiteral("ROLLBACK TO SPREADID2"));
            // ROLLBACK TO undoes the changes but keeps the savepoint open, so it must still be
            // released.
            db.Execute(QStringLiteral("RELEASE SPREADID2"));
        } catch (const EDatabaseError &) {
        }
        // A database error during the cleanup is swallowed above, so the caller gets the first
        // error.
        throw;
    }
    return db.selectValues({QStringLiteral("NEWID")}, {id});
}

} // namespace

void registerCounterProcedure()
{
    if (!ProcedureRegistry::contains(QStringLiteral("SPREADID2")))
        ProcedureRegistry::add(QStringLiteral("SPREADID2"), spreadId2);
}
