/*
 * Checks how settings travel between callers, the in-memory cache and storage, which is the CONFIG
 * table for ParamGetir and ParamYaz and files for IniYaz and TanimDosyasiOku. A read may be
 * answered by the cache, so a test that needs to see the table counts rows with configRows or
 * calls ParamHafizasiniTemizle first. Each test builds its own TestProgram, and start() comes
 * before the first use of db(). Messages raised on the way are collected by program.sink(), which
 * also supplies prepared answers.
 */
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Asks the table directly, past the cache. The names are bound as parameters, so an apostrophe in
// them needs no escaping, and COUNT(*) returns a row holding 0 even when nothing matches.
int configRows(TCorvanaDB &db, const QString &section, const QString &key)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR = ? AND KEYNAME = ?"),
                             {section, key});
    q.next();
    return q.value(0).toInt();
}

} // namespace

TEST(Settings, FirstReadStoresTheDefaultLaterReadsComeFromTheCache)
{
    TestProgram program;
    program.start();
    EXPECT_EQ(ParamGetir(QStringLiteral("Web"), QStringLiteral("Kayıt Sayısı"), QStringLiteral("300")), QStringLiteral("300"));
    EXPECT_EQ(configRows(program.db(), QStringLiteral("Web"), QStringLiteral("Kayıt Sayısı")), 1);
    // A different default tells the two sources apart: 999 would mean that the stored 300 had been
    // missed.
    EXPECT_EQ(ParamGetir(QStringLiteral("Web"), QStringLiteral("Kayıt Sayısı"), QStringLiteral("999")), QStringLiteral("300"));
    EXPECT_EQ(configRows(program.db(), QStringLiteral("Web"), QStringLiteral("Kayıt Sayısı")), 1);
    // The database compares like the suite's: another case finds the same row.
    ParamHafizasiniTemizle();
    EXPECT_EQ(ParamGetir(QStringLiteral("WEB"), QStringLiteral("KAYIT SAYISI"), QStringLiteral("1")), QStringLiteral("300"));
}

TEST(Settings, ApostrophesAndTurkishLettersRoundTrip)
{
    TestProgram program;
    program.start();
    const QString value = QStringLiteral("O'Neil'in Şifresi: ığüşöç İ");
    ParamYaz(QStringLiteral("Bölüm'1"), QStringLiteral("Anahtar'"), value);
    // Without this the cache could hand the value back and the trip through SQL would go untested.
    ParamHafizasiniTemizle();
    EXPECT_EQ(ParamGetir(QStringLiteral("Bölüm'1"), QStringLiteral("Anahtar'"), {}), value);
}

TEST(Settings, PerComputerSettingsLiveUnderTheComputersSection)
{
    TestProgram program;
    program.start();
    PCParamYaz(QStringLiteral("Printer"), QStringLiteral("X"), QStringLiteral("1"));
    // On a computer named PC1 the section would be "PC1-Printer". Callers pass plain "Printer" to
    // both functions, which add the prefix themselves.
    EXPECT_EQ(configRows(program.db(), BilgisayarAdiGetir() + QStringLiteral("-Printer"), QStringLiteral("X")), 1);
    EXPECT_EQ(PCParamGetir(QStringLiteral("Printer"), QStringLiteral("X"), QStringLiteral("0")), QStringLiteral("1"));
}

TEST(Settings, AFailedReadIsNotCachedAsEmpty)
{
    TestProgram program;
    program.start();
    // Renaming makes the query fail while leaving the table easy to put back.
    program.db().Execute(QStringLiteral("ALTER TABLE CONFIG RENAME TO CONFIG_OLD"));
    // A failed read gives an empty text, not the default "d", which is for a setting that has no
    // row.
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QString());
    program.db().Execute(QStringLiteral("ALTER TABLE CONFIG_OLD RENAME TO CONFIG"));
    // Had the empty result been cached it would come back here; "d" shows that the table was asked
    // again.
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST(Settings, CacheIsKeptPerProgramName)
{
    TestProgram program;
    program.start();
    ParamKaydet(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("otel"), QStringLiteral("HOTEL"));
    // Section and key equal those of the write above, so a cache keyed by these two alone would
    // answer "spa" for HOTEL as well.
    ParamKaydet(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("spa"), QStringLiteral("SPA"));
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), {}, QStringLiteral("HOTEL")), QStringLiteral("otel"));
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), {}, QStringLiteral("SPA")), QStringLiteral("spa"));
}

