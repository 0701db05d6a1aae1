/*
 * Tests the editor of the rights kept in USERD, from the SQL that adds rows up to the key press
 * that opens the window. One fixture creates the editor directly over a small set of groups and
 * users, the other reaches it from the login dialog with Ctrl+Alt+Y. Results are mostly read back
 * from the table with haklar, so they show what was stored and not what the grid displays. Where a
 * modal dialog is expected, its answer is queued before the action that opens it, because that
 * action returns only after the dialog has closed.
 */
#include "FormsFixture.h"
#include "LoginFixture.h"

#include "FormlariHazirla.h"
#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "lang/LangDict.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"
#include "yetki/TFYetkiTDev.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kCaption = QStringLiteral("Kart");

// The rows of USERD as "KODU|FORM|" and the flags LISTE EKLE YENILE SIL SEC COGALT YAZDIR DETAY RAPOR
// GORUNTULE as 1, 0 or - (NULL).
QStringList haklar(TCorvanaDB &db, const QString &where = QStringLiteral("1=1"))
{
    // The condition is pasted into the SQL as it is, so a caller with a variable text has to quote
    // it, as done with TirnakEkle. Sorting by FORM and then KODU makes the result independent of
    // the order of insertion: all "Kart" rows come before the "Kart Menu" rows.
    QStringList out;
    QSqlQuery q = db.Execute(QStringLiteral("SELECT KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, DETAY, "
                                            "RAPOR, GORUNTULE FROM USERD WHERE ") +
                             where + QStringLiteral(" ORDER BY FORM, KODU"));
    while (q.next()) {
        QString row = q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|');
        // Columns 2 to 11 are the ten flags. NULL has to be tested separately, since toInt turns
        // it into 0 and a flag never written would look like a refused one.
        for (int i = 2; i < 12; ++i)
            row += q.value(i).isNull() ? QStringLiteral("-") : QString::number(q.value(i).toInt());
        out << row;
    }
    return out;
}

// A forms program with groups and users: groups G1 (level 1), G2 (level 2) and G4 (level 4),
// users U1 (YGRUBU 0) and U2 (YGRUBU NULL); the rights editor opened the way the opener
// opens it for the form "Kart".
class RightsEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const TabloTanimi &t : StandartTablolar())
            if (t.ad == QLatin1String("USER"))
                TabloyuTanimdanYarat(p.db(), t);
        // Levels 1, 2 and 4 give three different sets of rights under the level tests of the add
        // command. The users carry 7 in YETKISI and differ only in YGRUBU, 0 or NULL, the two
        // values that mark a row as no group.
        p.db().Execute(QStringLiteral(
            "INSERT INTO [USER] (KODU, ADI, YGRUBU, YETKISI) VALUES ('G1', 'Bir', 1, 1), ('G2', 'İki', 1, 2), "
            "('G4', 'Dört', 1, 4), ('U1', 'Ayşe', 0, 7), ('U2', 'Mehmet', NULL, 7)"));
        // This is a global, so it is set before an editor is created and emptied again in TearDown
        // to keep it from reaching the next test.
        YetkiFormBasligi = kCaption;
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the editor goes while the database in
        // p still exists.
        FormuSerbestBirak(f);
        YetkiFormBasligi.clear();
    }
    // Creates a new editor on each call and keeps only the last in f, so a test calls it once and
    // holds the reference.
    TFYetkiTDev &editor()
    {
        f = new TFYetkiTDev;
        f->setObjectName(QStringLiteral("FYETKITDEV"));
        f->Hazirla();
        // The filter covers the form and its " Menu" twin, so three groups make six rows in the
        // list. It is set before the window is shown.
        f->ListeFiltresiYaz(QStringLiteral("(FORM=") + TirnakEkle(kCaption) + QStringLiteral(" OR FORM=") +
                            TirnakEkle(kCaption + QStringLiteral(" Menu")) + QLatin1Char(')'));
        f->show();
        return *f;
    }
    TCorvanaDB &db() { return p.db(); }

    FormsProgram p;
    QPointer<TFYetkiTDev> f;
};

} // namespace

