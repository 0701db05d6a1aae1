// The data module's create and destroy events.
#include "messages/MessageSink.h"
#include "sdm/AccessRecord.h"
#include "sdm/BusinessDate.h"
#include "sdm/Connections.h"
#include "sdm/EFaturaModu.h"
#include "sdm/ExchangeRates.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/HotelName.h"
#include "sdm/LanguageTables.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/QueryHelpers.h"
#include "sdm/QueryRunners.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/StatementLogging.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"
#include "text/Formats.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace {

QString sistem(const QString &key, const QString &def)
{
    return ParamGetir(QStringLiteral("Sistem"), key, def);
}

// The comparison is exact: an empty value, "true" or "1 " with a trailing space all count as off.
bool isOne(const QString &value)
{
    return value == QLatin1String("1");
}

// Steps whose failures the create event leaves behind.
template <typename F>
void ignoringErrors(F step)
{
    // A step that throws stops at that point, and globals it had already set keep their new
    // values. Exceptions of other types still pass through.
    try {
        step();
    } catch (const SilentAbort &) {
    } catch (const std::exception &) {
    }
}

// The two lookups are guarded separately, so a failure with the user name does not keep the host
// data from being read.
void readComputerAndUser()
{
    ignoringErrors([] {
        QString name = qEnvironmentVariable("USER");
        if (name.isEmpty())
            name = qEnvironmentVariable("USERNAME");
        // At most 30 characters are kept; a name of 34 loses its last four. When both variables
        // are unset the name is empty.
        WindowsKullaniciAdi = name.left(30);
    });
    ignoringErrors([] {
        QString error;
        // Both values are cleared on failure so that no half-filled pair remains. The error text
        // is dropped.
        if (!HostBilgisiGetir(HostAdi, HostAdresi, error)) {
            HostAdi.clear();
            HostAdresi.clear();
        }
    });
}

// Uses WindowsKullaniciAdi for the menu file name, so readComputerAndUser has to run first.
void readOutputAndMenu()
{
    bool ok = false;
    CiktiTuru = PCParamGetir(QStringLiteral("Printer"),
                             QStringLiteral("Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)"),
                             QStringLiteral("0"))
                    .toInt(&ok);
    // Text that is not a number falls back to 0, the first output kind named in the key. A number
    // outside that list is kept as it is.
    if (!ok)
        CiktiTuru = 0;
    const bool byUser = isOne(ParamGetir(QStringLiteral("Menu"),
                                         QStringLiteral("Kullanıcı Tanımlı Raporlar Network User Name Gore"),
                                         QStringLiteral("0")));
    // One menu file per user or per computer: with the switch on, the user "ayse" gets
    // MNU/ayse.MNU under the program folder; with it off, the computer name takes that place.
    MenuDosyasi = ProgramKlasoru() + QStringLiteral("MNU/") + (byUser ? WindowsKullaniciAdi : BilgisayarAdiGetir()) +
                  QStringLiteral(".MNU");
    ignoringErrors([] { QDir().mkpath(ProgramKlasoru() + QStringLiteral("MNU")); });
    ParametreleriEkrandaGoster =
        isOne(sistem(QStringLiteral("Kullanılan konfigurasyon parametreleri ekranda gorunsun"), QStringLiteral("0")));
}

