#include "FormlariHazirla.h"

#include "chart/TFGrafik.h"
#include "config/TFConfig.h"
#include "dialogs/ConnectionStringComposer.h"
#include "dialogs/DiyalogServisleri.h"
#include "formdlg/ConfirmMsgForm.h"
#include "formdlg/LoadingForm.h"
#include "lang/LangDict.h"
#include "lang/TFLangDict.h"
#include "log/TFLog.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "opener/IslemSifreleri.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/MailService.h"
#include "sdm/Messages.h"
#include "sirket/TFSIRKETLER.h"
#include "yetki/TFYetkiTDev.h"

void FormlariHazirla()
{
    static ConfirmMsgSink sink;
    setMessageSink(&sink);
    MetinCevirmeniAyarla(&SozluktenCevir);
    BeklemePenceresiKapatmaAyarla(&TFLoadingForm::CloseWait);
    DiyalogServisleriniKur();
    FormSinifiKaydet<TFYetkiTDev>();
    FormSinifiKaydet<TFLangDict>();
    // The list forms' tools open the settings editor and the change log, the login dialog
    // the company list.
    FormSinifiKaydet<TFConfig>();
    FormSinifiKaydet<TFLog>();
    FormSinifiKaydet<TFSIRKETLER>();
    BaglantiCumlesiPenceresiniKur();
    // Secrets among the settings: the system and operation passwords (hashed), the mail
    // password (sealed) and the translation service's key (kept as the suite's programs
    // read it).
    GizliAyarTanimla(
        QStringLiteral("Sistem"),
        [](const QString &key) {
            // "Sistem Şifresi", "Rapor Tasarıma Giriş Şifresi", "İnternete Yükleme Şifreniz"; not
            // switches such as "Kullanici Sifreleri Sifreli".
            for (const char *end : {"şifresi", "sifresi", "şifreniz", "sifreniz"})
                if (key.trimmed().endsWith(QString::fromUtf8(end), Qt::CaseInsensitive))
                    return true;
            return false;
        },
        [](const QString &typed) { return typed.isEmpty() ? QString() : SifreKoru(typed); });
    GizliAyarTanimla(
        QStringLiteral("MailServer"),
        [](const QString &key) { return key.compare(QLatin1String("Mail Server Password"), Qt::CaseInsensitive) == 0; },
        &MailSifresiniMuhurle);
    GizliAyarTanimla(
        QStringLiteral("Language"),
        [](const QString &key) { return key.compare(QLatin1String("Translate API Key"), Qt::CaseInsensitive) == 0; },
        [](const QString &typed) { return typed; });
    // The reporting subsystem's query form opens the chart by its class name.
    FormSinifiKaydet<TFGrafik>();
}
