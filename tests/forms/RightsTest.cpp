/*
 * Tests how a group's right on a form is decided: by its row in USERD if there is one, otherwise
 * by the defaults of the level in the global KullaniciSeviyesi. Rights are numbered codes from 1
 * to 10, and several tests guard against "10" being read as "1". Rows and level are set before the
 * first question, because an answer stays cached until the cache is emptied. The remaining tests
 * cover a failed read and the SQL condition built from the user's branch.
 */
#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"

#include <gtest/gtest.h>

namespace {

// USERD columns by right code.
const char *const kColumns[] = {"LISTE", "EKLE", "YENILE", "SIL", "SEC", "COGALT", "YAZDIR", "RAPOR", "DETAY", "GORUNTULE"};

// Adds one USERD row. Code n belongs to kColumns[n - 1], so codes {"3"} set YENILE to 1 and the
// other nine columns to 0. Codes are compared as whole list entries, so "10" does not also set
// LISTE. Group and form are bound as parameters, which lets a form name hold an apostrophe.
void userdRow(TCorvanaDB &db, const QString &group, const QString &form, const QStringList &codes)
{
    QStringList values;
    for (int i = 0; i < 10; ++i)
        values << (codes.contains(QString::number(i + 1)) ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList columns;
    for (const char *c : kColumns)
        columns << QString::fromLatin1(c);
    db.Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, %1) VALUES (?, ?, %2)")
                   .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
               {group, form});
}

struct RightsCase {
    const char *fault;
    const char *row;  // granted codes of the group's USERD row, comma-separated; nullptr: no row
    int level;
    const char *code;
    bool expected;
};

// Rows with codes test the USERD row, which wins even over level 4; rows with nullptr test the
// defaults. Those grow by level: 2 opens and prints, 3 adds code 3, 4 adds code 4, and code 10 is
// missing even at level 4.
const RightsCase kRights[] = {
    {"view_right_does_not_grant_open", "10", 4, "1", false},
    {"view_right_itself", "10", 0, "10", true},
    {"open_and_view_both_read", "1,10", 0, "1", true},
    {"open_does_not_grant_view", "1,2", 0, "10", false},
    {"row_wins_over_level_defaults", "1", 4, "4", false},
    {"all_ten_rights", "1,2,3,4,5,6,7,8,9,10", 0, "9", true},
    {"level2_default_opens", nullptr, 2, "1", true},
    {"level2_default_cannot_edit", nullptr, 2, "3", false},
    {"level2_default_cannot_delete", nullptr, 2, "4", false},
    {"level2_default_selects_and_prints", nullptr, 2, "7", true},
    {"level3_default_edits", nullptr, 3, "3", true},
    {"level3_default_cannot_delete", nullptr, 3, "4", false},
    {"level4_default_deletes", nullptr, 4, "4", true},
    {"level4_default_has_no_view", nullptr, 4, "10", false},
    {"level0_default_nothing", nullptr, 0, "1", false},
};

// Googletest finds this through the type's namespace and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const RightsCase &c, std::ostream *os)
{
    *os << c.fault;
}

class RightsMatrix : public ::testing::TestWithParam<RightsCase> {};

} // namespace

TEST_P(RightsMatrix, WholeCodesFromTheRowOrTheLevel)
{
    FormsProgram p;
    const RightsCase &c = GetParam();
    // Without a row the table stays empty for this group, which sends the question to the level's
    // defaults.
    if (c.row)
        userdRow(p.db(), QStringLiteral("GRUP"), QStringLiteral("Müşteri Kartı"), QString::fromLatin1(c.row).split(QLatin1Char(',')));
    KullaniciSeviyesi = c.level;
    EXPECT_EQ(YetkiVarmi(QStringLiteral("GRUP"), QStringLiteral("Müşteri Kartı"), QString::fromLatin1(c.code)), c.expected);
}