// The whole function is one guarded step: if reading the rate throws, both currency codes are
// already set but the check for the DOVIZ row below is skipped.
void readCurrency()
{
    ignoringErrors([] {
        // The local code is upper-cased before it is used as a key in DOVIZ; the main currency is
        // kept as stored.
        YerelParaBirimi = ParamGetir(QStringLiteral("TL"), QStringLiteral("TL Kodu"), QStringLiteral("TL")).toUpper();
        AnaParaBirimi = ParamGetir(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
        // Today's rate is only read here; a failure is left behind with the rest of the step.
        KurGetir(AnaParaBirimi, sistem(QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3")),
                 QDate::currentDate());
        // Adds the local currency to DOVIZ when the query finds no row for it, so later starts
        // with the same code do not insert it again.
        if (!QRaporSessizAc(QStringLiteral("SELECT * FROM DOVIZ WHERE KODU=") + TirnakEkle(YerelParaBirimi)))
            QSessizCalistir(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (") + TirnakEkle(YerelParaBirimi) +
                            QLatin1Char(',') + TirnakEkle(QStringLiteral("TURK LIRASI")) + QLatin1Char(')'));
    });
}

// Every program of the suite keeps the switch under the program name CORVANA; rows of
// other program names are folded into it.
void consolidatePasswordSwitch()
{
    // All statements share this condition and differ only in the value or program name added to
    // it, so a change here affects the reads and the DELETE alike.
    const QString where = QStringLiteral(" WHERE SECTIONSTR='Sistem' AND KEYNAME='Kullanici Sifreleri Sifreli'");
    QCalistir(QStringLiteral("SELECT VALUESTR FROM CONFIG") + where + QStringLiteral(" AND VALUESTR='1'"));
    // Has to be taken before the DELETE, which may remove the rows holding the 1, and before the
    // next QCalistir, because the result is read from the shared FSDM->q.
    const bool anyOne = FSDM->q->Active() && !FSDM->q->IsEmpty();
    QCalistir(QStringLiteral("DELETE FROM CONFIG") + where + QStringLiteral(" AND PROGNAME<>'CORVANA'"));
    QCalistir(QStringLiteral("SELECT VALUESTR FROM CONFIG") + where + QStringLiteral(" AND PROGNAME='CORVANA'"));
    // The collected value is used only when no CORVANA row exists. With a single row of another
    // program set to 1, that row is deleted and a CORVANA row with 1 is inserted; an existing
    // CORVANA row keeps its own value.
    if (!FSDM->q->Active() || FSDM->q->IsEmpty())
        QCalistir(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                 "('CORVANA','Sistem','Kullanici Sifreleri Sifreli',") +
                  TirnakEkle(anyOne ? QStringLiteral("1") : QStringLiteral("0")) + QLatin1Char(')'));
    // Read back from the table after the folding, so the global matches the row that was kept or
    // inserted. Any number other than 1 means off.
    KullaniciSifreleriSifreli =
        SQLLookupInt(QStringLiteral("SELECT VALUESTR FROM CONFIG") + where + QStringLiteral(" AND PROGNAME='CORVANA'")) ==
        1;
}

void readListAndReportSettings(TFSDM &sdm)
{
    OtelAdi = OtelAdiGetir();
    // This title comes from the database INI file, while the settings around it are read through
    // ParamGetir.
    RaporStandartUnvan2 = DBIniOku(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), {});
    RaporSQLFiltreleriyleGoster =
        isOne(ParamGetir(QStringLiteral("Rapor Tasarım"),
                         QStringLiteral("Raporlarken SQL i Filitreleri ile Birlikte Göster"), QStringLiteral("0")));
    OzelYetkiYokMesaji = sistem(QStringLiteral("Ozel Yetkiniz Yok Mesajı"), {});
    YetkiKontroluAktif = true;
    // Gives the flag a defined value while its own setting is being read; the next line replaces
    // it with the configured one.
    ParametreleriHafizadaTut = true;
    ParametreleriHafizadaTut = isOne(sistem(QStringLiteral("Parametreleri Hafızada Tut"), QStringLiteral("1")));
    bool ok = false;
    const int count = ParamGetir(QStringLiteral("DataSet"), QStringLiteral("Listelerde Std Kayit Sayisi"),
                                 QStringLiteral("1000"))
                          .toInt(&ok);
    // Text that is not a number gives 1000, the same value DataModuleCreate sets at its start.
    // Zero and negative numbers are taken over unchanged.
    StandartKayitSayisi = ok ? count : 1000;
    // Needs both conditions: when the main connection carries a user code, list logging stays off
    // even if the setting is 1.
    StdListeLogAktif = isOne(sistem(QStringLiteral("Log Tutma Aktif"), QStringLiteral("1"))) && sdm.DB->eUserCode.isEmpty();
    FormAdiKaydetModu = isOne(sistem(QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("0")));
    MizanFarkAlarakHesapla =
        isOne(ParamGetir(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                         QStringLiteral("0")));
    // The default here is 1, so an installation that never set this value runs with the
    // restriction on.
    EkranCiktisinaMudahaleEdilemez = isOne(
        ParamGetir(QStringLiteral("Rapor Tasarim"), QStringLiteral("Ekran Ciktisina Mudahale Edilemesin"), QStringLiteral("1")));
    // Read so that their rows exist in CONFIG; nothing of this program uses them.
    ParamGetir(QStringLiteral("TL"), QStringLiteral("TL Std Kusurat"), QStringLiteral("2"));
    ParamGetir(QStringLiteral("Fatura"), QStringLiteral("Tutar alanlari kusurat basamak sayisi"), QStringLiteral("2"));
    ParamGetir(QStringLiteral("TL"), QStringLiteral("Borc Gosterim Simgesi"), QStringLiteral("B"));
    ParamGetir(QStringLiteral("TL"), QStringLiteral("Alacak Gosterim Simgesi"), QStringLiteral("A"));
    const QString mdi = sistem(QStringLiteral("MDI Sistem Std Olarak Aktif"), QStringLiteral("1"));
    MDISistemAktif = mdi.isEmpty() || isOne(mdi);  // an empty value counts as on
}

void readSlowStatementAndListSettings()
{
    UzunSqlLogAktif = isOne(sistem(QStringLiteral("UZUNSQL Log tutma aktif"), QStringLiteral("0")));
    double limit = 3;
    // The limit is converted into a local variable and reset to 3 when the text is not a number,
    // so the global never receives a partly converted value.
    if (!MetniSayiyaCevir(sistem(QStringLiteral("UZUNSQL logu icin alt limit (3 sn.)"), QStringLiteral("3")), &limit))
        limit = 3;
    UzunSqlAltLimiti = limit;
    // The result is not used here.
    ParamGetir(QStringLiteral("Otel"), QStringLiteral("Hotel Database Name"), {});
    ListelerKoyuGorunsun = isOne(sistem(QStringLiteral("Ekranda Listeler Koyu Formatta Gorunsun"), QStringLiteral("0")));
    ParamGetir(QStringLiteral("Onburo Indexleri"),
               QStringLiteral("Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin"),
               QStringLiteral("0"));
}

// Depends on YabanciArayuz, which DataModuleCreate derives from DilKodu beforehand. A failure
// leaves the start-up running without the translated texts.
void setUpLocalizer(TFSDM &sdm)
{
    ignoringErrors([&sdm] {
        const QString file = ProgramKlasoru() + QStringLiteral("DB/Turkce.ini");
        // The tests run from left to right, so with a foreign interface the parameter is not even
        // read. A missing file leaves the localizer untouched.
        if (YabanciArayuz ||
            !isOne(ParamGetir(QStringLiteral("Genel"), QStringLiteral("Formlarda Turkce Aktif"), QStringLiteral("1"))) ||
            !QFile::exists(file))
            return;
        // The localizer is switched off while its file name changes and on again afterwards.
        sdm.cxLocalizer1.Active = false;
        sdm.cxLocalizer1.FileName = file;
        sdm.cxLocalizer1.Active = true;
        sdm.cxLocalizer1.Locale = 1055;
    });
}

} // namespace

