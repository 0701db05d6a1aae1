// The paged transfer of the main form: one table ("Sadece Seçileni Aktar") and every
// listed table ("Aktarımı Başlat").
#include "CorvanaWebeAktar.h"

#include "FailureText.h"
#include "migration/ConditionCheck.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/MigrationSchema.h"
#include "migration/PageXml.h"
#include "migration/TablePreparation.h"
#include "sdm/FileLogs.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"
#include "webedition/JsonPost.h"
#include "webedition/WebMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTime>

#include <optional>
#include <stdexcept>

namespace {

// The time of day as hh:nn:ss.zzz (written out by hand: a page writes four of them).
QString now()
{
    const QTime t = QTime::currentTime();
    const int parts[] = {t.hour(), t.minute(), t.second(), t.msec()};
    // The string starts uninitialized, so the loop has to fill exactly 12 characters: nine digits
    // and three separators. 9:05:07 and 42 ms gives 09:05:07.042; only the last part gets a
    // hundreds digit.
    QString out(12, Qt::Uninitialized);
    QChar *p = out.data();
    for (int i = 0; i < 4; ++i) {
        if (i)
            *p++ = i == 3 ? QLatin1Char('.') : QLatin1Char(':');
        if (i == 3)
            *p++ = QLatin1Char(char('0' + parts[i] / 100));
        *p++ = QLatin1Char(char('0' + parts[i] / 10 % 10));
        *p++ = QLatin1Char(char('0' + parts[i] % 10));
    }
    return out;
}

QString pageLine(int page, const QString &what)
{
    return QStringLiteral("Sayfa ") + QString::number(page) + QLatin1Char(' ') + what + QLatin1Char(' ') + now();
}

// A page that ends on the key the page before it ended on: the procedure does not move on,
// and the loop would read that page for ever.
class PageRepeated : public std::runtime_error {
public:
    explicit PageRepeated(const QString &text) : std::runtime_error(text.toStdString()) {}
};

} // namespace

QString TFCorvanaWebeAktar::conditionRefusalText(const TabloSatiri &row) const
{
    // The condition is judged in the form singleQuotes gives it, the same form that goes into the
    // SQL. An empty result means it is accepted.
    const QString reason = conditionRefusal(singleQuotes(row.WhereCond));
    if (reason.isEmpty())
        return {};
    return row.TabloAdi + QStringLiteral(" tablosunun koşulu tek bir koşul değil, tablo aktarılmadı ve kontrol edilmedi (") +
           reason + QStringLiteral("): ") + row.WhereCond;
}

// Returns true when the table must not be touched. The one-table run then stops with the same
// text, while the run over the whole list skips to the next table.
bool TFCorvanaWebeAktar::refuseCondition(const TabloSatiri &row)
{
    const QString text = conditionRefusalText(row);
    if (text.isEmpty())
        return false;
    LogaYaz(QStringLiteral("Hata:") + text, true);
    return true;
}

void TFCorvanaWebeAktar::requirePagesOfRows() const
{
    // Page size 0 reads an empty first page: the transfer would end at once and report
    // success without sending a row.
    bool whole = false;
    // toInt also returns 0 for a text it cannot read, so whole is needed to tell a real 0 from
    // that.
    if (KayitSayisi.trimmed().toInt(&whole) == 0 && whole)
        HataVer(QStringLiteral("\"Her İstekte Gönd. Kayıt Sayısı\" 0 iken hiçbir kayıt gönderilmez. Lütfen 1 - 300 "
                               "arasında bir değer girip Kaydet'e basınız."));
}

// Has to run before transferPages, which reads its pages through CON. CON takes the connection
// string of FSDM->DB, so the pages come from the database that was prepared.
void TFCorvanaWebeAktar::openTransferConnection()
{
    CON->setConnectionString(FSDM->DB->ConnectionString());
    CON->CommandTimeout = 3000;
    CON->Open();
}

