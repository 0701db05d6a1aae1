// The paged transfer of the main form: one table ("Sadece Seçileni Aktar") and every
// listed table ("Aktarımı Başlat").
#include "CorvanaWebeAktar.h"

#include "FailureText.h"
#include "migration/ConditionCheck.h"
#include "db/TCorvanaDB.h"
#include "migration/MigrationProcedure.h"
#include "migration/MigrationSchema.h"
#include "migration/TablePreparation.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"
#include "webedition/JsonPost.h"
#include "webedition/WebMessages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTime>

namespace {

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString pageLine(int page, const QString &what)
{
    return QStringLiteral("Sayfa ") + QString::number(page) + QLatin1Char(' ') + what + QLatin1Char(' ') + now();
}

} // namespace

QString TFCorvanaWebeAktar::conditionRefusalText(const TabloSatiri &row) const
{
    const QString reason = conditionRefusal(singleQuotes(row.WhereCond));
    if (reason.isEmpty())
        return {};
    return row.TabloAdi + QStringLiteral(" tablosunun koşulu tek bir koşul değil, tablo aktarılmadı ve kontrol edilmedi (") +
           reason + QStringLiteral("): ") + row.WhereCond;
}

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
    if (KayitSayisi.trimmed().toInt(&whole) == 0 && whole)
        HataVer(QStringLiteral("\"Her İstekte Gönd. Kayıt Sayısı\" 0 iken hiçbir kayıt gönderilmez. Lütfen 1 - 300 "
                               "arasında bir değer girip Kaydet'e basınız."));
}

void TFCorvanaWebeAktar::openTransferConnection()
{
    CON->setConnectionString(FSDM->DB->ConnectionString());
    CON->CommandTimeout = 3000;
    CON->Open();
}

void TFCorvanaWebeAktar::transferPages(const TabloSatiri &row, int position, const QString &condition, PageLog style)
{
    const bool all = style == PageLog::AllTables;
    const QPointer<QCheckBox> box = TabloKutulari.value(position);
    for (int p = 0;; ++p) {
        QCoreApplication::processEvents();
        if (all)
            changeNtextColumns(row.TabloAdi);
        LogaYaz(pageLine(p, all ? QStringLiteral("SQL Sorgu START") : QStringLiteral("SQL sorgu start")), false);
        const QString callText = QStringLiteral("SQL ") +
                                 migrationPageCallLogText(KayitSayisi, p, row.TabloAdi, row.PrimaryKey, condition);
        if (all)
            LogaYaz(callText, false);
        QString hexBin;
        {
            QSqlQuery q = CON->Execute(migrationPageCall(), {KayitSayisi, p, row.TabloAdi, row.PrimaryKey, condition},
                                       3000);
            if (!all)
                LogaYaz(callText, false);
            QCoreApplication::processEvents();
            setStatus(row.Name + QStringLiteral(" / ") + QString::number(p));
            if (q.next() && !q.value(0).isNull())
                hexBin = q.value(0).toString();
        }
        LogaYaz(pageLine(p, all ? QStringLiteral("SQL Sorgu STOP") : QStringLiteral("SQL Sorgu stop")), false);
        if (hexBin.isEmpty())
            break;

        const QString request = pageRequest(TokenStr, row.SpName, hexBin);
        hexBin.clear();
        try {
            LogaYaz(pageLine(p, all ? QStringLiteral("API REQUEST") : QStringLiteral("API Request")), false);
            const QString reply = JsonPost(EndPointURL, QString(), request, QString(), QString(), RequestTimeoutMs,
                                           resentLogger(QStringLiteral("Sayfa %1 isteği").arg(p)));
            const bool accepted = reply == QLatin1String("[]");
            if (!accepted && !all) {
                LogaYaz(QStringLiteral("API Request:") + request, false);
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
    const TabloSatiri row = tTablolar->currentRow();
    if (refuseCondition(row))
        HataVer(conditionRefusalText(row));
    Busy busy(*this);
    openTransferConnection();

    const int position = tTablolar->current() + 1;
    QString condition = singleQuotes(row.WhereCond);

    prepareBeforeFlags(row.TabloAdi, condition);
    if (!row.WEBTABLENAME.isEmpty()) {
        condition = QStringLiteral(" AND ISNULL(WEBAKTARILDI,0)=0 ") + condition;
        SQLCalistir(resetUnconfirmedFlagsSql(row.TabloAdi));
    }
    prepareAfterFlags(row.TabloAdi);
    if (cbKontrol->isChecked())
        checkTransfer(row);

    setStatus(QStringLiteral("Aktarım Yapılıyor..."));
    std::exception_ptr pageFailure;
    try {
        transferPages(row, position, condition, PageLog::OneTable);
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
        tTablolar->setCurrent(i);
        const TabloSatiri row = tTablolar->row(i);
        if (refuseCondition(row))
            continue;
        transferPages(row, i + 1, singleQuotes(row.WhereCond), PageLog::AllTables);
        LogaYaz(QLatin1Char('[') + row.TabloAdi + QStringLiteral("] Aktarımı Tamamlandı"), false);
    }
}
