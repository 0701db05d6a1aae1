/*
 * Runs single statements and turns their results into plain values. SQLAc and SQLCalistir let
 * database errors reach the caller, while the lookups catch them and return an empty or zero value
 * once the error has been reported. SQLAc is also the base of the date and number lookups;
 * SQLLookup reads through a QSqlQuery instead.
 */
#include "sdm/QueryHelpers.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <QSqlQuery>

std::unique_ptr<DataSet> SQLAc(const QString &sql, TCorvanaDB *connection)
{
    auto q = std::make_unique<DataSet>();
    q->setConnection(&connectionOrMain(connection));
    q->CommandTimeout = 3000;
    q->setCommandText(sql);
    q->Open();
    return q;
}

int SQLCalistir(const QString &sql, TCorvanaDB *connection)
{
    return connectionOrMain(connection).ExecuteCommand(sql, {}, 3000);
}

QString SQLLookup(const QString &sql, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    try {
        QSqlQuery q = db.Execute(sql);
        // No row and a NULL value both give a null string, so the caller cannot tell them apart.
        return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QString();
    } catch (const EDatabaseError &e) {
        HataKaydet(QStringLiteral("DB : ") + BaglantiVeritabaniAdi(db) + QStringLiteral(" SQLLookup: ") + sql +
                   QLatin1Char(' ') + e.message());
        return {};
    }
}

QDateTime SQLLookupTarih(const QString &sql, TCorvanaDB *connection)
{
    TCorvanaDB &db = connectionOrMain(connection);
    try {
        auto q = SQLAc(sql, &db);
        if (q->IsEmpty() || q->FieldCount() == 0)
            return {};
        return q->Fields(0).AsDateTime();
    } catch (const EDatabaseError &e) {
        HataKaydet(QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ') + e.message());
        return {};
    }
}

int SQLLookupInt(const QString &sql)
{
    try {
        auto q = SQLAc(sql);
        if (q->IsEmpty() || q->FieldCount() == 0)
            return 0;
        return q->Fields(0).AsInteger();
    } catch (const EDatabaseError &e) {
        // Shown as a message instead of going to the error channel; the result is 0, as for an
        // empty result.
        MesajVer(e.message());
        return 0;
    }
}

QString TirnakEkle(const QString &text)
{
    return SqlDialect::quoteText(text);
}

QString BakiyeMetni(int digits, double x)
{
    if (x > 0)
        return SayiBicimle(x, digits) + QStringLiteral(" (B)");
    if (x < 0)
        return SayiBicimle(-x, digits) + QStringLiteral(" (A)");
    return SayiBicimle(0, digits) + QStringLiteral(" (-)");
}

void SunucuOrnekleriniAyir(const QStringList &names, QStringList &instances)
{
    instances.clear();
    for (const QString &name : names) {
        if (name.isEmpty())
            break;
        // Set only while still empty, so a later call keeps the first name found. With {"A", "",
        // "B"} the loop stops at the gap and only A is seen.
        if (IlkSunucuOrnegi.isEmpty())
            IlkSunucuOrnegi = name;
        if (name == SunucuOrnekAdi)
            SunucuOrnegiVar = true;
        instances.append(name);
    }
}