// The order of the steps matters: connection parameters come before the settings read from the
// database, the user name before the menu file, and the language before the localizer. Only the
// steps wrapped in ignoringErrors survive an exception; one thrown elsewhere ends the event at
// that point.
void TFSDM::DataModuleCreate()
{
    // 1. Values of the run.
    BarRenkIndeksi = int(QRandomGenerator::global()->bounded(quint32(BarRenkleri().size())));
    SirketBaglantiCumlesi.clear();
    SunucuOrnekAdi = QStringLiteral("VESNOSQL");
    RaporKlasoruAdi = QStringLiteral("RPR");
    FR3KlasoruAdi = QStringLiteral("FR3");
    FRFKlasoruAdi = QStringLiteral("FRF");
    // Holds until readListAndReportSettings replaces it with the configured count.
    StandartKayitSayisi = 1000;
    KullaniciSeviyesi = 0;
    SeciliVeritabaniAdi.clear();

    // 2-3. Connection parameters and the change-log view.
    BaglantiBilgileriniOku();
    // USER and TABLE are reserved words in SQL Server, hence the brackets; the view renames them
    // to KULLANICI and TABLOADI, so queries on it need none.
    SQLViewYarat(QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
                 QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,"
                                "DEGISIKLIK FROM [LOG] WITH(NOLOCK) "),
                 false, true);
    BekleFormuKapat();

    // 4-7. This computer, output and menu, the business date.
    FormAlanAdi = QStringLiteral(" FORM ");
    readComputerAndUser();
    ExcelArkaPlanRenkleri =
        isOne(ParamGetir(QStringLiteral("Excel"), QStringLiteral("Excelde Background Renkleri Kullan"), QStringLiteral("1")));
    readOutputAndMenu();
    ProgramTarihiGetir();

    // 8-10. Currency, language, folders.
    readCurrency();
    if (DilKodu.isEmpty())
        DilKodu = QStringLiteral("tr");
    // The comparison ignores case: "TR" counts as Turkish, "en" as a foreign interface. An empty
    // code has become "tr" by now.
    YabanciArayuz = DilKodu.compare(QLatin1String("tr"), Qt::CaseInsensitive) != 0;
    RPRKlasoruGetir();
    TSRKlasoruGetir();
    KullaniciKlasoruHazirla();

    // 11-12. The password switch, list and report settings.
    consolidatePasswordSwitch();
    readListAndReportSettings(*this);

    // 13. Tables of this program and the setup database's language tables; a setup
    // database without LANGCODE ends the event here.
    ErisimVeOtelTablolariniHazirla();
    // An exception from this call is not caught here and skips everything below: the two menu and
    // connection tables, the slow-statement limit, the localizer and the calendar switch.
    DilTablolariniHazirla();
    // The column definitions use IDENTITY and ON [PRIMARY], which are SQL Server syntax, so other
    // database kinds are left out.
    if (SQLServerModu) {
        TabloYoksaYarat(QStringLiteral("TDMENU"), QStringLiteral("MENUID"),
                        QStringLiteral("[MENUID] [int] IDENTITY (1, 1) NOT NULL , [FORMADI] [nvarchar] (50) NULL , "
                                       "[CAPTION] [nvarchar] (200) NULL , [USTMENU] [int] NULL , "
                                       "[TUR] [nvarchar] (15) NULL , [KOMUT] [nvarchar] (200) NULL ) ON [PRIMARY] "));
        TabloYoksaYarat(QStringLiteral("TDCONNSTR"), QStringLiteral("TDCONNSTRID"),
                        QStringLiteral("[TDCONNSTRID] [int] IDENTITY (1, 1) NOT NULL , "
                                       "[DEFAULTSTR] [nvarchar] (250) NULL , [CONNSTR] [nvarchar] (250) NULL , "
                                       "[ADI] [nvarchar] (50) NULL , [DBNAME] [nvarchar] (50) NULL ) ON [PRIMARY] "));
    }

    // 14-16. Slow statements, list style, localizer, skins, e-invoice mode, calendar.
    readSlowStatementAndListSettings();
    setUpLocalizer(*this);
    GorunumuAyarla();
    EFaturaCalismaYontemiOku();
    SemsiTakvimAktif = isOne(sistem(QStringLiteral("Semsi Takvim Aktif"), QStringLiteral("0")));
    GridEnterIleYenile =
        isOne(ParamGetir(QStringLiteral("StdList"), QStringLiteral("Gridde Enter ile Yenile çalışsın"), QStringLiteral("0")));
}

void TFSDM::DataModuleDestroy()
{
    // Only the main connection is closed here; DBSetup is not touched.
    DB->setConnected(false);
}