TEST(Settings, AFailedWriteKeepsTheOldValue)
{
    TestProgram program;
    program.start();
    ParamYaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("eski"));
    // Make every insert into CONFIG fail after the delete has run.
    program.db().Execute(QStringLiteral(
        "CREATE TRIGGER NO_INSERT BEFORE INSERT ON CONFIG BEGIN SELECT RAISE(ABORT, 'yazılamaz'); END"));
    ParamYaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("yeni"));
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("yazılamaz")});
    // RAISE(ABORT) undoes only the failing insert, so the row survives only if the delete before
    // it is rolled back too.
    EXPECT_EQ(configRows(program.db(), QStringLiteral("S"), QStringLiteral("K")), 1);
    // Forces the next read to the table, so "eski" is what is really stored and not a remembered
    // value.
    ParamHafizasiniTemizle();
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), {}), QStringLiteral("eski"));
}

TEST(Settings, NumbersWithACommaAreOfferedForCorrection)
{
    TestProgram program;
    program.start();
    ParamYaz(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("12,5"));
    // The answer has to be waiting beforehand, since the question is asked inside ParamSayiGetir.
    program.sink().answer(OnayCevabi::Evet);
    // Under the Turkish number format the corrected "12.5" does not convert: 0 after the message.
    EXPECT_EQ(ParamSayiGetir(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("0")), 0.0);
    // The correction is saved even though the call itself returned 0.
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("N"), {}), QStringLiteral("12.5"));
    EXPECT_EQ(program.sink().messages().size(), 1);
}

TEST(Settings, TanimDosyasiOkuWritesTheDefaultBack)
{
    // No start() here: the test touches only a definition file below the program's path.
    TestProgram program;
    EXPECT_EQ(TanimDosyasiOku(QStringLiteral("Cari"), {}, {}, QStringLiteral("5")), QStringLiteral("5"));
    // The value lands under XXX for both section and key, the names used when the caller leaves
    // the two empty.
    EXPECT_EQ(IniFile(program.path(QStringLiteral("Tnm/Cari.Tnm"))).readString(QStringLiteral("XXX"), QStringLiteral("XXX")),
              QStringLiteral("5"));
}

TEST(Settings, TheCacheAnswersOnlyWhileItsSwitchIsOn)
{
    TestProgram program;
    program.start();
    ParamYaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    QString value;
    EXPECT_TRUE(ParamHafizadanOku(QStringLiteral("S"), QStringLiteral("K"), value));
    EXPECT_EQ(value, QStringLiteral("v"));
    ParametreleriHafizadaTut = false;
    // Emptied so that the check below can show that a miss leaves the caller's variable alone.
    value.clear();
    EXPECT_FALSE(ParamHafizadanOku(QStringLiteral("S"), QStringLiteral("K"), value));
    EXPECT_TRUE(value.isEmpty());
    // The switch is a global, so leaving it off would change how later tests read.
    ParametreleriHafizadaTut = true;
}

TEST(Settings, IniValuesInTheCacheNeverAnswerAConfigRead)
{
    TestProgram program;
    program.start();
    IniYaz(QStringLiteral("Ayarlar"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("ini"));
    EXPECT_EQ(IniOku(QStringLiteral("Ayarlar"), QStringLiteral("S"), QStringLiteral("K"), {}), QStringLiteral("ini"));
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("config")), QStringLiteral("config"));
    // The read before this one left "config" for the same section and key, and that must not
    // replace the ini value either.
    EXPECT_EQ(IniOku(QStringLiteral("Ayarlar"), QStringLiteral("S"), QStringLiteral("K"), {}), QStringLiteral("ini"));
}
