/*
 * Sends mail through the one SMTP client and the one message object of the data module. A send
 * first makes sure of a connection; when it needs a new one, the settings are read afresh, the
 * client and the sender are set up and the connection is opened. Then the shared message is
 * refilled, the user is asked for recipients if none were given, and the mail goes out. Network
 * calls run on a worker thread, while settings, forms and messages stay with the caller.
 */
#include "sdm/MailService.h"

#include "mail/SmtpClient.h"
#include "sdm/Connections.h"
#include "sdm/FormKancalari.h"
#include "sdm/Messages.h"
#include "sdm/SealedSecrets.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/WorkerJob.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <stdexcept>

namespace {

const QString kSunucu = QStringLiteral("MailServer");
const QString kEskiBolum = QStringLiteral("Rapor Mail");

// Built at first use and kept for the run; sealing and opening go through the same object, so that
// what one writes the other can read.
const SealedSecrets &mailSifreleri()
{
    static const SealedSecrets secrets({QStringLiteral("CorvanaMail.key"), QStringLiteral("CMP1:"),
                                        QStringLiteral("Mail şifresinin"), QStringLiteral("mail şifresi")});
    return secrets;
}

QString ayar(const QString &key, const QString &def)
{
    return ParamGetir(kSunucu, key, def);
}

// A switch kept in the older section first, whose value is the default of its twin.
QString ikiBolumluAyar(const QString &key, const QString &def)
{
    // The inner read comes first, so the older section is looked up even when the newer one has
    // its own value, which then wins.
    return ayar(key, ParamGetir(kEskiBolum, key, def));
}

// An exact comparison: " 1" or "true" counts as off.
bool birMi(const QString &value)
{
    return value == QLatin1String("1");
}

// The first of the keys that is "1", reading them in order (each written with its default
// when missing) and no further. The method and mode keys of the older TLS layer only pick
// what it offered: every method now means TLS 1.2 or newer, and a client has no mode.
void ilkAcikAnahtar(const QList<std::pair<const char *, const char *>> &keys)
{
    for (const auto &[key, def] : keys)
        if (birMi(ayar(QString::fromUtf8(key), QString::fromLatin1(def))))
            return;
}

// With hataModu this does not return, as HataVerFmt throws SilentAbort. Without it the message is
// shown and control comes back, so callers must leave by themselves afterwards.
void basarisiz(bool hataModu, const QString &neden)
{
    const QString format = QStringLiteral("Mail Gönderilemedi. Nedeni: %s");
    if (hataModu)
        HataVerFmt(format, {neden});
    MesajVerFmt(format, {neden});
}

} // namespace

SmtpTls MailTlsTuru(bool sslAktif, bool tlsKullan, int tur, int port)
{
    if (!sslAktif || !tlsKullan)
        return SmtpTls::None;
    switch (tur) {
    case 0:
        return SmtpTls::None;
    case 1:
        return SmtpTls::Implicit;
    case 2:
        return SmtpTls::Required;
    case 3:
        return SmtpTls::Explicit;
    default:
        break;
    }
    // Reached for a kind outside 0 to 3, such as the default -1. Port 25, for example, then gives
    // Required.
    if (port == 465)
        return SmtpTls::Implicit;
    return port == 587 ? SmtpTls::Explicit : SmtpTls::Required;
}

