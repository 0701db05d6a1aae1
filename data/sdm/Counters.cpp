#include "sdm/Counters.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"

#include <QDate>
#include <QSqlQuery>
#include <optional>

namespace {

// A counter created by another client between our two statements sends us round again;
// three rounds are more than that race can take.
constexpr int kAttempts = 3;

// Raises the stored number and gives the one before; none when the table has no counter.
std::optional<qint64> takeStored(TCorvanaDB &db, const QString &name)
{
    const QString where = QStringLiteral(" WHERE [TABLENAME] = ") + name;
    if (db.ExecuteCommand(QStringLiteral("UPDATE SAYACLAR SET SIRANO = SIRANO + 1") + where +
                          QStringLiteral(" AND SIRANO IS NOT NULL")) <= 0)
        return std::nullopt;
    QSqlQuery q = db.Execute(QStringLiteral("SELECT SIRANO FROM SAYACLAR") + where);
    if (!q.next())
        throw EDatabaseError(QStringLiteral("Sayaç okunamadı."));
    return q.value(0).toLongLong() - 1;
}

// Starts the table's counter at 2 and hands out 1, unless another client started it first.
bool startCounter(TCorvanaDB &db, const QString &name)
{
    db.Execute(QStringLiteral("DELETE FROM SAYACLAR WHERE [TABLENAME]=") + name + QStringLiteral(" AND SIRANO IS NULL"));
    return db.ExecuteCommand(QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) SELECT ") + name +
                             QStringLiteral(",2 WHERE NOT EXISTS (SELECT 1 FROM SAYACLAR WITH (UPDLOCK, HOLDLOCK) "
                                            "WHERE [TABLENAME] = ") +
                             name + QLatin1Char(')')) > 0;
}

} // namespace

qint64 SiradakiNoAl(const QString &tableName, TCorvanaDB *connection)
{
    const qint64 fallback = QDate(1899, 12, 30).daysTo(QDate::currentDate());
    if (!connection && !FSDM)
        return fallback;
    TCorvanaDB &db = connection ? *connection : *FSDM->DB;
    const QString name = TirnakEkle(tableName);
    try {
        TransactionScope transaction(db);
        std::optional<qint64> number;
        for (int attempt = 0; attempt < kAttempts && !number; ++attempt) {
            number = takeStored(db, name);
            if (!number && startCounter(db, name))
                number = 1;
        }
        if (!number)
            throw EDatabaseError(QStringLiteral("Sayaç alınamadı."));
        transaction.commit();
        return *number;
    } catch (const EDatabaseError &e) {
        HataKaydet(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(") + e.message() +
                   QLatin1Char(')'));
    }
    return fallback;
}