// The case name becomes part of the test name, so it must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RightsMatrix, ::testing::ValuesIn(kRights),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(Rights, RightsStringsSplitIntoWholeCodes)
{
    // The codes are stored without separators, so a 1 followed by 0 has to be taken as 10: "110"
    // gives 1 and 10, not 1, 1 and 0.
    EXPECT_EQ(YetkiKodlari(QStringLiteral("12345678910")),
              (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(YetkiKodlari(QStringLiteral("110")), (QStringList{"1", "10"}));
    EXPECT_EQ(YetkiKodlari(QStringLiteral("10")), QStringList{"10"});
    // The adjacent literals join to "125678934": the common codes, then 3, then 4.
    EXPECT_EQ(VarsayilanYetkiMetni(4), QStringLiteral("1256789" "3" "4"));
    EXPECT_EQ(VarsayilanMenuYetkiMetni(1), QStringLiteral("123456789"));
    EXPECT_EQ(VarsayilanMenuYetkiMetni(0), QString());
}

TEST(Rights, CacheLivesUntilEmptiedAndMenuKeysFollowTheOpenRight)
{
    FormsProgram p;
    KullaniciSeviyesi = 1;
    EXPECT_TRUE(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart")));
    EXPECT_TRUE(YetkiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart MENU"), QStringLiteral("9")))
        << "the open test caches the MENU key with its own default";
    // A row with ten zeros is still a row, so once it is read the level's defaults no longer
    // apply.
    userdRow(p.db(), QStringLiteral("GRUP"), QStringLiteral("Kart"), {});
    EXPECT_TRUE(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart"))) << "cached";
    EXPECT_TRUE(YetkiHafizasiniTemizle());
    EXPECT_FALSE(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart"))) << "the row with no rights is read now";

    // The apostrophe would end an SQL text early if the name were pasted into the query.
    userdRow(p.db(), QStringLiteral("GRUP"), QStringLiteral("Ali'nin Formu"), {QStringLiteral("3")});
    EXPECT_TRUE(YenilemeYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Ali'nin Formu")));
    EXPECT_FALSE(SecmeYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Ali'nin Formu")));
}

TEST(Rights, AFailedReadGrantsNothingAndIsNotCached)
{
    FormsProgram p;
    KullaniciSeviyesi = 4;
    // With showing and saving of errors both off, the failed read must pass silently and simply
    // refuse.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("0"));
    p.db().Execute(QStringLiteral("DROP TABLE USERD"));
    EXPECT_FALSE(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart"))) << "no fall-back to the level's defaults";
    EXPECT_TRUE(p.sink().errors().isEmpty());

    // The new table is empty, so level 4's default answers yes. Had the earlier refusal been
    // cached, this would still be no.
    p.db().Execute(QStringLiteral("CREATE TABLE USERD (KODU VARCHAR(15), FORM VARCHAR(50), LISTE BIT, EKLE BIT, YENILE BIT, "
                                  "SIL BIT, SEC BIT, COGALT BIT, YAZDIR BIT, RAPOR BIT, DETAY BIT, GORUNTULE BIT)"));
    EXPECT_TRUE(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Kart"))) << "the next read is made";

    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"));
    p.db().Execute(QStringLiteral("DROP TABLE USERD"));
    // Asks about another form because "Kart" is cached by now and would be answered without a
    // read.
    EXPECT_THROW(AcmaYetkisiVarmi(QStringLiteral("GRUP"), QStringLiteral("Diğer")), SilentAbort)
        << "a shown read error ends the action";
    EXPECT_EQ(p.sink().errors().size(), 1);
}

TEST(Rights, BranchCondition)
{
    // The id goes in behind a 0, "5" as 05. With no branch the condition becomes 1=1, which is
    // true for any row and still fits into a larger WHERE.
    KullaniciSubeID = QStringLiteral("5");
    SubeKosulunuAyarla();
    EXPECT_EQ(SubeKosulu, QStringLiteral(" (SUBEID=05 OR SUBEID IS NULL OR SUBEID=0) "));
    KullaniciSubeID.clear();
    SubeKosulunuAyarla();
    EXPECT_EQ(SubeKosulu, QStringLiteral(" 1=1 "));
}