// Reads page after page until one comes back without rows, and posts each as head, page data and
// tail in one buffer. A failed read leaves the loop with its exception, but a failed post is
// logged and the next page follows. The style changes more than the log wording: AllTables also
// calls changeNtextColumns before each page, and OneTable logs the request and reply of a page
// that was not accepted.
void TFCorvanaWebeAktar::transferPages(const TabloSatiri &row, int position, const QString &condition, PageLog style)
{
    const bool all = style == PageLog::AllTables;
    // Events are processed during the loop, so the box could be deleted meanwhile; the QPointer
    // then turns null and the test before setChecked skips it.
    const QPointer<QCheckBox> box = TabloKutulari.value(position);
    // The page's digits are written once, straight into its request, and those bytes go
    // to the web edition and to the request log.
    const QByteArray requestHead = pageRequestHead(TokenStr, row.SpName);
    qsizetype lastRequestSize = 0;
    std::optional<QString> lastKey;
    for (int p = 0;; ++p) {
        // The page's log lines reach the files together, when the page is done.
        const FileLogBatch pageLines;
        // Clicks can be handled inside this call, which is why the button handlers test m_busy
        // first.
        QCoreApplication::processEvents();
        if (all)
            changeNtextColumns(row.TabloAdi);
        LogaYaz(pageLine(p, all ? QStringLiteral("SQL Sorgu START") : QStringLiteral("SQL sorgu start")), false);
        const QString callText = QStringLiteral("SQL ") +
                                 migrationPageCallLogText(KayitSayisi, p, row.TabloAdi, row.PrimaryKey, condition);
        if (all)
            LogaYaz(callText, false);
        // Room for a page like the last one and some, so that the digits never move.
        QByteArray request;
        // After a request of 800000 bytes this reserves 800000 + 100000 + 131072 = 1031072 bytes.
        // The first page starts with 131072.
        request.reserve(lastRequestSize + lastRequestSize / 8 + 128 * 1024);
        request += requestHead;
        const bool rows =
            appendMigrationPage(*CON, request, {KayitSayisi, p, row.TabloAdi, row.PrimaryKey, condition}, 3000);
        if (!all)
            LogaYaz(callText, false);
        QCoreApplication::processEvents();
        setStatus(row.Name + QStringLiteral(" / ") + QString::number(p));
        LogaYaz(pageLine(p, all ? QStringLiteral("SQL Sorgu STOP") : QStringLiteral("SQL Sorgu stop")), false);
        if (!rows)
            break;
        // The head is cut off and the tail is not yet appended, so the key is looked for in the
        // page data alone.
        const std::optional<QString> pageLastKey =
            lastPageKey(QByteArrayView(request).sliced(requestHead.size()), row.PrimaryKey);
        // If page 4 ended on key 900 and page 5 does too, the run stops before page 5 is posted. A
        // page in which no key is found has an empty optional and does not count as a repeat.
        if (pageLastKey && pageLastKey == lastKey) {
            const QString text = row.TabloAdi + QStringLiteral(" tablosu, Sayfa ") + QString::number(p) +
                                 QStringLiteral(": sayfa bir önceki sayfanın son anahtarında (") + *pageLastKey +
                                 QStringLiteral(") bitiyor, sayfalar ilerlemiyor. Aktarım durduruldu, kontrol "
                                                "yapılmadı.");
            LogaYaz(QStringLiteral("Hata:") + text, true);
            throw PageRepeated(text);
        }
        lastKey = pageLastKey;

        request += kPageRequestTail;
        lastRequestSize = request.size();
        // Only the post and its logging are inside the try, so one page that cannot be sent does
        // not keep the later ones back.
        try {
            LogaYaz(pageLine(p, all ? QStringLiteral("API REQUEST") : QStringLiteral("API Request")), false);
            const QString reply = JsonPost(EndPointURL, QString(), request, QString(), QString(), RequestTimeoutMs,
                                           resentLogger(QStringLiteral("Sayfa %1 isteği").arg(p)));
            // Only the exact reply [] counts as accepted and ticks the table's box.
            const bool accepted = reply == QLatin1String("[]");
            if (!accepted && !all) {
                LogaYaz(QStringLiteral("API Request:") + QString::fromUtf8(request), false);
                LogaYaz(QStringLiteral("API Response Msg:[") + row.SpName + QLatin1Char(']') + reply, false);
            }
            LogaYaz(pageLine(p, all ? QStringLiteral("API RESPONSE") : QStringLiteral("API Response")), false);
            if (accepted && box)
                box->setChecked(true);
        } catch (const std::exception &e) {
            LogaYaz(QStringLiteral("Hata:") + failureText(e), true);
        }
    }
}

