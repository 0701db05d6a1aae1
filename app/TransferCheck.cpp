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

#include <optional>

namespace {

constexpr int kBatchSize = 1000;
constexpr int kStatementTimeoutSec = 3000;

// How the pages write the key column's values, from its declared type.
PageValueFormat keyFormat(TCorvanaDB &db, const QString &table, const QString &key)
{
    QSqlQuery q = db.Execute(db.dialect().columnCatalogSql(QString(), table));
    while (q.next())
        if (q.value(0).toString().compare(key, Qt::CaseInsensitive) == 0) {
            PageValueFormat format = pageValueFormat(q.value(1).toString());
            // On SQL Server the server writes the pages, in its own digits.
            format.serverFloats = db.engine() != DbEngine::Sqlite;
            return format;
        }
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

// The check's statements, each prepared once for the whole check, with the keys as bound
// values. The program's own text is in the engine's words; the web edition's condition,
// written for SQL Server, is translated once for SQLite. Each statement comes in two forms:
// from the table's start, and after a key.
class CheckStatements {
public:
    CheckStatements(TCorvanaDB &db, const TabloSatiri &row) : m_db(db)
    {
        m_t = SqlDialect::quoteIdentifier(row.TabloAdi);
        m_k = SqlDialect::quoteIdentifier(row.PrimaryKey);
        QString condition = singleQuotes(row.WhereCond);
        if (db.engine() == DbEngine::Sqlite)
            condition = db.dialect().translate(condition);
        // The condition stays in parentheses so that an OR in it cannot reach past the flag.
        m_unconfirmed = QStringLiteral(" WHERE WEBAKTARILDI IS NULL AND (1=1 ") + condition + QStringLiteral("\r\n)");
    }

    // Up to a batch of keys not yet confirmed, in key order: from the table's start, or
    // after `lastKey`.
    QVariantList keys(bool afterKey, const QVariant &lastKey)
    {
        QVariantList out;
        TCorvanaDB::Prepared &q = read(afterKey);
        q.exec(afterKey ? QVariantList{lastKey} : QVariantList{});
        while (q.next())
            out << q.value(0);
        q.finish();
        return out;
    }

    // A batch's flags in one transaction: 1 for the `held` among its `keys`, 0 for every
    // other unconfirmed row of its key range (after the key before it, up to its last).
    // Adds to `flagged` the rows set to 1; the rows examined in all.
    int writeFlags(const QVariantList &keys, const QVariantList &range, bool afterKey, const QList<int> &held,
                   int &flagged)
    {
        int examined = 0;
        int flaggedNow = 0;
        TransactionScope transaction(m_db);
        if (!held.isEmpty()) {
            // The key list has a batch's length: the held keys, the last repeated.
            QVariantList params = range;
            for (const int at : held)
                params << keys[at];
            while (params.size() < range.size() + kBatchSize)
                params << params.last();
            flaggedNow = flagHeld(afterKey).execCommand(params);
            examined += flaggedNow;
            flagged += flaggedNow;
        }
        // When the web edition holds every key of the batch, none is left for 0.
        if (flaggedNow < keys.size())
            examined += flagAbsent(afterKey).execCommand(range);
        transaction.commit();
        return examined;
    }

    // Every unconfirmed row of a batch's key range to 0.
    TCorvanaDB::Prepared &flagAbsent(bool afterKey)
    {
        return statement(m_absent, afterKey, [&](const QString &after) {
            return QStringLiteral("UPDATE ") + m_t + QStringLiteral(" SET WEBAKTARILDI = 0") + m_unconfirmed + after +
                   QStringLiteral(" AND ") + m_k + QStringLiteral(" <= ?");
        });
    }

private:
    TCorvanaDB::Prepared &read(bool afterKey)
    {
        return statement(m_read, afterKey, [&](const QString &after) {
            return m_db.dialect().firstRowsSql(kBatchSize, m_k,
                                               QStringLiteral("FROM ") + m_t + m_unconfirmed + after +
                                                   QStringLiteral(" ORDER BY ") + m_k);
        });
    }
    // The rows of the range among up to a batch's keys to 1.
    TCorvanaDB::Prepared &flagHeld(bool afterKey)
    {
        return statement(m_held, afterKey, [&](const QString &after) {
            return QStringLiteral("UPDATE ") + m_t + QStringLiteral(" SET WEBAKTARILDI = 1") + m_unconfirmed + after +
                   QStringLiteral(" AND ") + m_k + QStringLiteral(" <= ? AND ") + m_k + QStringLiteral(" IN (") +
                   placeholders(kBatchSize) + QLatin1Char(')');
        });
    }

    using Forms = std::optional<TCorvanaDB::Prepared>[2];

    template <typename Text>
    TCorvanaDB::Prepared &statement(Forms &forms, bool afterKey, const Text &text)
    {
        std::optional<TCorvanaDB::Prepared> &form = forms[afterKey ? 1 : 0];
        if (!form)
            form.emplace(m_db.prepare(text(afterKey ? QStringLiteral(" AND ") + m_k + QStringLiteral(" > ?") : QString()),
                                      kStatementTimeoutSec));
        return *form;
    }

    TCorvanaDB &m_db;
    QString m_t;
    QString m_k;
    QString m_unconfirmed;
    Forms m_read;
    Forms m_absent;
    Forms m_held;
};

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
    if (sameTable(row.TabloAdi, "ACENTA_RATE_CODE") && !TabloVarmi(row.TabloAdi))
        prepareAcentaRateCode();

    int keysSent = 0;
    int keysFlagged = 0;
    if (SQLLookupInt(QStringLiteral("SELECT COUNT(*) FROM ") + SqlDialect::quoteIdentifier(row.TabloAdi) +
                     QStringLiteral(" WHERE WEBAKTARILDI IS NULL AND (1=1 ") + singleQuotes(row.WhereCond) +
                     QStringLiteral("\r\n)")) > 0) {
        const PageValueFormat format = keyFormat(db, row.TabloAdi, row.PrimaryKey);
        CheckStatements statements(db, row);
        // A batch's flags that a power failure undoes are asked about again by the next
        // check: its commits need not wait for the disk.
        const TCorvanaDB::UnsyncedCommits unsynced(db);
        // Batches follow the key order, each after the last key of the one before; when
        // that runs out, the table is read from its start once more for rows left over.
        // Keys go into the statements as the values read, never as texts.
        QVariant lastKey;
        bool haveLast = false;
        QVariantList previous;
        bool first = true;
        // A batch whose answer is in: its flags are written while the web edition works on
        // the next batch's question.
        struct Answered {
            QVariantList keys;
            QVariantList range;
            bool afterKey;
            QList<int> held;
        };
        std::optional<Answered> answered;
        bool nothingFlagged = false;
        const auto writeFlags = [&] {
            if (!answered)
                return;
            const Answered a = std::move(*answered);
            answered.reset();
            // A batch whose keys match no row cannot be flagged; reading on would only
            // bring it back.
            nothingFlagged = statements.writeFlags(a.keys, a.range, a.afterKey, a.held, keysFlagged) <= 0;
        };
        for (;;) {
            QCoreApplication::processEvents();
            bool afterLastRead = haveLast;
            const QVariant previousLast = lastKey;
            QVariantList keys = haveLast ? statements.keys(true, lastKey) : QVariantList();
            if (keys.isEmpty()) {
                // From the start, the flags in hand written first.
                writeFlags();
                if (nothingFlagged)
                    break;
                afterLastRead = false;
                keys = statements.keys(false, {});
            }
            if (keys.isEmpty() || (!first && keys == previous))
                break;
            first = false;
            previous = keys;
            keysSent += int(keys.size());
            const CheckBatch batch(keys, format);

            std::exception_ptr flagFailure;
            const auto flagMeanwhile = [&] {
                try {
                    writeFlags();
                } catch (...) {
                    flagFailure = std::current_exception();
                }
            };
            QString reply;
            try {
                reply = JsonPost(EndPointURL, QString(),
                                 existingKeysRequest(TokenStr, batch.ids(), row.WEBTABLENAME, row.WEBFIELD), QString(),
                                 QString(), RequestTimeoutMs,
                                 resentLogger(row.TabloAdi + QStringLiteral(" tablosu kontrol isteği")), flagMeanwhile);
            } catch (...) {
                // The flags written meanwhile failed first.
                if (flagFailure)
                    std::rethrow_exception(flagFailure);
                throw;
            }
            if (flagFailure)
                std::rethrow_exception(flagFailure);
            const ExistingKeysReply present = readExistingKeysReply(reply);
            // The batch is every unconfirmed row of the condition in its key range: the
            // first 1000 after the previous batch's last key (or from the start).
            const QVariantList batchRange =
                afterLastRead ? QVariantList{previousLast, keys.last()} : QVariantList{keys.last()};
            if (!present.wellFormed) {
                statements.flagAbsent(afterLastRead).execCommand(batchRange);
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
            answered = Answered{keys, batchRange, afterLastRead, held.values()};
            if (nothingFlagged)
                break;
            lastKey = keys.last();
            haveLast = true;
        }
        writeFlags();
    }
    LogaYaz(row.TabloAdi + QStringLiteral(" tablosu için ") + QString::number(keysSent) + QStringLiteral(" kayıttan ") +
                QString::number(keysFlagged) + QStringLiteral(" adet webe aktarıldı."),
            false);
}
