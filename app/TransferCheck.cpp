// The transfer check of the main form: which of a table's unconfirmed keys the web
// edition holds, recorded in its WEBAKTARILDI flags.
#include "CorvanaWebeAktar.h"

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

namespace {

constexpr int kBatchSize = 1000;

QString quotedList(const QStringList &keys)
{
    QStringList literals;
    literals.reserve(keys.size());
    for (const QString &k : keys)
        literals << TirnakEkle(k);
    return literals.join(QLatin1Char(','));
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
        // Batches follow the key order, each after the last key of the one before; when
        // that runs out, the table is read from its start once more for rows left over.
        QString lastKey;
        bool haveLast = false;
        QStringList previous;
        bool first = true;
        for (;;) {
            QCoreApplication::processEvents();
            const auto readBatch = [&](bool afterLast) {
                QStringList keys;
                const auto q = SQLAc(QStringLiteral("SELECT TOP %1 ").arg(kBatchSize) + k + QStringLiteral(" FROM ") +
                                     t + unconfirmed +
                                     (afterLast ? QStringLiteral(" AND ") + k + QStringLiteral(" > ") + TirnakEkle(lastKey)
                                                : QString()) +
                                     QStringLiteral(" ORDER BY ") + k);
                for (q->First(); !q->Eof(); q->Next())
                    keys << q->Fields(0).AsString();
                return keys;
            };
            bool afterLastRead = haveLast;
            const QString previousLast = lastKey;
            QStringList batch = readBatch(haveLast);
            if (batch.isEmpty() && haveLast) {
                afterLastRead = false;
                batch = readBatch(false);
            }
            if (batch.isEmpty() || (!first && batch == previous))
                break;
            first = false;
            previous = batch;
            keysSent += int(batch.size());

            const QString ids = quotedList(batch);
            const QString reply = JsonPost(EndPointURL, QString(),
                                           existingKeysRequest(TokenStr, ids, row.WEBTABLENAME, row.WEBFIELD),
                                           QString(), QString(), RequestTimeoutMs);
            const ExistingKeysReply present = readExistingKeysReply(reply);
            // The batch is every unconfirmed row of the condition in its key range: the
            // first 1000 after the previous batch's last key (or from the start).
            const QString batchRows = unconfirmed + (afterLastRead ? QStringLiteral(" AND ") + k + QStringLiteral(" > ") +
                                                                         TirnakEkle(previousLast)
                                                                   : QString()) +
                                      QStringLiteral(" AND ") + k + QStringLiteral(" <= ") + TirnakEkle(batch.last());
            if (!present.wellFormed) {
                SQLCalistir(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET WEBAKTARILDI = 0") + batchRows);
                HataVer(QStringLiteral("Web sürümünün SP_LUMORIX_GETEXISTINGIDS cevabı okunamadı: ") + reply.left(500));
            }
            QSet<QString> sent;
            for (const QString &key : batch)
                sent.insert(key.toUpper());
            int foreign = 0;
            for (const QString &key : present.keys)
                if (!sent.contains(key.toUpper()))
                    ++foreign;
            if (foreign > 0)
                LogaYaz(row.TabloAdi + QStringLiteral(" tablosu için web sürümü gönderilmeyen ") + QString::number(foreign) +
                            QStringLiteral(" anahtar bildirdi; bunlar işaretlenmedi."),
                        true);
            // Every row of the batch is written once, both statements or neither: 1 when
            // the web edition holds its key, 0 otherwise.
            int examined = 0;
            {
                TransactionScope transaction(*FSDM->DB);
                if (!present.keys.isEmpty()) {
                    const int flagged = SQLCalistir(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET WEBAKTARILDI = 1") +
                                                    batchRows + QStringLiteral(" AND ") + k + QStringLiteral(" IN (") +
                                                    quotedList(present.keys) + QLatin1Char(')'));
                    examined += flagged;
                    keysFlagged += flagged;
                }
                examined += SQLCalistir(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET WEBAKTARILDI = 0") + batchRows);
                transaction.commit();
            }
            // A batch whose keys match no row cannot be flagged; reading on would only
            // bring it back.
            if (examined <= 0)
                break;
            lastKey = batch.last();
            haveLast = true;
        }
    }
    LogaYaz(row.TabloAdi + QStringLiteral(" tablosu için ") + QString::number(keysSent) + QStringLiteral(" kayıttan ") +
                QString::number(keysFlagged) + QStringLiteral(" adet webe aktarıldı."),
            false);
}
