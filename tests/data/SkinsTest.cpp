/*
 * Covers two separate choices: which skin the program shows, and whether a system language name
 * counts as Turkish. GununTemasi turns a date into one of five skins, and GorunumuAyarla uses it
 * when nothing is stored for the current user. Since GorunumuAyarla reads sdm.User and the stored
 * setting, both must be in place before each call.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "sdm/Settings.h"
#include "sdm/Skins.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"

#include <gtest/gtest.h>

TEST(Skins, DailySkinFollowsTheDaySerial)
{
    // 45000 days after 30 December 1899 is 15 March 2023; 45000 is divisible by 5.
    const QDate base(2023, 3, 15);
    // Stops the test if the count is off, since the order of the names below depends on it.
    ASSERT_EQ(QDate(1899, 12, 30).daysTo(base), 45000);
    // The index is the day serial modulo 5: 45000 gives Caramel, 45003 leaves 3 and gives
    // MoneyTwins.
    const QStringList expected = {QStringLiteral("Caramel"), QStringLiteral("Lilian"), QStringLiteral("Office2010Blue"),
                                  QStringLiteral("MoneyTwins"), QStringLiteral("Xmas2008Blue")};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GununTemasi(base.addDays(i)), expected[i]) << i;
}

TEST(Skins, StoredSkinsWinOverTheDailyOne)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    sdm.User.clear();
    // Reset so that the values checked below can only come from the call.
    sdm.dxSkinC = {};
    const TestDay day;
    sdm.GorunumuAyarla();
    EXPECT_EQ(sdm.dxSkinC.SkinName, day.expected(sdm.dxSkinC.SkinName, GununTemasi)) << "nothing stored: the day's skin";
    EXPECT_FALSE(sdm.dxSkinC.NativeStyle);

    // The key is the user name followed by " Tema", so each user has a separate skin.
    ParamYaz(QStringLiteral("Gorunum"), QStringLiteral("AYSE Tema"), QStringLiteral("Lilian"));
    sdm.User = QStringLiteral("AYSE");
    sdm.GorunumuAyarla();
    EXPECT_EQ(sdm.dxSkinC.SkinName, QStringLiteral("Lilian")) << "the user's own skin";
    EXPECT_EQ(sdm.LCF.SkinName, QStringLiteral("Lilian"));

    // "Native" acts as a switch and not as a skin name: it turns on NativeStyle in both objects.
    ParamYaz(QStringLiteral("Gorunum"), QStringLiteral("AYSE Tema"), QStringLiteral("Native"));
    sdm.GorunumuAyarla();
    EXPECT_TRUE(sdm.dxSkinC.NativeStyle);
    EXPECT_TRUE(sdm.LCF.NativeStyle);
    sdm.User.clear();
}

TEST(SystemLanguage, TurkishMarksAreCaseSensitive)
{
    struct Row {
        const char *name;
        bool turkish;
    };
    const Row rows[] = {{"Turkish", true}, {"TÜRKÇE (Türkiye)", true}, {"turkish", false}, {"English", false}};
    for (const Row &row : rows) {
        SistemDiliAdiniAyarla(QString::fromUtf8(row.name));
        EXPECT_EQ(SistemDiliTurkceMi(), row.turkish) << row.name;
    }
    // The name set in the loop stays in force between calls, so it is emptied for later tests.
    SistemDiliAdiniAyarla({});
}
