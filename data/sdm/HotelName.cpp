/*
 * Reads the hotel's name through the shared report dataset and creates the first row when the
 * table is empty.
 */
#include "sdm/HotelName.h"

#include "db/DataSet.h"
#include "sdm/Globals.h"
#include "sdm/QueryRunners.h"
#include "sdm/TFSDM.h"

QString OtelAdiGetir()
{
    if (ProgramTuru != ProgramTuruOtel && ProgramTuru != ProgramTuruKpz && ProgramTuru != ProgramTuruKpz2)
        return {};
    if (QRaporSessizAc(QStringLiteral("SELECT * FROM OTEL")))
        return FSDM->qRapor->FieldByName(QStringLiteral("OTEL")).AsString();
    // A dataset that is open here ran its query and found no row; a closed one means the query
    // failed, so no insert is tried.
    if (!FSDM->qRapor->Active())
        return {};
    const QString placeholder = QStringLiteral("OTEL ADI");
    QSessizCalistir(QStringLiteral("INSERT INTO OTEL (OTEL,UNVAN,ODASAYI,KISISAYI) VALUES ('OTEL ADI','OTEL UNVANI',100,200)"));
    return placeholder;
}
