/*
 * Reads the SMS settings from two parameter sections and gives each a default where it has one.
 * Gateway choices and addresses come from one section, the account from the other. The password
 * takes its own path: it is read through the sealed store, and sealed by the same store when the
 * settings editor saves it, so both directions must use the same SealedSecrets object.
 */
#include "rehber/SmsAyarlari.h"

#include "sdm/SealedSecrets.h"
#include "sdm/Settings.h"
#include "sms/ttmesaj.h"

namespace {

const QString kGecitler = QStringLiteral("CRMSMS");
const QString kSifreAnahtari = QStringLiteral("SMS Şifre");

// Keys are read as UTF-8 because some of them contain Turkish letters.
QString gecit(const char *key, const QString &def)
{
    return ParamGetir(kGecitler, QString::fromUtf8(key), def);
}

QString hesap(const char *key, const QString &def)
{
    return ParamGetir(QString::fromLatin1(SmsHesapBolumu), QString::fromUtf8(key), def);
}

const SealedSecrets &smsSifreleri()
{
    // Built at the first call and then shared. The key file name and the "CSP1:" mark belong to
    // passwords already stored, so changing either affects whether those can still be opened.
    static const SealedSecrets secrets({QStringLiteral("CorvanaSms.key"), QStringLiteral("CSP1:"),
                                        QStringLiteral("SMS şifresinin"), QStringLiteral("SMS şifresi")});
    return secrets;
}

} // namespace

SmsGecitAyarlari SmsGecitAyarlariniOku()
{
    SmsGecitAyarlari a;
    // Just the exact text "1" switches a gateway on; "true" or an empty value leaves it off.
    a.urlPostAktif = gecit("URL Post SMS Aktif", QStringLiteral("0")) == QLatin1String("1");
    a.xmlPostAktif = gecit("XML Post SMS Aktif", QStringLiteral("0")) == QLatin1String("1");
    a.urlPostAdresi = gecit("URL Post SMS Adresi", QStringLiteral("https://api.kurecell.example.com/kurecellapiV2/api-center/"));
    // The credit address falls back to the sending address read one line earlier, so this order
    // must stay.
    a.urlBakiyeAdresi = gecit("URL Bakiye SMS Adresi", a.urlPostAdresi);
    a.mesajSablonu = gecit("SMS Mesaj XML Sablon",
                           QStringLiteral("<SMS><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum><mesaj>"
                                          "<baslik>[KONU]</baslik><metin>[MESAJ]</metin><alicilar>[TELNO]</alicilar></mesaj>"
                                          "</SMS>"));
    a.krediSablonu = gecit("SMS Get Kredit XML Sablon",
                           QStringLiteral("<RAPOR><oturum><kullanici>[UNAME]</kullanici><sifre>[PWD]</sifre></oturum></RAPOR>"));
    a.mobilusAdresi = gecit("Mobilus SMS Adresi", QStringLiteral("https://gateway.mobilus.example.com/com.mobilus"));
    a.ttmesajAdresi = gecit("TTMesaj Servis Adresi", services::TTMesajServisAdresi);
    return a;
}

QString SmsFirmasi()
{
    return gecit("SMS Firma", {});
}

bool TTMesajSecili(const QString &firma)
{
    // The comparison is exact, so "TTMesaj" does not select the service, nor does the empty
    // default of SmsFirmasi().
    return firma == QLatin1String("ttmesaj");
}

SmsHesabi SmsHesabiniOku()
{
    // The values fill SmsHesabi by position: user, company, password.
    return {hesap("SMS Kullanıcı Kodu", QStringLiteral("CORVANA")), hesap("SMS Şirket", QStringLiteral("CV0001")),
            MuhurluParamGetir(smsSifreleri(), QString::fromLatin1(SmsHesapBolumu), kSifreAnahtari)};
}

bool SmsSifreAnahtariMi(const QString &key)
{
    // Case is ignored, so "sms şifre" is recognised as the password's key too.
    return key.compare(kSifreAnahtari, Qt::CaseInsensitive) == 0;
}

QString SmsSifresiniMuhurle(const QString &password)
{
    // An empty password is stored empty instead of sealed, which keeps "ask when the batch starts"
    // possible.
    return password.isEmpty() ? QString() : smsSifreleri().seal(password);
}
