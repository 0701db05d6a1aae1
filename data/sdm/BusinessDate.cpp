/*
 * Picks the date the program works under: it tries the stored PTARIH row through two query objects
 * in turn, and only then inserts today's date and reads it back.
 */
#include "sdm/BusinessDate.h"

#include "db/TCorvanaDB.h"
#include "sdm/FileLogs.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"

namespace {

const QString kSelect = QStringLiteral("SELECT TARIH FROM PTARIH WITH (NOLOCK)");

QDate storedDate(DataSet &ds)
{
    return ds.FieldByName(QStringLiteral("TARIH")).AsDateTime().date();
}

} // namespace

QDate ProgramTarihiGetir()
{
    const QDate today = QDate::currentDate();
    // Each of these three cases gives the system date without touching the database.
    if (ProgramTuru > ProgramTuruPos || !ProgramTarihiGeceDegissin || !FSDM)
        return today;
    if (QRaporTarihAc(kSelect))
        return storedDate(*FSDM->qRaporTarih);
    Q6Calistir(kSelect);
    if (FSDM->q6->Active() && !FSDM->q6->IsEmpty())
        return storedDate(*FSDM->q6);

    TCorvanaDB &db = *FSDM->DB;
    db.Execute(db.dialect().insertWhenEmptySql(QStringLiteral("PTARIH"), QStringLiteral("TARIH"), SQLTarih(today)));
    const QDate stored = SQLLookupTarih(QStringLiteral("SELECT TARIH FROM PTARIH")).date();
    // The log entry records the date that was offered for storing, while the result is the date
    // the table holds afterwards.
    LogTablosunaYaz(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
                    SQLTarih(today) + QStringLiteral(" ONBURO"));
    return stored;
}
