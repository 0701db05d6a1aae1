// The transfer check of the main form: which of a table's unconfirmed keys the web
// edition holds, recorded in its WEBAKTARILDI flags.
#include "CorvanaWebeAktar.h"

#include "CheckBatch.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "db/TransactionScope.h"
#include "migration/MigrationSchema.h"
#include "migration/TablePreparation.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"
#include "webedition/JsonPost.h"
#include "webedition/WebMessages.h"

#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>

namespace {

constexpr int kBatchSize = 1000;
constexpr int kStatementTimeoutSec = 3000;

// How the pages write the key column's values, from its declared type.
PageValueFormat keyFormat(TCorvanaDB &db, const QString &table, const QString &key)
{
    QSqlQuery q = db.Execute(db.dialect().columnCatalogSql(QString(), table));
    while (q.next())
        if (q.value(0).toString().compare(key, Qt::CaseInsensitive) == 0)
            return pageValueFormat(q.value(1).toString());
    return {};
}

QString placeholders(qsizetype count)
{
    QString out;
    out.reserve(count * 2);
    for (qsizetype i = 0; i < count; ++i)
        out += i ? QLatin1String(",?") : QLatin1String("?");
    return out;
}

} // namespace

void TFCorvanaWebeAktar::btnAktarimKontrolClick(QObject *)
{
    if (m_busy || !tTablolar->hasCurrent())
        return;
    const TabloSatiri row = tTablolar->currentRow();
    if (!row.WEBTABLENAME.isEmpty() && refuseCondition(row))
        HataVer(conditionRefusalText(row));
    Busy busy(*this);
    checkTransfer(row);
}

void TFCorvanaWebeAktar::checkTransfer(const TabloSatiri &row)
{
    if (row.WEBTABLENAME.isEmpty() || refuseCondition(row))
        return;
    TCorvanaDB &db = *FSDM->DB;
    const QString t = SqlDialect::quoteIdentifier(row.TabloAdi);
    const QString k = SqlDialect::quoteIdentifier(row.PrimaryKey);
    if (sameTable(row.TabloAdi, "ACENTA_RATE_CODE") && !TabloVarmi(row.TabloAdi))
        prepareAcentaRateCode();

    // The condition stays in parentheses so that an OR in it cannot reach past the flag.
    const QString unconfirmed =
        QStringLiteral(" WHERE WEBAKTARILDI IS NULL AND (1=1 ") + singleQuotes(row.WhereCond) + QStringLiteral("\r\n)");
    int keysSent = 0;
    int keysFlagged = 0;
    if (SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM ") + t + unconfirmed) > 0) {
        const PageValueFormat format = keyFormat(db, row.TabloAdi, row.PrimaryKey);
        // Batches follow the key order, each after the last key of the one before; when
        // that runs out, the table is read from its start once more for rows left over.
        // Keys go into the statements as the values read, never as texts.
        QVariant lastKey;
        bool haveLast = false;
        QVariantList previous;
        bool first = true;
        for (;;) {
            QCoreApplication::processEvents();
            const auto readBatch = [&](bool afterLast) {
                QVariantList keys;
                QSqlQuery q = db.Execute(QStringLiteral("SELECT TOP %1 ").arg(kBatchSize) + k +
                                             QStringLiteral(" FROM ") + t + unconfirmed +
                                             (afterLast ? QStringLiteral(" AND ") + k + QStringLiteral(" > ?") : QString()) +
                                             QStringLiteral(" ORDER BY ") + k,
                                         afterLast ? QVariantList{lastKey} : QVariantList{}, kStatementTimeoutSec);
                while (q.next())
                    keys << q.value(0);
                return keys;
            };
            bool afterLastRead = haveLast;
            const QVariant previousLast = lastKey;
            QVariantList keys = readBatch(haveLast);
            if (keys.isEmpty() && haveLast) {
                afterLastRead = false;
                keys = readBatch(false);
            }
            if (keys.isEmpty() || (!first && keys == previous))
                break;
            first = false;
            previous = keys;
            keysSent += int(keys.size());
            const CheckBatch batch(keys, format);

            const QString reply = JsonPost(EndPointURL, QString(),
                                           existingKeysRequest(TokenStr, batch.ids(), row.WEBTABLENAME, row.WEBFIELD),
                                           QString(), QString(), RequestTimeoutMs,
                                           resentLogger(row.TabloAdi + QStringLiteral(" tablosu kontrol isteği")));
            const ExistingKeysReply present = readExistingKeysReply(reply);
            // The batch is every unconfirmed row of the condition in its key range: the
            // first 1000 after the previous batch's last key (or from the start).
            const QString batchRows = unconfirmed +
                                      (afterLastRead ? QStringLiteral(" AND ") + k + QStringLiteral(" > ?") : QString()) +
                                      QStringLiteral(" AND ") + k + QStringLiteral(" <= ?");
            const QVariantList batchRange =
                afterLastRead ? QVariantList{previousLast, keys.last()} : QVariantList{keys.last()};
            if (!present.wellFormed) {
                db.ExecuteCommand(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET WEBAKTARILDI = 0") + batchRows,
                                  batchRange, kStatementTimeoutSec);
                HataVer(QStringLiteral("Web sürümünün SP_LUMORIX_GETEXISTINGIDS cevabı okunamadı: ") + reply.left(500));
            }
            QSet<int> held;
            int foreign = 0;
            for (const QString &key : present.keys) {
                int at = -1;
                for (const QString &reading : existingKeyReadings(key))
                    if ((at = batch.find(reading)) >= 0)
                        break;
                if (at >= 0)
                    held.insert(at);
                else
                    ++foreign;
            }
            if (foreign > 0)
                LogaYaz(row.TabloAdi + QStringLiteral(" tablosu için web sürümü gönderilmeyen ") + QString::number(foreign) +
                            QStringLiteral(" anahtar bildirdi; bunlar işaretlenmedi."),
                        true);
            // Every row of the batch is written once, both statements or neither: 1 when
            // the web edition holds its key, 0 otherwise.
            int examined = 0;
            {
                TransactionScope transaction(db);
                if (!held.isEmpty()) {
                    QVariantList params = batchRange;
                    for (const int at : held)
                        params << keys[at];
                    const int flagged = db.ExecuteCommand(QStringLiteral("UPDATE ") + t +
                                                              QStringLiteral(" SET WEBAKTARILDI = 1") + batchRows +
                                                              QStringLiteral(" AND ") + k + QStringLiteral(" IN (") +
                                                              placeholders(held.size()) + QLatin1Char(')'),
                                                          params, kStatementTimeoutSec);
                    examined += flagged;
                    keysFlagged += flagged;
                }
                examined += db.ExecuteCommand(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET WEBAKTARILDI = 0") +
                                                  batchRows,
                                              batchRange, kStatementTimeoutSec);
                transaction.commit();
            }
            // A batch whose keys match no row cannot be flagged; reading on would only
            // bring it back.
            if (examined <= 0)
                break;
            lastKey = keys.last();
            haveLast = true;
        }
    }
    LogaYaz(row.TabloAdi + QStringLiteral(" tablosu için ") + QString::number(keysSent) + QStringLiteral(" kayıttan ") +
                QString::number(keysFlagged) + QStringLiteral(" adet webe aktarıldı."),
            false);
}