// The texts are compared letter for letter, double spaces included. In the group command a right
// is 1 from a certain level on: LISTE from 1, EKLE from 2, YENILE and COGALT from 3, SIL from 4,
// while SEC, YAZDIR, DETAY and RAPOR are 1 for any group. The NOT IN part is what keeps a repeated
// run from adding a second row.
TEST(RightsEditorSql, AddCommandsAreTheSuitesTexts)
{
    EXPECT_EQ(TFYetkiTDev::GruplariEkleSQL(QStringLiteral("Kart Menu")),
              QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT "
                             "KODU,'Kart Menu',CASE WHEN YETKISI>=1 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=2 THEN 1 ELSE "
                             "0 END, CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END, CASE WHEN YETKISI>=4 THEN 1 ELSE 0 END,1,"
                             "CASE WHEN YETKISI>=3 THEN 1 ELSE 0 END,1,1,1 FROM [USER] WHERE ISNULL(YGRUBU,0)<>0 AND  "
                             "KODU NOT IN (SELECT KODU FROM USERD WHERE FORM='Kart Menu')"));
    // The name with an apostrophe shows that it is doubled in both places where the form's name
    // enters the text.
    EXPECT_EQ(TFYetkiTDev::KullanicilariEkleSQL(QStringLiteral("O'Neil")),
              QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT "
                             "KODU,'O''Neil',1,1,1,1,1,1,1,1,1 FROM [USER] WHERE (YGRUBU=0 OR YGRUBU IS NULL ) AND  "
                             "KODU NOT IN (SELECT KODU FROM USERD WHERE  FORM ='O''Neil')"));
}

TEST_F(RightsEditor, AddingGroupsTwiceGivesEachGroupOneRowWithTheRightsOfItsLevel)
{
    auto &e = editor();
    // The second trigger finds each KODU already present for both forms and must add nothing.
    e.GruplarEkle1->trigger();
    e.GruplarEkle1->trigger();
    // Level 2 as an example: LISTE and EKLE are 1, YENILE and SIL 0, SEC 1, COGALT 0, then YAZDIR,
    // DETAY and RAPOR 1, which reads 110010111. The final "-" is GORUNTULE, which the insert
    // command doesn't name.
    const QStringList rows = {
        "G1|Kart|100010111-", "G2|Kart|110010111-", "G4|Kart|111111111-",
        "G1|Kart Menu|100010111-", "G2|Kart Menu|110010111-", "G4|Kart Menu|111111111-",
    };
    EXPECT_EQ(haklar(db()), rows) << "users are never added as groups";
    EXPECT_EQ(e.tDBG->RecordCount(), 6) << "the list is read again";
    EXPECT_EQ(e.DBG->model()->index(0, e.DBG->columnOfField(QStringLiteral("ADI"))).data().toString(),
              QStringLiteral("Bir"))
        << "the group's name comes from USER";

    e.KullanclarEkle1->trigger();
    EXPECT_EQ(haklar(db(), QStringLiteral("KODU LIKE 'U%'")),
              (QStringList{"U1|Kart|111111111-", "U2|Kart|111111111-", "U1|Kart Menu|111111111-",
                           "U2|Kart Menu|111111111-"}))
        << "every user that is not a group, with all nine rights";
    EXPECT_EQ(haklar(db(), QStringLiteral("KODU LIKE 'G%'")).size(), 6) << "groups are never added as users";
}

TEST_F(RightsEditor, AddingNothingWhenTheQuestionIsRefused)
{
    auto &e = editor();
    // Queued before the trigger, because the question is asked while the action runs.
    p.sink().answer(OnayCevabi::Hayir);
    e.GruplarEkle1->trigger();
    EXPECT_TRUE(haklar(db()).isEmpty());
}

TEST_F(RightsEditor, GrantAndTakeAllSetNineRightsPostAndWalkDownTheList)
{
    auto &e = editor();
    e.GruplarEkle1->trigger();
    // GORUNTULE gets a value behind the dataset's back, so the list is closed and opened again to
    // read it. A 0 here can later be told from a 1 that granting might have written.
    db().Execute(QStringLiteral("UPDATE USERD SET GORUNTULE=0"));
    e.tDBG->Close();
    e.tDBG->Open();

    // Granting normally moves on to the next row; the last row is the edge where there is none.
    e.tDBG->Last();
    const int last = e.tDBG->RecNo();
    e.HepsiniVer1->trigger();
    EXPECT_EQ(e.tDBG->State(), TDataSetState::dsBrowse) << "the row is posted";
    EXPECT_EQ(e.tDBG->RecNo(), last) << "granting on the last row stays there";
    EXPECT_EQ(haklar(db(), QStringLiteral("KODU='G4' AND FORM='Kart Menu'")), QStringList{"G4|Kart Menu|1111111110"})
        << "GORUNTULE keeps its value";

    // The first row is G1 of "Kart". Taking its rights turns 1000101110 into ten zeros and leaves
    // the cursor on record 2.
    e.tDBG->First();
    e.mYetkileriAl1->trigger();
    EXPECT_EQ(e.tDBG->RecNo(), 2) << "taking moves to the next row";
    EXPECT_EQ(haklar(db(), QStringLiteral("KODU='G1' AND FORM='Kart'")), QStringList{"G1|Kart|0000000000"});
}

