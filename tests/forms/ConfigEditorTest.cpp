/*
 * Checks the settings editor against the CONFIG table, the settings cache and the change log. A
 * test seeds values through ParamGetir or ParamYaz, edits them through the form's data set and
 * compares what the grid shows, what the table holds and what the program reads back. These can
 * differ on purpose: the cache keeps a value it has read until the editor closes, and secrets are
 * shown as a mask. The cache and its switch are shared by the whole program, so the fixture
 * empties the first and restores the second.
 */
#include "FormsFixture.h"

#include "FormlariHazirla.h"
#include "config/TFConfig.h"
#include "db/TCorvanaDB.h"
#include "dbctrls/TDBEdit.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "messages/MessageSink.h"
#include "opener/IslemSifreleri.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Globals.h"
#include "sdm/MailService.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// A forms program with a few settings, the cache on, and the settings editor open.
class ConfigEditor : public ::testing::Test {
protected:
    // The switch is saved before it is turned on, and the cache is emptied so that no value read
    // earlier can answer for this test.
    void SetUp() override
    {
        FormlariHazirla();
        setMessageSink(&p.sink());
        MetinCevirmeniAyarla(nullptr);
        m_hafizadaTut = ParametreleriHafizadaTut;
        ParametreleriHafizadaTut = true;
        ParamHafizasiniTemizle();
    }
    // The form goes first, because closing it also touches the cache; the emptying after it leaves
    // nothing for the next test.
    void TearDown() override
    {
        FormuSerbestBirak(f);
        ParamHafizasiniTemizle();
        ParametreleriHafizadaTut = m_hafizadaTut;
    }
    // Keeps the latest form in f for TearDown. A test that opens the editor a second time closes
    // the first one before it does so.
    TFConfig &editor()
    {
        f = new TFConfig;
        f->Hazirla();
        f->show();
        return *f;
    }
    // Moves to the row of a key.
    void bul(TFConfig &e, const QString &section, const QString &key)
    {
        // Section and key are compared together, and the cursor stays on the first match. PROGNAME
        // is not looked at.
        for (e.tDBG->First(); !e.tDBG->Eof(); e.tDBG->Next())
            if (e.tDBG->FieldByName(QStringLiteral("SECTIONSTR")).AsString() == section &&
                e.tDBG->FieldByName(QStringLiteral("KEYNAME")).AsString() == key)
                return;
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    // Edits as the user would, through the form's data set, so whatever the editor does on a
    // change takes part; plain SQL would pass it by. The cursor stays on the edited row.
    void degistir(TFConfig &e, const QString &section, const QString &key, const QString &value)
    {
        bul(e, section, key);
        e.tDBG->Edit();
        e.tDBG->FieldByName(QStringLiteral("VALUESTR")).setValue(value);
        e.tDBG->Post();
    }
    QString saklanan(const QString &section, const QString &key)
    {
        QSqlQuery q = p.db().Execute(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR=? AND KEYNAME=?"),
                                     {section, key});
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    // RecNo counts from 1 and the model's rows from 0, so record 3 is row 2. The display text is
    // read, which is where the mask appears.
    QString hucre(TFConfig &e, const QString &field)
    {
        return e.DBG->model()->index(e.tDBG->RecNo() - 1, e.DBG->columnOfField(field)).data().toString();
    }

    FormsProgram p;
    QPointer<TFConfig> f;
    bool m_hafizadaTut = false;
};

} // namespace

TEST_F(ConfigEditor, CacheKeepsAReadValueUntilTheEditorClosesAndTakesANewKeyAtOnce)
{
    // This first read also creates the row with its default "1", which the editor can then find,
    // and puts the value into the cache.
    EXPECT_EQ(ParamGetir(QStringLiteral("Test"), QStringLiteral("Eski"), QStringLiteral("1")), QStringLiteral("1"));
    auto &e = editor();
    EXPECT_EQ(e.LDB->text(), QStringLiteral("HOTEL"));
    degistir(e, QStringLiteral("Test"), QStringLiteral("Eski"), QStringLiteral("2"));
    EXPECT_EQ(saklanan(QStringLiteral("Test"), QStringLiteral("Eski")), QStringLiteral("2"));
    EXPECT_EQ(ParamGetir(QStringLiteral("Test"), QStringLiteral("Eski"), QStringLiteral("1")), QStringLiteral("1"))
        << "the value read before stays until the editor closes";

    e.tDBG->Append();
    EXPECT_EQ(e.tDBG->FieldByName(QStringLiteral("PROGNAME")).AsString(), ParamProgramAdi);
    e.tDBG->FieldByName(QStringLiteral("SECTIONSTR")).setValue(QStringLiteral("Test"));
    e.tDBG->FieldByName(QStringLiteral("KEYNAME")).setValue(QStringLiteral("Yeni"));
    e.tDBG->FieldByName(QStringLiteral("VALUESTR")).setValue(QStringLiteral("5"));
    e.tDBG->Post();
    // With the row gone from the table, "5" can come from the cache alone; a read of the table
    // would give the default "0".
    p.db().Execute(QStringLiteral("DELETE FROM CONFIG WHERE KEYNAME='Yeni'"));
    EXPECT_EQ(ParamGetir(QStringLiteral("Test"), QStringLiteral("Yeni"), QStringLiteral("0")), QStringLiteral("5"))
        << "a new key is answered from the cache at once";

    e.close();
    EXPECT_EQ(ParamGetir(QStringLiteral("Test"), QStringLiteral("Eski"), QStringLiteral("1")), QStringLiteral("2"))
        << "closing emptied the cache";
}

TEST_F(ConfigEditor, OnlyTheValueIsEditedInTheListAndSectionAndKeyOnlyForANewRow)
{
    // Reading the setting creates the row that the test then moves to.
    ParamGetir(QStringLiteral("Test"), QStringLiteral("Eski"), QStringLiteral("1"));
    auto &e = editor();
    bul(e, QStringLiteral("Test"), QStringLiteral("Eski"));
    // Asks the grid about the current row at the time of the call, so move the cursor first.
    const auto duzenlenir = [&](const QString &field) {
        return e.DBG->model()->flags(e.DBG->model()->index(e.tDBG->RecNo() - 1, e.DBG->columnOfField(field))) &
               Qt::ItemIsEditable;
    };
    EXPECT_FALSE(duzenlenir(QStringLiteral("SECTIONSTR")));
    EXPECT_FALSE(duzenlenir(QStringLiteral("KEYNAME")));
    EXPECT_TRUE(duzenlenir(QStringLiteral("VALUESTR")));
    EXPECT_TRUE(e.DBESECTIONSTR->isReadOnly());
    // A new row opens section and key for typing; cancelling returns to a stored row and must lock
    // them again.
    e.tDBG->Append();
    EXPECT_FALSE(e.DBESECTIONSTR->isReadOnly());
    EXPECT_FALSE(e.DBEKEYNAME->isReadOnly());
    e.tDBG->Cancel();
    EXPECT_TRUE(e.DBEKEYNAME->isReadOnly());
}

TEST_F(ConfigEditor, SecretsShowMaskedAndATypedValueIsStoredAsTheProgramReadsIt)
{
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("1234"));
    ParamYaz(QStringLiteral("Language"), QStringLiteral("Translate API Key"), QStringLiteral("AIzaGizliAnahtar"));
    // Unlike the other seeds, the mail password goes in already sealed, the way the program
    // expects to find it.
    ParamYaz(QStringLiteral("MailServer"), QStringLiteral("Mail Server Password"), MailSifresiniMuhurle(QStringLiteral("eski")));
    ParamYaz(QStringLiteral("MailServer"), QStringLiteral("Mail Server Host"), QStringLiteral("smtp.example.com"));
    // An empty secret, to show that no mask is drawn where nothing is stored.
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QString());
    p.db().eUserCode = QStringLiteral("ALI");   // edits are written to the change log
    auto &e = editor();

    struct Row {
        const char *section, *key, *shown;
    };
    const Row rows[] = {{"Sistem", "Sistem Şifresi", "********"},
                        {"Language", "Translate API Key", "********"},
                        {"MailServer", "Mail Server Password", "********"},
                        {"MailServer", "Mail Server Host", "smtp.example.com"},
                        {"Sistem", "Rapor Tasarıma Giriş Şifresi", ""}};
    for (const Row &r : rows) {
        bul(e, QString::fromUtf8(r.section), QString::fromUtf8(r.key));
        EXPECT_EQ(hucre(e, QStringLiteral("VALUESTR")), QString::fromUtf8(r.shown)) << r.key;
    }
    // The key speaks of passwords but holds a switch, so the cell must equal the stored value.
    // This shows that the mask does not simply go by a word in the key.
    bul(e, QStringLiteral("Sistem"), QStringLiteral("Kullanici Sifreleri Sifreli"));
    EXPECT_EQ(hucre(e, QStringLiteral("VALUESTR")), saklanan(QStringLiteral("Sistem"), QStringLiteral("Kullanici Sifreleri Sifreli")))
        << "a switch about passwords is no secret";
    bul(e, QStringLiteral("Language"), QStringLiteral("Translate API Key"));
    EXPECT_EQ(e.DBEVALUESTR->text(), GizliAyarMaskesi()) << "the record page masks it too";

    degistir(e, QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("yeni"));
    degistir(e, QStringLiteral("Language"), QStringLiteral("Translate API Key"), QStringLiteral("AIzaYeniAnahtar"));
    degistir(e, QStringLiteral("MailServer"), QStringLiteral("Mail Server Password"), QStringLiteral("posta"));
    EXPECT_EQ(hucre(e, QStringLiteral("VALUESTR")), GizliAyarMaskesi()) << "a typed secret shows masked again";

    // The three secrets are kept in different ways: the system password in a protected form that
    // can still be matched against "yeni", the API key as typed, and the mail password sealed, so
    // its stored text differs from "posta".
    EXPECT_TRUE(SifreEslesiyor(saklanan(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi")), QStringLiteral("yeni")));
    EXPECT_TRUE(SifreKorumali(saklanan(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"))));
    EXPECT_EQ(saklanan(QStringLiteral("Language"), QStringLiteral("Translate API Key")), QStringLiteral("AIzaYeniAnahtar"));
    EXPECT_NE(saklanan(QStringLiteral("MailServer"), QStringLiteral("Mail Server Password")), QStringLiteral("posta"));
    // Closing empties the cache, so the mail settings are read anew and must open the sealed
    // password back to "posta".
    e.close();
    EXPECT_EQ(MailAyarlariniOku().smtp.password, QStringLiteral("posta"));

    auto &again = editor();
    degistir(again, QStringLiteral("MailServer"), QStringLiteral("Mail Server Host"), QStringLiteral("smtp2.example.com"));
    bul(again, QStringLiteral("Language"), QStringLiteral("Translate API Key"));
    // Posts the row without touching its value. The field shows the mask at this point, and
    // storing that text would destroy the key.
    again.tDBG->Edit();
    again.tDBG->Post();
    EXPECT_EQ(saklanan(QStringLiteral("Language"), QStringLiteral("Translate API Key")), QStringLiteral("AIzaYeniAnahtar"))
        << "a secret not typed again is never written over with its mask";
    // Looks for the text anywhere in the two logged columns. The -1 for a failed read makes both
    // kinds of check below fail.
    const auto logda = [&](const QString &text) {
        QSqlQuery q = p.db().Execute(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ICERIK1 LIKE ? OR DEGISIKLIK LIKE ?"),
                                     {QLatin1Char('%') + text + QLatin1Char('%'), QLatin1Char('%') + text + QLatin1Char('%')});
        return q.next() ? q.value(0).toInt() : -1;
    };
    // The host is a plain setting and must be found in the log; without this check an empty log
    // would also pass the zero counts that follow.
    EXPECT_GT(logda(QStringLiteral("smtp2")), 0) << "edits are logged";
    // Old and new values are both searched for, such as "1234" and "yeni" for the system password,
    // since a change log could hold either side of an edit.
    for (const char *secret : {"posta", "AIzaGizli", "AIzaYeni", "yeni", "1234"})
        EXPECT_EQ(logda(QString::fromLatin1(secret)), 0) << "no secret in the change log: " << secret;
}