// The installation's account name serves twice: as the default login and as the default sender
// address.
MailSunucuAyarlari MailAyarlariniOku()
{
    const QString kurulumHesabi = KurulumAyari(kSunucu, QStringLiteral("Mail Server UserName"));
    const QString kurulumSifresi = KurulumAyari(kSunucu, QStringLiteral("Mail Server Password"));
    MailSunucuAyarlari a;
    a.smtp.host = ayar(QStringLiteral("Mail Server Host"), KurulumAyari(kSunucu, QStringLiteral("Mail Server Host"))).trimmed();
    const QString port = ayar(QStringLiteral("Mail Server Port"), QStringLiteral("587"));
    bool sayi = false;
    a.smtp.port = port.trimmed().toInt(&sayi);
    // Accepts 1 to 65535 after trimming; "abc", "0" and "70000" all throw. The message quotes the
    // setting as it was stored.
    if (!sayi || a.smtp.port <= 0 || a.smtp.port > 65535)
        throw std::runtime_error(
            QStringLiteral("\"Mail Server Port\" ayarı geçerli bir port numarası değil: %1").arg(port).toStdString());
    a.smtp.userName = ayar(QStringLiteral("Mail Server UserName"), kurulumHesabi);
    // The installation password is sealed before it is handed over as the default, because the
    // default is what gets written to the settings. An empty one is passed on unsealed.
    a.smtp.password = mailSifreleri().open(GizliParamGetir(
        kSunucu, QStringLiteral("Mail Server Password"),
        kurulumSifresi.isEmpty() ? QString() : mailSifreleri().seal(kurulumSifresi)));
    a.gonderenAdresi = ayar(QStringLiteral("Standart GÖnderen Email Adresi"), kurulumHesabi);
    a.gonderenAdi = ayar(QStringLiteral("Standart GÖnderen Adı"), QStringLiteral("Vesno Bilişim"));

    const int tur = ikiBolumluAyar(
                        QStringLiteral("SSL Turu (0=utNoTLSSupport,1=utUseImplicitTLS,2=utUseRequireTLS,3=utUseExplicitTLS)"),
                        QStringLiteral("-1"))
                        .trimmed()
                        .toInt();
    const bool sslAktif = birMi(ikiBolumluAyar(QStringLiteral("Mail Server SSL Aktif"), QStringLiteral("0")));
    // Stays false while SSL is off, and "TLS Kullan" is then not read at all.
    bool tlsKullan = false;
    if (sslAktif) {
        ilkAcikAnahtar({{"Mail Server SSL Method sslvSSLv23 Aktif", "0"},
                        {"Mail Server SSL Method sslvSSLv3 Aktif", "0"},
                        {"Mail Server SSL Method sslvTLSv1 Aktif", "0"},
                        {"Mail Server SSL Method sslvTLSv1_1 Aktif", "0"},
                        {"Mail Server SSL Method sslvTLSv1_2 Aktif", "0"},
                        {"Mail Server SSL Method sslvSSLv2 Aktif", "1"}});
        ilkAcikAnahtar({{"Mail Server SSL Mode sslmClient Aktif", "0"},
                        {"Mail Server SSL Mode sslmBoth Aktif", "0"},
                        {"Mail Server SSL Mode sslmServer Aktif", "0"},
                        {"Mail Server SSL Mode sslmUnassigned Aktif", "1"}});
        tlsKullan = birMi(ikiBolumluAyar(QStringLiteral("TLS Kullan"), QStringLiteral("0")));
    }
    a.smtp.tls = MailTlsTuru(sslAktif, tlsKullan, tur, a.smtp.port);
    a.smtp.extraCaFile = KurulumDosyasi(kSunucu, QStringLiteral("CA Sertifika Dosyasi"));
    return a;
}

bool SMTPHazirla(bool hataModu)
{
    TFSDM &dm = dataModule();
    const MailSunucuAyarlari a = MailAyarlariniOku();
    dm.SMTP->setup(a.smtp);
    dm.MailMessage->fromAddress = a.gonderenAdresi;
    dm.MailMessage->fromName = a.gonderenAdi;
    // The client and the sender are already set up at this point; only the connection is skipped.
    // HataVer throws, so the message and the false result below belong to the mode without
    // hataModu.
    if (a.smtp.host.isEmpty()) {
        if (hataModu)
            HataVer(QStringLiteral("Mail Ayarlarınızı Yapınız"));
        MesajVer(QStringLiteral("Mail Ayarlarınızı Yapınız"));
        return false;
    }
    QString hata;
    bool baglandi = false;
    // The lambda writes to locals by reference and they are read right after, so the work must be
    // over when this call returns.
    runOnWorkerThread([&] { baglandi = dm.SMTP->connect(&hata); });
    // The reason travels as UTF-8 and MailiGonder turns it back with fromStdString, which keeps
    // the Turkish letters.
    if (!baglandi)
        throw std::runtime_error(hata.toStdString());
    return true;
}

