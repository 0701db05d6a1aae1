/*
 * Follows the start-up of the data module through TestProgram.start(): which tables, views,
 * settings and globals are in place afterwards, and what stays undone when a step stops. Tests
 * that need another starting point change the databases, the INI file or the globals before
 * start(), because the start-up steps run inside that call. ProgramTuru and the setting globals
 * are shared between tests, so a test sets the ones it depends on. The last tests cover
 * disconnecting and a run in which no database is chosen.
 */
#include "TestProgram.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/Connections.h"
#include "sdm/EFaturaModu.h"
#include "sdm/Globals.h"
#include "sdm/LanguageTables.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/StatementLogging.h"
#include "sdm/TFSDM.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Runs SQL on a database of the program folder before the data module exists.
void seed(const QString &catalog, const QString &sql)
{
    // A local connection with its own name, separate from those the module opens later; it goes
    // away when the function returns.
    TCorvanaDB db(QStringLiteral("seed"));
    db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=DB").arg(catalog));
    db.Execute(sql);
}

// A query without a row gives -1, which cannot be mistaken for a count of 0.
int count(TCorvanaDB &db, const QString &sql)
{
    QSqlQuery q = db.Execute(sql);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(DataModuleStart, PreparesTablesViewsLanguagesAndTheBusinessDate)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    // A clean start-up reports nothing at all; if it did, the joined error texts appear in the
    // test output.
    EXPECT_TRUE(program.sink().entries().isEmpty()) << program.sink().errors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TabloVarmi(QStringLiteral("ERISIM")));
    EXPECT_TRUE(TabloVarmi(QStringLiteral("OTEL")));
    EXPECT_TRUE(TabloVarmi(QStringLiteral("TDMENU")));
    EXPECT_TRUE(TabloVarmi(QStringLiteral("TDCONNSTR")));
    EXPECT_TRUE(ViewVarmi(QStringLiteral("LOGLISTESI")));
    EXPECT_EQ(count(*sdm.DB, QStringLiteral("SELECT COUNT(*) FROM PTARIH")), 1) << "today's date is stored";
    EXPECT_EQ(count(*sdm.DBSetup, QStringLiteral("SELECT COUNT(*) FROM LANGCODE")), 10);
    EXPECT_EQ(count(*sdm.DBSetup, QStringLiteral("SELECT COUNT(*) FROM LANGCODE WHERE LANGCODE='FA' AND LANGNAME='PERSIAN'")),
              1);
    EXPECT_EQ(SunucuOrnekAdi, QStringLiteral("VESNOSQL"));
    EXPECT_EQ(DilKodu, QStringLiteral("tr"));
    EXPECT_FALSE(YabanciArayuz);
    EXPECT_FALSE(sdm.dxSkinC.SkinName.isEmpty()) << "a skin is chosen";
    EXPECT_TRUE(MenuDosyasi.startsWith(program.path(QStringLiteral("MNU/"))));
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("RPR"))).isDir());
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("TSR"))).isDir());

    // Every start-up setting has its row now.
    for (const char *key : {"UZUNSQL Log tutma aktif", "Semsi Takvim Aktif", "MDI Sistem Std Olarak Aktif",
                            "Log Tutma Aktif", "Parametreleri Hafızada Tut"})
        EXPECT_EQ(count(*sdm.DB, QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR='Sistem' AND KEYNAME='%1'")
                                     .arg(QString::fromUtf8(key))),
                  1)
            << key;
}

TEST(DataModuleStart, BusinessDateIsLeftAloneForOtherKindsOrWhenSwitchedOff)
{
    struct Row {
        const char *fault;
        int kind;
        const char *iniSwitch;
    };
    // The labels name the fault a failing row would reveal. The first two keep the switch at 1, so
    // only the program kind can hold the date back; the third is the hotel kind, so only the
    // switch can.
    const Row rows[] = {{"KPZ_program_stores_a_date", ProgramTuruKpz, "1"},
                        {"accounting_program_stores_a_date", ProgramTuruMuhasebe, "1"},
                        {"switch_off_still_stores_a_date", ProgramTuruOtel, "0"}};
    for (const Row &row : rows) {
        TestProgram program;
        ProgramTuru = row.kind;
        // The accounting kind gets the settings under the name DataMuh.Ini as well. QFile::copy
        // does not replace an existing file, so the copy has to come before DBIniYaz, which might
        // create the target.
        if (row.kind == ProgramTuruMuhasebe)
            QFile::copy(program.path(QStringLiteral("Database.Ini")), program.path(QStringLiteral("DataMuh.Ini")));
        DBIniYaz(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"),
                 QString::fromLatin1(row.iniSwitch));
        TFSDM &sdm = program.start();
        EXPECT_EQ(count(*sdm.DB, QStringLiteral("SELECT COUNT(*) FROM PTARIH")), 0) << row.fault;
        // Reset within the loop, because the global outlives the TestProgram and would otherwise
        // carry over into later tests.
        ProgramTuru = ProgramTuruOtel;
    }
}

