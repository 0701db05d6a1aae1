/*
 * Builds the settings FtpClient logs in with and names the remote folder of each program kind. The
 * readers of the section all take their key from one section name. One SealedSecrets object serves
 * both for sealing a typed password and for reading the stored one.
 */
#include "ftp/FtpAyarlari.h"

#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/SealedSecrets.h"
#include "sdm/Settings.h"

namespace {

const QString kBolum = QStringLiteral("ftp params");

// The maker's site: the host and the account are placeholders until an installation
// sets its own; each program kind has its folder there.
const char *const kSunucu = "ftp.example.com";
const char *const kHesap = "corvana";
// The names are read with fromLatin1, so an entry must stay within Latin-1.
const struct {
    int programTuru;
    const char *ad;
} kKlasorler[] = {{ProgramTuruOtel, "Otel"},         {ProgramTuruPos, "Pos"},
                  {ProgramTuruKpz, "Kpz"},           {ProgramTuruMuhasebe, "Muhasebe"},
                  {ProgramTuruPersonel, "Personel"}, {ProgramTuruSpa, "Spa"},
                  {ProgramTuruHastane, "Hastane"}};

// Built on the first call and then shared, so a password is unsealed with the same key file and
// prefix it was sealed with.
const SealedSecrets &ftpSifreleri()
{
    static const SealedSecrets secrets({QStringLiteral("CorvanaFtp.key"), QStringLiteral("CFP1:"),
                                        QStringLiteral("FTP şifresinin"), QStringLiteral("ftp şifresi")});
    return secrets;
}

} // namespace

QString FtpSifresiniMuhurle(const QString &password)
{
    return password.isEmpty() ? QString() : ftpSifreleri().seal(password);
}

// Splits at the last colon, and only when a number from 1 to 65535 follows: "a.example:2121" gives
// host "a.example" and port 2121. "a.example:70000" stays whole and the port keeps its earlier
// value.
void FtpSunucusunuAyarla(FtpSettings &settings, const QString &host)
{
    settings.host = host.trimmed();
    const qsizetype ikiNokta = settings.host.lastIndexOf(QLatin1Char(':'));
    bool sayi = false;
    const int port = ikiNokta > 0 ? settings.host.mid(ikiNokta + 1).toInt(&sayi) : 0;
    if (sayi && port > 0 && port <= 65535) {
        settings.host.truncate(ikiNokta);
        settings.port = port;
    }
}

FtpSettings FtpAyarlariniOku()
{
    FtpSettings s;
    FtpSunucusunuAyarla(s, ParamGetir(kBolum, QStringLiteral("host II"), QString::fromLatin1(kSunucu)));
    s.userName = ParamGetir(kBolum, QStringLiteral("username II"), QString::fromLatin1(kHesap)).trimmed();
    const QString sifreAnahtari = QStringLiteral("password II");
    const QString kurulumSifresi = KurulumAyari(kBolum, sifreAnahtari);
    // The fallback is handed over sealed, as a stored value would be, so the plain installation
    // password is sealed first.
    s.password = MuhurluParamGetir(ftpSifreleri(), kBolum, sifreAnahtari,
                                   kurulumSifresi.isEmpty() ? QString() : ftpSifreleri().seal(kurulumSifresi));
    // Anything but "1", "true" included, leaves TLS optional.
    s.tls = ParamGetir(kBolum, QStringLiteral("TLS Zorunlu"), QStringLiteral("0")).trimmed() == QLatin1String("1")
                ? FtpTls::Required
                : FtpTls::WhenOffered;
    s.extraCaFile = KurulumDosyasi(kBolum, QStringLiteral("CA Sertifika Dosyasi"));
    return s;
}

QString FtpUzakKoku(int programTuru)
{
    for (const auto &k : kKlasorler)
        if (k.programTuru == programTuru)
            return QString::fromLatin1(k.ad) + QLatin1Char('/');
    return ParamProgramAdi + QLatin1Char('/');
}