TEST_F(RightsEditor, GrantOnAnEmptyListAsksForGroupsFirst)
{
    auto &e = editor();
    // The handlers are called directly and not through their actions, so that SilentAbort arrives
    // here; Qt does not support exceptions that leave a slot through a signal.
    EXPECT_THROW(e.HepsiniVer1Click(), SilentAbort);
    EXPECT_THROW(e.mYetkileriAl1Click(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), (QStringList{QStringLiteral("Önce Grup ve Kullanıcıları Ekleyiniz..."),
                                              QStringLiteral("Önce Grup ve Kullaıcıları Ekleyiniz...")}));
}

TEST_F(RightsEditor, ANewRowBelongsToTheEditedForm)
{
    auto &e = editor();
    EXPECT_EQ(e.Panel1->text(), QStringLiteral("Kart Yetkileri"));
    // FORM is filled in by Append itself, before the test sets any field.
    e.tDBG->Append();
    EXPECT_EQ(e.tDBG->FieldByName(QStringLiteral("FORM")).AsString(), kCaption);
    e.tDBG->FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("G9"));
    e.tDBG->Post();
    // Flags nobody touched are stored as 0 when the row is posted through the dataset, unlike the
    // add commands, which leave GORUNTULE NULL.
    EXPECT_EQ(haklar(db()), QStringList{"G9|Kart|0000000000"});
}

// The running program at its login dialog, with the rights editor registered; nobody is
// logged in yet.
class RightsEditorInTheProgram : public ::testing::Test {
protected:
    // The sink is set before the dialog is built, so messages from its creation are caught too.
    // The caption is read from the dialog, which keeps the tests independent of the wording of its
    // title.
    RightsEditorInTheProgram()
    {
        FormlariHazirla();
        setMessageSink(&p.sink());
        MetinCevirmeniAyarla(nullptr);
        d = std::make_unique<LoginDialog>();
        caption = (*d)->windowTitle();
    }
    // Declared before d, so the dialog is destroyed first and the program it runs in afterwards.
    LoginProgram p;
    std::unique_ptr<LoginDialog> d;
    QString caption;
    TCorvanaDB &db() { return *p.fsdm().DB; }
};

TEST_F(RightsEditorInTheProgram, CtrlAltYInTheLoginDialogsCodeBoxListsThatFormsRows)
{
    // USER gets a row for GENEL but none for KASA, which is why the list below shows a name for
    // the first and an empty ADI for the second. The "Başka Form" row must be left out by the
    // filter.
    db().Execute(QStringLiteral("INSERT INTO [USER] (KODU, ADI, YGRUBU, YETKISI) VALUES ('GENEL', 'Genel', 1, 7)"));
    db().Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE) VALUES ('GENEL', ?, 1), ('KASA', ?, 0), "
                              "('GENEL', 'Başka Form', 1)"),
               {caption, caption + QStringLiteral(" Menu")});
    ASSERT_TRUE(p.fsdm().UserG.isEmpty()) << "nobody is logged in yet";

    // Answers are used in the order they are queued: this one confirms the password prompt, the
    // next one handles the editor.
    SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnPost->click(); });
    QStringList rows;
    QString panel;
    bool editorClass = false;
    // The lambda writes to locals by reference. That works because the key press below returns
    // only after the editor has closed, while they are still in scope.
    SonrakiModaliCevapla([&](QDialog &w) {
        auto *e = qobject_cast<TFYetkiTDev *>(&w);
        editorClass = e != nullptr;
        if (!e)
            return;
        panel = e->Panel1->text();
        for (e->tDBG->First(); !e->tDBG->Eof(); e->tDBG->Next())
            rows << e->tDBG->FieldByName(QStringLiteral("KODU")).AsString() + QLatin1Char('|') +
                        e->tDBG->FieldByName(QStringLiteral("ADI")).AsString() + QLatin1Char('|') +
                        e->tDBG->FieldByName(QStringLiteral("FORM")).AsString();
        e->Kapat->trigger();
    });
    QApplication::setActiveWindow(d->get());
    QWidget *edit = (*d)->focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit *>(edit)) << "the code box has the focus";
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // True would mean that an answer was left unused, so false proves that both dialogs came up.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the password and the rights editor were both shown";
    EXPECT_TRUE(editorClass) << "the opener knows the rights editor by its class name";
    EXPECT_EQ(rows, (QStringList{QStringLiteral("GENEL|Genel|") + caption,
                                 QStringLiteral("KASA||") + caption + QStringLiteral(" Menu")}));
    EXPECT_EQ(panel, caption + QStringLiteral(" Yetkileri"));
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_TRUE(p.sink().messages().isEmpty()) << p.sink().messages().join('|').toStdString();
    EXPECT_TRUE(YetkiKontroluAktif) << "the rights test is back on once the editor closed";
    // Closing the editor must not end the login dialog beneath it.
    EXPECT_TRUE(d->acik());
}