void MailAliciSor()
{
    MailAlicilari girilen;
    const auto &form = formKancalari().mailAlicilari;
    // A form that is not installed counts as cancelled.
    if (!form || !form(girilen))
        return;
    // Checked before the message is touched. HataVer throws here whatever hataModu the sender was
    // called with.
    if (girilen.kime.isEmpty())
        HataVer(QStringLiteral("Gönderilecek Kişi Bilgisi Mevcut Değil!"));
    OutgoingMail &mail = *dataModule().MailMessage;
    mail.recipients = girilen.kime;
    mail.subject = girilen.konu;
    mail.body = girilen.icerik;
    mail.cc = girilen.cc;
}

void MailiGonder(const QString &kime, const QString &konu, const QString &icerik, int icerikTuru,
                 const QString &ekDosya, int mailNo, bool hataModu, const std::optional<QStringList> &govdeSatirlari,
                 const QString &kopya)
{
    TFSDM &dm = dataModule();
    // The windows live on while a mail goes, so a timer could start another one; the client
    // serves one mail at a time.
    static bool gonderiliyor = false;
    // This return comes before the scope guard exists; otherwise the refused call would close the
    // wait form and clear the flag of the mail still on its way.
    if (gonderiliyor) {
        basarisiz(hataModu, QStringLiteral("Önceki mail henüz gönderiliyor."));
        return;
    }
    gonderiliyor = true;
    BekleFormuGoster(QStringLiteral("Mail Gönderimi Başlıyor."));
    // Runs on each way out below, the exceptions included. Without it one failed mail would block
    // later ones.
    const auto kapat = qScopeGuard([] {
        BekleFormuKapat();
        gonderiliyor = false;
    });

    const int N = ayar(QStringLiteral("Mail Server Max Mail Sayısı"), QStringLiteral("25")).trimmed().toInt();
    // With N = 25, mails 1, 26 and 51 renew the connection: (26 - 1) % 25 is 0. Zero or a text
    // that is no number turns renewal off, and the test on N also prevents a division by zero.
    const bool yenile = N > 0 && (mailNo - 1) % N == 0;
    if (!dm.SMTP->isConnected() || yenile) {
        dm.SMTP->close();
        BekleMesajiYaz(QStringLiteral("Sunucuya bağlanılıyor."));
        bool hazir = false;
        // Catches a bad port and a failed connection. SilentAbort is no runtime_error, so an error
        // box already shown by SMTPHazirla ends the caller's action without a second message.
        try {
            hazir = SMTPHazirla(hataModu);
        } catch (const std::runtime_error &e) {
            basarisiz(hataModu, QString::fromStdString(e.what()));
            return;
        }
        if (!hazir)
            return;
        BekleMesajiYaz(QStringLiteral("Sunucuya bağlandı."));
    }

    // The object still holds the previous mail, so each field is set again; the attachment is
    // cleared because it is assigned below only for an existing file. The sender stays as
    // SMTPHazirla left it.
    OutgoingMail &mail = *dm.MailMessage;
    mail.recipients = kime;
    mail.cc = kopya;
    mail.subject = konu;
    mail.body = govdeSatirlari ? govdeSatirlari->join(QStringLiteral("\r\n")) : icerik;
    mail.attachment.clear();
    if (kime.isEmpty()) {
        // The wait form stays on top of every window; it gives way to the form that asks.
        BekleFormuKapat();
        MailAliciSor();
        BekleFormuGoster(QStringLiteral("Mail Gönderimi Başlıyor."));
    }
    // Set after the form has run, since the form fills in the texts but not their kind.
    mail.html = icerikTuru == 1;
    if (QFileInfo(ekDosya).isFile())
        mail.attachment = ekDosya;

    BekleMesajiYaz(QStringLiteral("Mesaj Gönderiliyor."));
    QString hata;
    bool gonderildi = false;
    runOnWorkerThread([&] { gonderildi = dm.SMTP->send(mail, &hata); });
    if (!gonderildi) {
        basarisiz(hataModu, hata);
        return;
    }
    BekleMesajiYaz(QStringLiteral("Mesaj Gönderildi."));
}