void TFCorvanaWebeAktar::btnSecileniAktarClick(QObject *)
{
    if (m_busy)
        return;
    if (TokenStr.isEmpty())
        HataVer(QStringLiteral("Öncelikle Login Olunuz!"));
    if (!tTablolar->hasCurrent())
        HataVer(QStringLiteral("Aktarılacak tabloyu listeden seçiniz."));
    requirePagesOfRows();
    // A copy, not a reference: events processed during the run could change the list underneath
    // it.
    const TabloSatiri row = tTablolar->currentRow();
    if (refuseCondition(row))
        HataVer(conditionRefusalText(row));
    Busy busy(*this);
    openTransferConnection();

    // The check boxes are keyed from 1, the list rows from 0.
    const int position = tTablolar->current() + 1;
    QString condition = singleQuotes(row.WhereCond);

    prepareBeforeFlags(row.TabloAdi, condition);
    if (!row.WEBTABLENAME.isEmpty()) {
        // Rows flagged 1 are left out of the pages; those with NULL or 0 are sent.
        condition = QStringLiteral(" AND ISNULL(WEBAKTARILDI,0)=0 ") + condition;
        SQLCalistir(resetUnconfirmedFlagsSql(row.TabloAdi));
    }
    prepareAfterFlags(row.TabloAdi);
    // Checking before the transfer flags the keys that the web edition already holds, and the
    // condition above then keeps those rows out of the pages.
    if (cbKontrol->isChecked())
        checkTransfer(row);

    setStatus(QStringLiteral("Aktarım Yapılıyor..."));
    // Another failure is held back so that the check can still record the pages that did arrive,
    // and is rethrown at the end. PageRepeated has to be caught before the general handler, or it
    // would be held back too.
    std::exception_ptr pageFailure;
    try {
        transferPages(row, position, condition, PageLog::OneTable);
    } catch (const PageRepeated &) {
        // Pages that did not move on are no transfer to check.
        throw;
    } catch (...) {
        pageFailure = std::current_exception();
    }
    checkTransfer(row);
    MesajVer(row.TabloAdi + QStringLiteral(" Aktarıldı."));
    if (pageFailure)
        std::rethrow_exception(pageFailure);
}

void TFCorvanaWebeAktar::btnAktarimClick(QObject *)
{
    if (m_busy)
        return;
    if (TokenStr.isEmpty())
        HataVer(QStringLiteral("Öncelikle Login Olunuz!"));
    requirePagesOfRows();
    // Asked before Busy and the preparation, so a refusal leaves the database unchanged.
    if (!OnayAl(QStringLiteral("Aktarımdan Önce Yedek Alındığından Emin Olunuz!")))
        return;
    Busy busy(*this);
    if (TabloVarmi(QStringLiteral("ACENTA")))
        prepareAcenta();
    if (TabloVarmi(QStringLiteral("ODATIP")))
        prepareOdaTip();
    if (TabloVarmi(QStringLiteral("PANTIPI")))
        preparePansiyonTip();
    openTransferConnection();

    setStatus(QStringLiteral("Aktarım Yapılıyor..."));
    for (int i = 0; i < tTablolar->count(); ++i) {
        // Moves the grid's shading along with the run; the transfer itself takes its row by index.
        tTablolar->setCurrent(i);
        const TabloSatiri row = tTablolar->row(i);
        if (refuseCondition(row))
            continue;
        // This run adds no WEBAKTARILDI filter and no check follows. PageRepeated is not caught
        // here, so it ends the whole run and the tables further down are not sent.
        transferPages(row, i + 1, singleQuotes(row.WhereCond), PageLog::AllTables);
        LogaYaz(QLatin1Char('[') + row.TabloAdi + QStringLiteral("] Aktarımı Tamamlandı"), false);
    }
}