TEST_F(RightsEditorInTheProgram, ItsRecordPageSavesARowAndItsOwnRightsButtonListsItsOwnRows)
{
    // The first row is the one to be edited. The other two carry the editor's own title and its "
    // Menu" twin, so they can only show up in the second editor, opened from the first.
    db().Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, EKLE) VALUES ('GENEL', ?, 1, 0), "
                              "('GENEL', 'Yetki Tanımlama', 1, 1), ('KASA', 'Yetki Tanımlama Menu', 1, 0)"),
               {caption});

    // Each way into a rights editor asks for the password first, so this is queued once for the
    // key press and once more for the button inside the editor.
    const auto sifre = [] {
        SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnPost->click(); });
    };
    sifre();
    int recordPage = -1;
    QStringList ownRows;
    SonrakiModaliCevapla([&](QDialog &w) {
        auto *e = qobject_cast<TFYetkiTDev *>(&w);
        if (!e)
            return;
        e->tDBG->First();
        // AYenile starts editing the first row, the click turns EKLE from 0 to 1, and AKaydet
        // stores it. The page number is read in between, while the record page is showing.
        e->AYenile->trigger();
        recordPage = e->AktifSayfa();
        e->findChild<QCheckBox *>(QStringLiteral("DBCEKLE"))->click();
        e->AKaydet->trigger();

        // The answers for the inner password and inner editor are queued from within the outer
        // handler, just before the action that needs them.
        sifre();
        SonrakiModaliCevapla([&](QDialog &inner) {
            auto *own = qobject_cast<TFYetkiTDev *>(&inner);
            if (!own)
                return;
            for (own->tDBG->First(); !own->tDBG->Eof(); own->tDBG->Next())
                ownRows << own->tDBG->FieldByName(QStringLiteral("KODU")).AsString() + QLatin1Char('|') +
                               own->tDBG->FieldByName(QStringLiteral("FORM")).AsString();
            own->Kapat->trigger();
        });
        // Returns only after the inner editor has closed; the outer one is closed after that.
        e->AYetkiler->trigger();
        e->Kapat->trigger();
    });
    QApplication::setActiveWindow(d->get());
    QTest::keyClick((*d)->focusWidget(), Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "two passwords and two rights editors were shown";
    EXPECT_EQ(recordPage, 1) << "editing opens the record page";
    // LISTE was inserted as 1 and EKLE became 1 by the click. The other eight were NULL in the
    // inserted row and read 0 now, so saving fills the flags that had no value.
    EXPECT_EQ(haklar(db(), QStringLiteral("FORM=") + TirnakEkle(caption)),
              QStringList{QStringLiteral("GENEL|") + caption + QStringLiteral("|1100000000")})
        << "the row is saved";
    EXPECT_EQ(ownRows, (QStringList{QStringLiteral("GENEL|Yetki Tanımlama"), QStringLiteral("KASA|Yetki Tanımlama Menu")}));
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_TRUE(YetkiKontroluAktif);
}