TEST(DataModuleStart, PasswordSwitchIsFoldedIntoTheSuiteRow)
{
    TestProgram program;
    // Two programs disagree about the same switch. After start-up a single row under CORVANA is
    // left, and it carries the 1 from POS rather than the 0 from HOTEL.
    seed(QStringLiteral("HOTEL"),
         QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                        "('POS','Sistem','Kullanici Sifreleri Sifreli','1'), ('HOTEL','Sistem','Kullanici Sifreleri Sifreli','0')"));
    TFSDM &sdm = program.start();
    // The query does not restrict PROGNAME, so a leftover row of either program would show up as a
    // second result.
    QSqlQuery q = sdm.DB->Execute(
        QStringLiteral("SELECT PROGNAME, VALUESTR FROM CONFIG WHERE KEYNAME='Kullanici Sifreleri Sifreli'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("CORVANA"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1"));
    EXPECT_FALSE(q.next()) << "only the suite's row stays";
    EXPECT_TRUE(KullaniciSifreleriSifreli);
}

TEST(DataModuleStart, WithoutLangCodeTheEventStopsAndTheRestKeepsItsDefaults)
{
    TestProgram program;
    // Dropping the table makes the language step stop the start-up. The settings seeded next are
    // all switched on, so any that were still loaded would be visible in the globals.
    seed(QStringLiteral("VESNOSETUP"), QStringLiteral("DROP TABLE LANGCODE"));
    seed(QStringLiteral("HOTEL"), QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES "
                                                 "('HOTEL','EFatura','EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,"
                                                 "3=DirekEnt)','2'), ('HOTEL','Sistem','Semsi Takvim Aktif','1'), "
                                                 "('HOTEL','Sistem','UZUNSQL Log tutma aktif','1')"));
    // These start as the opposite of the seeded 2, 1 and 1. Finding them unchanged after start()
    // proves that the settings were not read, which leftovers from another test could otherwise
    // hide.
    EFaturaCalismaYontemi = 0;
    SemsiTakvimAktif = false;
    UzunSqlLogAktif = false;
    TFSDM &sdm = program.start();
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız.")});
    EXPECT_TRUE(sdm.DB->Connected()) << "the module stays usable";
    EXPECT_EQ(EFaturaCalismaYontemi, 0);
    EXPECT_FALSE(SemsiTakvimAktif);
    EXPECT_FALSE(UzunSqlLogAktif);
    EXPECT_TRUE(sdm.dxSkinC.SkinName.isEmpty()) << "no skin set";
    EXPECT_FALSE(sdm.GridEnterIleYenile);
    EXPECT_TRUE(TabloVarmi(QStringLiteral("ERISIM"))) << "the steps before the stop ran";

    // Emptied so that the list below shows the message of the direct call alone.
    program.sink().clear();
    // Called directly, the function passes SilentAbort on to its caller, whereas the same stop
    // during start-up did not come out of start().
    EXPECT_THROW(DilTablolariniHazirla(), SilentAbort) << "on demand it stops its caller the same way";
    EXPECT_EQ(program.sink().errors(), QStringList{QStringLiteral("Tablo bulunamadı önce genel bakımı çalıştırınız.")});
}

TEST(DataModuleStart, DestroyDisconnectsTheMainConnection)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    ASSERT_TRUE(sdm.DB->Connected());
    // Called by hand while the program is still alive, so the state afterwards can be examined;
    // sdm.DB must remain a valid object after this call.
    sdm.DataModuleDestroy();
    EXPECT_FALSE(sdm.DB->Connected());
}

// Without a database in the INI file the choice dialog opens while the module loads.
// Cancelled, the run has no database: one message says the program ends, and what reads
// settings afterwards (the message box itself does) never brings the dialog back.
TEST(DataModuleStart, ACancelledDatabaseChoiceOpensOnceAndSaysTheProgramEnds)
{
    TestProgram program;
    IniFile ini(program.path(QStringLiteral("Database.Ini")));
    ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QString());
    // The change has to be on disk before start() reads the file, otherwise the old database name
    // would be used and no dialog would open.
    ASSERT_TRUE(ini.flush());
    int shown = 0;
    VeritabaniSecimDiyaloguAyarla([&] { ++shown; });
    TFSDM &sdm = program.start();
    EXPECT_FALSE(sdm.DB->Connected());
    // Not even the default x is returned here; callers get an empty string when there is no
    // database to ask.
    EXPECT_EQ(ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Bir Ayar"), QStringLiteral("x")), QString())
        << "a read without a database is no answer";
    EXPECT_THROW(sdm.DB->Execute(QStringLiteral("SELECT 1")), EDatabaseError);
    VeritabaniSecimDiyaloguAyarla(nullptr);
    // Compared only after the setting read and the failed Execute, so the count of one covers
    // those attempts as well as the start-up.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Veritabanı seçilmediği için program kapanıyor.")});
}
