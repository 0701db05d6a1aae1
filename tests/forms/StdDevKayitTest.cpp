/*
 * Drives the list form through its actions and compares the database, the messages and the form's
 * own state afterwards. Tests use the people list of the base fixture or, where numbering by a
 * counter matters, a card list over table KART, which kartTablosu must create before kartFormu
 * opens it. Cases that carry a step run on one form and start from the state the step before left,
 * so their order matters. Rights, user level, program name and server mode are globals, put back
 * by TearDown or by the test that changed them. A refused action ends in SilentAbort after its
 * text has reached the sink.
 */
#include "StdDevFixture.h"

#include "dialogs/TFLCSecim.h"
#include "documents/TFStdBelge.h"
#include "formml/ModalCalistir.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "opener/FormAc.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

using stddevtest::TFKisiListesi;

namespace {

// A list of cards numbered by the table's counter, the way the suite's tables are: the
// first field KARTID takes the next number of SAYACLAR when a row is added.
class TFKartListesi : public TFStdDev {
    Q_OBJECT
public:
    // KARTID is a plain integer that the database does not number; the auto-increment column is
    // SIRA, at the end. ADI and SOYADI carry labels and YADI has none.
    TFKartListesi() : TFStdDev(nullptr)
    {
        setObjectName(QStringLiteral("FKartListesi"));
        setWindowTitle(QStringLiteral("Kartlar"));
        tDBG->eTableName = QStringLiteral("KART");
        tDBG->eOrder = QStringLiteral("KARTID");
        tDBG->AddField(QStringLiteral("KARTID"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("ADI"), TFieldType::ftWideString, 20).displayLabel = QStringLiteral("Kart Adı");
        tDBG->AddField(QStringLiteral("SOYADI"), TFieldType::ftWideString, 20).displayLabel = QStringLiteral("Soyadı");
        tDBG->AddField(QStringLiteral("YADI"), TFieldType::ftWideString, 20);
        tDBG->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("KAYITOTOID"), TFieldType::ftInteger);
        // DURUM, MUHFC and FISNO are the integer fields that a copy leaves out when
        // ParamProgramAdi is KPZ.
        tDBG->AddField(QStringLiteral("DURUM"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("MUHFC"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("FISNO"), TFieldType::ftInteger);
        tDBG->AddField(QStringLiteral("NOTU"), TFieldType::ftWideString, 20);
        tDBG->AddField(QStringLiteral("SIRA"), TFieldType::ftAutoInc);
    }
};

// The value of each field of the row being inserted, as "FIELD=value" for those not empty.
QStringList doluAlanlar(DataSet &d)
{
    // Fields come in the order they were added, so a numbered KARTID is the first entry and a
    // caller can take it off the front.
    QStringList out;
    for (int i = 0; i < d.FieldCount(); ++i)
        if (!d.Fields(i).IsNull())
            out << d.Fields(i).FieldName() + QLatin1Char('=') + d.Fields(i).AsString();
    return out;
}

} // namespace

class StdDevKayit : public StdDevFixture {
protected:
    // The forms go before the base class ends the program and its database. The documents form is
    // found by its name, since the fixture has no member for it.
    void TearDown() override
    {
        for (auto &f : kartlar)
            FormuSerbestBirak(f.data());
        FormuSerbestBirak(UygulamaFormuBul(QStringLiteral("FStdBelge")));
        YetkiKontroluAktif = true;
        ParamProgramAdi = QStringLiteral("HOTEL");
        StdDevFixture::TearDown();
    }
    // A test may ask for several forms; they stay alive side by side in kartlar until TearDown
    // frees them.
    TFKartListesi &kartFormu()
    {
        kartlar.emplace_back(new TFKartListesi);
        auto &f = *kartlar.back();
        f.Hazirla();
        f.show();
        return f;
    }
    // The cards' table: KART(KARTID 1..3) and a counter that stands at 2, behind the table.
    // Inserting a number that is there already fails with the server's primary-key text.
    void kartTablosu()
    {
        // The SQLite primary key is SIRA, so a repeated KARTID is stopped by the trigger below and
        // not by the table.
        exec(QStringLiteral("CREATE TABLE KART (KARTID INT, ADI VARCHAR(20), SOYADI VARCHAR(20), YADI VARCHAR(20), "
                             "ID INT, KAYITOTOID INT, DURUM INT, MUHFC INT, FISNO INT, NOTU VARCHAR(20), "
                             "SIRA INTEGER PRIMARY KEY AUTOINCREMENT)"));
        exec(QStringLiteral("INSERT INTO KART (KARTID, ADI, SOYADI, YADI, ID, KAYITOTOID, DURUM, MUHFC, FISNO, NOTU) "
                             "VALUES (1, 'Bir', 'Kaya', 'Y', 7, 8, 2, 3, 4, 'not'), (2, 'İki', 'Ak', NULL, 7, 8, 2, 3, "
                             "4, NULL), (3, 'Üç', 'Öz', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        // Doubled quotes inside the SQL literal come out as single ones, so the error reads
        // 'PK_KART', as the post error test expects it.
        exec(QStringLiteral("CREATE TRIGGER KART_PK BEFORE INSERT ON KART WHEN EXISTS (SELECT 1 FROM KART WHERE "
                             "KARTID = NEW.KARTID) BEGIN SELECT RAISE(ABORT, 'Violation of PRIMARY KEY constraint "
                             "''PK_KART''. Cannot insert duplicate key in object ''dbo.KART''.'); END"));
        // Removed first so that KART has one counter row, whatever the table held before.
        exec(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME='KART'"));
        // SIRANO is the number handed out next, not the last one used: with 2 here a new card gets
        // KARTID 2, which is taken.
        exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('KART', 2)"));
    }
    std::vector<QPointer<TFKartListesi>> kartlar;
};

// ---- rights ----------------------------------------------------------------------------------------

TEST_F(StdDevKayit, RightsComeFromTheGroupsCodesAndTheMenuFromItsMenuKey)
{
    // The nine columns from LISTE to DETAY alternate between 1 and 0, so a shift by one column
    // would turn the results over. The form's flags begin at EKLE, and YetkiListele follows RAPOR,
    // not LISTE. In the menu the nine values go to items 1 to 9, and items 10 to 12 repeat the
    // ninth, DETAY.
    exec(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, RAPOR, DETAY) "
                        "VALUES ('GRUP', 'Kişi Listesi', 1, 0, 1, 0, 1, 0, 1, 0, 1), "
                        "('GRUP', 'Kişi Listesi Menu', 1, 0, 1, 0, 1, 0, 1, 0, 1)"));
    struct Case {
        const char *fault;
        bool rightsFlag;
        QList<bool> actions;   // AEkle AYenile ASil ASec ACogalt ADetay
        QList<bool> flags;     // the eight flags in code order
        QList<bool> menu;      // twelve items
    };
    const QList<bool> all(12, true);
    QList<bool> designed = all;
    // Item 3 is disabled by design. With the rights flag off it stays so; with it on, the 1 in its
    // column YENILE enables it.
    designed[2] = false;
    const Case cases[] = {
        {"FlagOffEnablesEveryActionAndKeepsTheMenuAsDesigned", false, {true, true, true, true, true, true},
         QList<bool>(8, true), designed},
        {"FlagOnTestsCodesTwoToNineAndTheMenuFromNineOnWithNine", true, {false, true, false, true, false, true},
         {false, true, false, true, false, true, false, true},
         {true, false, true, false, true, false, true, false, true, true, true, true}},
    };
    for (const Case &c : cases) {
        // The flag is set and the remembered rights are dropped before the form is made, so that
        // it works out its rights under this case and not the one before.
        YetkiKontroluAktif = c.rightsFlag;
        YetkiHafizasiniTemizle();
        forms.emplace_back(new TFKisiListesi);
        TFKisiListesi &f = *forms.back();
        // The items are added before Hazirla, so they are in place when the rights are applied to
        // the menu.
        for (int i = 1; i <= 12; ++i)
            f.StdMenu->addAction(QStringLiteral("M%1").arg(i))->setEnabled(i != 3);
        f.Hazirla();
        f.show();
        const QList<bool> actions = {f.AEkle->isEnabled(), f.AYenile->isEnabled(), f.ASil->isEnabled(),
                                     f.ASec->isEnabled(),  f.ACogalt->isEnabled(), f.ADetay->isEnabled()};
        EXPECT_EQ(actions, c.actions) << c.fault;
        const QList<bool> flags = {f.YetkiEkle,   f.YetkiYenile, f.YetkiSil,     f.YetkiSec,
                                   f.YetkiCogalt, f.YetkiYazdir, f.YetkiListele, f.YetkiDetay};
        EXPECT_EQ(flags, c.flags) << c.fault;
        QList<bool> menu;
        for (QAction *item : f.StdMenu->actions())
            menu << item->isEnabled();
        EXPECT_EQ(menu, c.menu) << c.fault;
        EXPECT_FALSE(f.AYazdir->isEnabled()) << c.fault << ": printing has no handler yet, whatever the right";
        EXPECT_EQ(f.DBG->options().editing, f.AYenile->isEnabled()) << c.fault << ": no record page, the list edits";
        EXPECT_EQ(f.DBG->options().inserting, f.AEkle->isEnabled()) << c.fault;
    }
}

TEST_F(StdDevKayit, ActionsFollowThePageTheStateAndTheRows)
{
    // Linked by SEHIRNO on both sides, KISI serves as its own detail table. The row is written
    // before the form is created, as tanim requires.
    tanim(QStringLiteral("KAYITSAYFASIAKTIF, DETAYTABLO, DETAYKEY, MASTERKEY"), QStringLiteral("1, 'KISI', 'SEHIRNO', 'SEHIRNO'"));
    YetkiKontroluAktif = false;
    auto &f = form();
    struct Case {
        const char *fault;
        std::function<void()> step;
        QList<bool> enabled;   // AEkle AYenile ASil ACogalt ASec AKaydet ADetay AIlkKayit ASonraki
    };
    // On the list AEkle stays enabled during an edit; on the record page it is off because no
    // record lines are attached. With ukModify alone, adding, copying and deleting are all off, so
    // a copy needs the insert kind too.
    const Case cases[] = {
        {"BrowsingTheFirstRowOfTheList", [] {}, {true, true, true, true, true, false, true, false, true}},
        {"EditingAllowsOnlySaving", [&] { f.tDBG->Edit(); }, {true, false, false, false, false, true, true, false, true}},
        {"TheLastRow", [&] { f.tDBG->Cancel(); f.tDBG->Last(); }, {true, true, true, true, true, false, true, true, false}},
        {"TheRecordPageWithoutRecordLinesAddsNothing", [&] { f.RecordShow(); },
         {false, true, true, true, true, false, true, true, false}},
        {"TheDetailPageOffersNoDetail", [&] { f.ADetayExecute(); }, {false, true, true, true, true, false, false, true, false}},
        {"NoInsertKindNoAdd", [&] { f.ADgeriExecute(); f.tDBG->eAllowedUpdateKinds = TUpdateKinds(ukModify); },
         {false, true, false, false, true, false, true, true, false}},
        {"AnEmptyListHasNoCurrentRecord", [&] {
             // The three update kinds are put back first, so that what is off now is off for want
             // of a row. No person lives in "Yok", so the filter empties the list and leaves
             // adding and the detail page enabled.
             f.tDBG->eAllowedUpdateKinds = TUpdateKinds(ukModify | ukInsert | ukDelete);
             f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SEHIR")), QStringLiteral("Yok"));
         }, {true, false, false, false, false, false, true, false, false}},
    };
    for (const Case &c : cases) {
        c.step();
        // Brings the enabled flags in line with the step just done, before they are read.
        f.EylemleriGuncelle();
        const QList<bool> enabled = {f.AEkle->isEnabled(), f.AYenile->isEnabled(), f.ASil->isEnabled(),
                                     f.ACogalt->isEnabled(), f.ASec->isEnabled(), f.AKaydet->isEnabled(),
                                     f.ADetay->isEnabled(), f.AIlkKayit->isEnabled(), f.ASonraki->isEnabled()};
        EXPECT_EQ(enabled, c.enabled) << c.fault;
    }
}

TEST_F(StdDevKayit, AFormWithoutADetailPageOffersNoDetail)
{
    // tanim is not called here, so no detail table is named and the page pointer is null;
    // EylemleriGuncelle has to cope with that.
    YetkiKontroluAktif = false;
    auto &f = form();
    ASSERT_EQ(f.TSD, nullptr) << "the design names no detail table";
    f.EylemleriGuncelle();
    EXPECT_FALSE(f.ADetay->isEnabled());
}

TEST_F(StdDevKayit, EditingWithoutTheRightOrARowSaysWhy)
{
    // The first refusal comes from the missing right although a row is there, the second from the
    // missing row although the right is back. The sink is not cleared in between, so both texts
    // are compared in order.
    auto &f = form();
    f.YetkiYenile = false;
    EXPECT_THROW(f.AYenileExecute(), SilentAbort);
    f.YetkiYenile = true;
    f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SEHIR")), QStringLiteral("Yok"));
    EXPECT_THROW(f.AYenileExecute(), SilentAbort);
    EXPECT_EQ(p->sink().errors(), (QStringList{QStringLiteral("Yetkiniz Yok"), QStringLiteral("Kayıt Yok!")}));
}

// ---- delete ------------------------------------------------------------------------------------------

TEST_F(StdDevKayit, DeletingOneFocusedAndOneSelectedRowDeletesBothAfterOneQuestion)
{
    // Index 1 (KISIID 2) is selected, and index 3 (KISIID 4) becomes current with NoUpdate, which
    // moves the focus without touching the selection. The delete takes both rows together, so the
    // question says 2 and KISIID 1, 3 and 5 remain.
    auto &f = form();
    QItemSelectionModel *selection = f.DBG->view()->selectionModel();
    selection->clearSelection();
    selection->select(f.DBG->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(f.DBG->model()->index(3, 0), QItemSelectionModel::NoUpdate);
    ASSERT_EQ(f.DBG->selectedDataRows(), QList<int>{1});

    // Just the first run has an answer queued. The second finds none, and the sink then lets the
    // delete go on.
    p->sink().answer(OnayCevabi::Hayir);
    f.ASilExecute();
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KISI")), QStringLiteral("5")) << "No deletes nothing";

    f.ASilExecute();
    const QStringList asked = p->sink().texts(ScriptedMessageSink::Kind::Question);
    EXPECT_EQ(asked, (QStringList(2, QStringLiteral("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "))));
    EXPECT_EQ(deger(QStringLiteral("SELECT GROUP_CONCAT(KISIID) FROM KISI")), QStringLiteral("1,3,5"));
    // The part after the slash is the number of rows, which must have dropped from 5 to 3.
    EXPECT_EQ(f.mnuRecInfo->text().section(QLatin1Char('/'), 1).trimmed(), QStringLiteral("3"));
}

TEST_F(StdDevKayit, ARefusedDeleteNamesTheReferringTableOrShowsTheDatabasesText)
{
    // The two wordings differ in their quotes and in the schema prefix: 'REZERV' here,
    // "dbo.REZERV" in the next. The message shows the name as written, prefix included.
    const QString partsWording = QStringLiteral(
        "DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_REZERV_KISI'. The conflict occurred in "
        "database 'HOTEL', table 'REZERV', column 'KISIID'.");
    const QString currentWording = QStringLiteral(
        "The DELETE statement conflicted with the REFERENCE constraint \"FK_REZERV_KISI\". The conflict occurred in "
        "database \"HOTEL\", table \"dbo.REZERV\", column 'KISIID'. [FreeTDS][SQL Server]The statement has been "
        "terminated.");
    struct Case {
        const char *fault;
        bool sqlServer;
        QString refusal;   // raised by the table; empty: a real foreign key of SQLite
        QString shown;
    };
    const QString named = QStringLiteral("Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: ");
    // The same text is reworded with SQLServerModu on and shown raw with it off, so the flag
    // decides and not the text alone. On a server, a text that is not about a reference passes
    // through unchanged.
    const Case cases[] = {
        {"TheOlderServerWordingNamesTheTable", true, partsWording, named + QStringLiteral("REZERV")},
        {"TheCurrentWordingAfterAnotherSentenceNamesTheTable", true, currentWording, named + QStringLiteral("dbo.REZERV")},
        {"ALocalDatabaseFileShowsTheTextAsItIs", false, partsWording, partsWording},
        {"SQLitesForeignKeyTextShowsAsItIs", false, {}, QStringLiteral("FOREIGN KEY constraint failed")},
        {"AnotherServerTextShowsAsItIs", true, QStringLiteral("Silme kilitli"), QStringLiteral("Silme kilitli")},
    };
    exec(QStringLiteral("CREATE TABLE REZERV (REZERVID INT, KISIID INT REFERENCES KISI (KISIID))"));
    // Refers to KISIID 1, the row the cases try to delete. In the case without a trigger this
    // reference is what makes SQLite refuse.
    exec(QStringLiteral("INSERT INTO REZERV VALUES (1, 1)"));
    for (const Case &c : cases) {
        // The trigger of the case before would raise its own text again, so it is dropped first.
        exec(QStringLiteral("DROP TRIGGER IF EXISTS KISI_SIL"));
        // Foreign keys are on just where SQLite's own text is wanted. Elsewhere they are off, so
        // that the refusal can come from the trigger.
        exec(QStringLiteral("PRAGMA foreign_keys = ") + (c.refusal.isEmpty() ? QStringLiteral("ON") : QStringLiteral("OFF")));
        // The wording becomes an SQL literal, so its quotes are doubled; otherwise the first quote
        // in it would end the literal.
        if (!c.refusal.isEmpty())
            exec(QStringLiteral("CREATE TRIGGER KISI_SIL BEFORE DELETE ON KISI BEGIN SELECT RAISE(ABORT, '") +
                 QString(c.refusal).replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'); END"));
        SQLServerModu = c.sqlServer;
        auto &f = form();
        f.DBG->setFocusedRow(0);
        p->sink().clear();
        EXPECT_THROW(f.ASilExecute(), SilentAbort) << c.fault;
        EXPECT_EQ(p->sink().errors(), QStringList{c.shown}) << c.fault;
        EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE KISIID=1")), QStringLiteral("1")) << c.fault;
    }
    // The TearDown functions do not set this flag, so the test puts it back itself for the tests
    // that follow.
    SQLServerModu = true;
}

// ---- copy ----------------------------------------------------------------------------------------------

TEST_F(StdDevKayit, CopyingLeavesKeysCountersAndIgnoredFieldsOutOfTheCopy)
{
    kartTablosu();
    struct Case {
        const char *fault;
        const char *programName;
        bool clone;   // CloneRecClick: no ignore list, no KPZ rule
        QStringList copied;
    };
    // Card 1 is the source, with ID 7 and KAYITOTOID 8 filled. Their absence from the copy
    // therefore comes from the rule and not from an empty source.
    const Case cases[] = {
        {"HotelCopiesTheKpzFieldsButNotTheIgnoredOne", "HOTEL", false,
         {"ADI=Bir", "SOYADI=Kaya", "YADI=Y", "DURUM=2", "MUHFC=3", "FISNO=4"}},
        {"KpzLeavesItsIntegerFieldsOut", "KPZ", false, {"ADI=Bir", "SOYADI=Kaya", "YADI=Y"}},
        {"TheDesignsCloneKeepsIgnoredAndKpzFields", "KPZ", true,
         {"ADI=Bir", "SOYADI=Kaya", "YADI=Y", "DURUM=2", "MUHFC=3", "FISNO=4", "NOTU=not"}},
    };
    for (const Case &c : cases) {
        ParamProgramAdi = QString::fromLatin1(c.programName);
        auto &f = kartFormu();
        // The ignore list is set in the three cases alike. CloneRecClick takes no notice of it,
        // which is why NOTU appears in the last one.
        f.AddCloneIgnore(QStringLiteral("NOTU"));
        f.tDBG->First();
        if (c.clone)
            f.CloneRecClick();
        else
            f.ACogaltExecute();
        ASSERT_EQ(f.tDBG->State(), TDataSetState::dsInsert) << c.fault;
        QStringList filled = doluAlanlar(*f.tDBG);
        // Taking the first entry off proves that KARTID was filled and leaves just the copied
        // fields for the comparison further down.
        EXPECT_EQ(filled.takeFirst(), QStringLiteral("KARTID=") + f.tDBG->FieldByName(QStringLiteral("KARTID")).AsString())
            << c.fault;
        EXPECT_NE(f.tDBG->FieldByName(QStringLiteral("KARTID")).AsString(), QStringLiteral("1"))
            << c.fault << ": the first field holding ID takes its own number, not the copied one";
        EXPECT_EQ(filled, c.copied) << c.fault << ": ID, KAYITOTOID and the auto-increment SIRA stay empty";
        // IslemMode marks the design's clone alone; after ACogaltExecute it is empty.
        EXPECT_EQ(f.IslemMode, c.clone ? QStringLiteral("COGALT") : QString()) << c.fault;
        // The copy is not posted, so the next case finds the same three cards.
        f.tDBG->Cancel();
    }
}

// ---- select and save ---------------------------------------------------------------------------------

TEST_F(StdDevKayit, ChoosingInSelectModeReturnsTheFirstFieldAndNinetyNine)
{
    struct Case {
        const char *fault;
        const char *filter;
        const char *chosen;
    };
    const Case cases[] = {
        {"AnEmptyListReturnsAnEmptyChoice", "1=0", ""},
        {"TheCurrentRowsFirstField", "KISIID=3", "3"},
    };
    for (const Case &c : cases) {
        // An old choice is put in first, so the empty list has to overwrite it. If "eski" stayed,
        // the opener would take an earlier choice for this one.
        SecilenKayit = QStringLiteral("eski");
        // Queued before the form opens: SecimFormuAc shows it modally and does not return until
        // ASecExecute has ended it.
        SonrakiModaliCevapla([](QDialog &d) { static_cast<TFKisiListesi &>(d).ASecExecute(); });
        QPointer<TFKisiListesi> f;
        EXPECT_EQ(SecimFormuAc(f, QString::fromLatin1(c.filter)), 99) << c.fault;
        EXPECT_EQ(SecilenKayit, QString::fromLatin1(c.chosen)) << c.fault;
    }
}

TEST_F(StdDevKayit, SavingAFormOpenedOnTheRecordPageHandsItsFirstFieldToTheOpener)
{
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    // The callback plays the user while FormAc waits in the modal form: it changes the name and
    // saves, and the save ends the form.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &f = static_cast<TFKisiListesi &>(d);
        f.tDBG->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Velihan"));
        f.AKaydetExecute();
    });
    QPointer<TFKisiListesi> f;
    // The condition picks person 2. KISIID is the first field of the list, so its 2 is what the
    // opener finds in SecilenKayit.
    EXPECT_EQ(FormAc(f, 1, QStringLiteral("KISIID=2"), true), mrOk) << "a modal form ends with OK";
    EXPECT_EQ(SecilenKayit, QStringLiteral("2"));
    EXPECT_EQ(deger(QStringLiteral("SELECT ADI FROM KISI WHERE KISIID=2")), QStringLiteral("Velihan"));
}

TEST_F(StdDevKayit, SavingOnTheListPageKeepsTheFormAndReturnsToTheList)
{
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto &f = form();
    // This form reached its record page from the list, so the save leads back to the list. The
    // form in the test before was opened on the record page, and there the save ended it.
    f.AYenileExecute();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR.data());
    EXPECT_EQ(f.SBarPanel0->text(), QStringLiteral("Düzelt"));
    f.tDBG->FieldByName(QStringLiteral("SEHIR")).setValue(QStringLiteral("Adana"));
    f.AKaydetExecute();
    EXPECT_EQ(f.PC->currentWidget(), f.TSG.data());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.SBarPanel0->text(), QString());
    EXPECT_EQ(deger(QStringLiteral("SELECT SEHIR FROM KISI WHERE KISIID=1")), QStringLiteral("Adana"));
    f.AEkleExecute();
    EXPECT_EQ(f.SBarPanel0->text(), QStringLiteral("Yeni Kayıt"));
}

// ---- mandatory fields and post errors -----------------------------------------------------------------

TEST_F(StdDevKayit, MandatoryFieldsAreWholeNamesAndStopTheSaveWithTheirLabel)
{
    kartTablosu();
    // The blank after the comma and the comma at the end must both be tolerated. The names have to
    // be compared whole, since a text search for YADI would find it inside SOYADI.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, LBASLIK, ZORUNLUALAN) VALUES ('FKARTLISTESI', 'Kartlar', "
                        "'ADI, SOYADI,')"));
    auto &f = kartFormu();
    // Card 3 has no YADI, so the second save can succeed only if that field is not demanded.
    f.tDBG->Last();
    f.tDBG->Edit();
    f.tDBG->FieldByName(QStringLiteral("SOYADI")).setValue(QString());
    EXPECT_THROW(f.AKaydetExecute(), SilentAbort);
    EXPECT_EQ(p->sink().errors(), QStringList{QStringLiteral(
                                      "Soyadı Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz")});
    // The check runs before the post, so the record is still being edited and the missing value
    // can be filled in and saved, as the next lines do.
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsEdit) << "nothing is posted";

    f.tDBG->FieldByName(QStringLiteral("SOYADI")).setValue(QStringLiteral("Öztürk"));
    f.AKaydetExecute();
    EXPECT_EQ(deger(QStringLiteral("SELECT SOYADI || '|' || IFNULL(YADI, '-') FROM KART WHERE KARTID=3")),
              QStringLiteral("Öztürk|-"))
        << "YADI, the tail of SOYADI, is not mandatory";
}

TEST_F(StdDevKayit, ChosenMandatoryFieldsAreStoredAndRefusePostsWithTheFieldsName)
{
    kartTablosu();
    auto &f = kartFormu();
    EXPECT_THROW(f.AZorunluExecute(), SilentAbort) << "level 4 may not choose";
    EXPECT_EQ(p->sink().errors(), QStringList{QStringLiteral("Yetki Seviyesi 5 ten küçük olduğu için yapılamaz.")});

    // The level is global. It is raised to 5, the lowest that may choose, and put back to 4 right
    // after the one call that needs it.
    KullaniciSeviyesi = 5;
    QStringList offered;
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &picker = static_cast<TFLCSecim &>(d);
        // Each item is set explicitly, so boxes that were ticked when the picker opened do not
        // matter: YADI alone stays checked.
        for (int i = 0; i < picker.CLB->count(); ++i) {
            offered << picker.CLB->item(i)->text();
            picker.CLB->item(i)->setCheckState(picker.CLB->item(i)->text() == QLatin1String("YADI") ? Qt::Checked
                                                                                                   : Qt::Unchecked);
        }
        picker.SB1->click();
    });
    f.AZorunluExecute();
    KullaniciSeviyesi = 4;
    EXPECT_EQ(offered.size(), f.tDBG->FieldCount());
    // A comma follows the last name as well, the same shape as the 'ADI, SOYADI,' that the test
    // before puts into this column.
    EXPECT_EQ(deger(QStringLiteral("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FKARTLISTESI'")), QStringLiteral("YADI,"));

    // The form that was already open obeys the new list without being created again. Card 3 has no
    // YADI, and the change to NOTU gives the post something to save.
    f.tDBG->Last();
    f.tDBG->Edit();
    f.tDBG->FieldByName(QStringLiteral("NOTU")).setValue(QStringLiteral("x"));
    p->sink().clear();
    // Post checks the mandatory fields by itself, without AKaydetExecute. Its refusal arrives as a
    // message, whereas the one from AKaydetExecute arrives as an error.
    EXPECT_THROW(f.tDBG->Post(), SilentAbort) << "the post is abandoned";
    EXPECT_EQ(p->sink().messages(), QStringList{QStringLiteral("'YADI' alanını doldurmak zorundasınız!")});
    EXPECT_TRUE(p->sink().errors().isEmpty());
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsEdit) << "the record stays in edit";
}

TEST_F(StdDevKayit, APostErrorIsReportedFixedOnlyAfterTheCounterWasRepaired)
{
    const QString pk = QStringLiteral("Violation of PRIMARY KEY constraint 'PK_KART'. Cannot insert duplicate key in "
                                      "object 'dbo.KART'.");
    struct Case {
        const char *fault;
        OnayCevabi answer;
        QStringList messages, errors;
        QString number;   // KARTID after the failed post
    };
    // Both posts fail on KARTID 2. After yes the counter is moved past the highest card, 3, and
    // the record in hand gets 4. After no the record keeps 2 and the server's text is shown as an
    // error.
    const Case cases[] = {
        {"RepairedCounterIsReportedFixed", OnayCevabi::Evet, {pk + QStringLiteral(" Hatası Düzeltildi")}, {}, "4"},
        {"ARefusedRepairLeavesAnErrorNotAFix", OnayCevabi::Hayir, {}, {pk}, "2"},
    };
    kartTablosu();
    for (const Case &c : cases) {
        // The repair in the first case moved the counter, so it goes back to 2 before each run;
        // otherwise the second case would not collide.
        exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO=2 WHERE TABLENAME='KART'"));
        auto &f = kartFormu();
        f.tDBG->Append();
        ASSERT_EQ(f.tDBG->FieldByName(QStringLiteral("KARTID")).AsString(), QStringLiteral("2")) << c.fault;
        f.tDBG->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Dört"));
        p->sink().clear();
        p->sink().answer(c.answer);
        // The post is given up even when the repair worked. The record stays in insert state, and
        // saving it again is left to the caller.
        EXPECT_THROW(f.tDBG->Post(), SilentAbort) << c.fault;
        EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Confirm),
                  QStringList{QStringLiteral("Sayaç Otomatik Düzeltilsin mi ?")})
            << c.fault;
        EXPECT_EQ(p->sink().messages(), c.messages) << c.fault;
        EXPECT_EQ(p->sink().errors(), c.errors) << c.fault;
        EXPECT_EQ(f.tDBG->State(), TDataSetState::dsInsert) << c.fault;
        EXPECT_EQ(f.tDBG->FieldByName(QStringLiteral("KARTID")).AsString(), c.number) << c.fault;
        // Cancelled, so no card is added and the highest number is still 3 for the runs that
        // follow.
        f.tDBG->Cancel();
    }
    exec(QStringLiteral("UPDATE SAYACLAR SET SIRANO=2 WHERE TABLENAME='KART'"));
    auto &f = kartFormu();
    f.tDBG->Append();
    p->sink().answer(OnayCevabi::Evet);
    EXPECT_THROW(f.tDBG->Post(), SilentAbort);
    // Nothing is changed by hand between the two posts: the number given by the repair is enough
    // for the second one to succeed.
    f.tDBG->Post();
    EXPECT_EQ(deger(QStringLiteral("SELECT MAX(KARTID) FROM KART")), QStringLiteral("4")) << "saved under the new number";
}

// ---- record lines ------------------------------------------------------------------------------------

TEST_F(StdDevKayit, ARecordLineOfANewRecordSavesTheRecordFirst)
{
    exec(QStringLiteral("CREATE TABLE KISITEL (KISITELID INTEGER PRIMARY KEY AUTOINCREMENT, KISIID INT, TEL VARCHAR(20))"));
    tanim(QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    // Built by hand instead of with form(), so that the lines and their handler are attached
    // before Hazirla runs.
    forms.emplace_back(new TFKisiListesi);
    TFKisiListesi &f = *forms.back();
    // Lines not bound to the list as their master: the list form, not the dataset, saves the
    // new record first.
    auto *lines = new TDDSet(&f);
    lines->eTableName = QStringLiteral("KISITEL");
    int ownHandler = 0;
    // Counts the calls of the handler that the lines had before the form took part in their
    // BeforeInsert.
    lines->BeforeInsert = [&ownHandler](DataSet &) { ++ownHandler; };
    f.RDBD->setDataSource(new TDataSource(lines, &f));
    f.Hazirla();
    f.show();
    ASSERT_EQ(f.tRec(), lines);

    f.AEkleExecute();
    ASSERT_EQ(f.PC->currentWidget(), f.TSR.data());
    f.tDBG->FieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Yeni"));
    // The person is still unsaved here, and the lines have to be open before AEkle can offer a new
    // one.
    lines->Open();
    f.EylemleriGuncelle();
    EXPECT_TRUE(f.AEkle->isEnabled()) << "the record page's lines take new rows";
    // The action that began a person on the list page begins a line on this page. The person is
    // posted first, so that a saved record stands behind the line.
    f.AEkleExecute();
    EXPECT_EQ(f.tDBG->State(), TDataSetState::dsBrowse) << "the new record was posted first";
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE ADI='Yeni'")), QStringLiteral("1"));
    EXPECT_EQ(lines->State(), TDataSetState::dsInsert);
    EXPECT_EQ(ownHandler, 1) << "the lines' own handler runs after";

    // The list is browsing now, so there is no new person to save. The count stays at 1: the
    // lines' own handler runs after such a save and is not called for this plain insert, which
    // matters to a form that relies on it.
    lines->Cancel();
    lines->Append();
    EXPECT_EQ(ownHandler, 1) << "with no new record to save nothing runs";
}

// ---- documents ---------------------------------------------------------------------------------------

TEST_F(StdDevKayit, TheDocumentsFolderIsTheRecordsOwnOrTheFixedFolderWithTheRecordsMask)
{
    // The six dots and slashes before "etc" each become an underscore, which gives the folder
    // "______etc".
    exec(QStringLiteral("UPDATE KISI SET ADI='../../etc' WHERE KISIID=2"));
    exec(QStringLiteral("UPDATE KISI SET ADI='A/B' WHERE KISIID=3"));
    const QString base = ProgramKlasoru();
    struct Case {
        const char *fault;
        const char *fixed;
        int row;
        const char *presetNumber;
        QString folder, mask;
    };
    // With the parameter at 0 each record has a folder under the form's name and the mask is
    // empty. At 1 the records share BELGELER, and the mask, the number followed by a star, tells
    // their files apart. An empty code becomes "00", so the folder still has a name of its own.
    const Case cases[] = {
        {"APlainCodeIsItsFolder", "0", 0, "", base + QStringLiteral("BELGELER/FKisiListesi/Ali/"), {}},
        {"DotsAndSeparatorsStayInsideTheFormsFolder", "0", 1, "",
         base + QStringLiteral("BELGELER/FKisiListesi/______etc/"), {}},
        {"ASlashDoesNotMakeASubFolder", "0", 2, "", base + QStringLiteral("BELGELER/FKisiListesi/A_B/"), {}},
        {"AnEmptyNumberIsDoubleZero", "0", 4, "", base + QStringLiteral("BELGELER/FKisiListesi/00/"), {}},
        {"TheFixedFolderMasksTheRecordsNumber", "1", 0, "", base + QStringLiteral("BELGELER/"), QStringLiteral("Ali*")},
        {"EachRecordGetsItsOwnMask", "1", 3, "", base + QStringLiteral("BELGELER/"), QStringLiteral("Fatma*")},
        {"ANumberTheDescendantSetIsKept", "1", 3, "D-7", base + QStringLiteral("BELGELER/"), QStringLiteral("D-7*")},
    };
    forms.emplace_back(new TFKisiListesi);
    TFKisiListesi &f = *forms.back();
    // ADI is put first, and its text is what the expected folders and masks carry. The numbers in
    // KISIID would offer no dots, slashes or empty values to try.
    f.tDBG->eColumns = QStringLiteral("ADI, KISIID");
    f.Hazirla();
    f.show();
    for (const Case &c : cases) {
        ParamYaz(QStringLiteral("Belgeler"), QStringLiteral("Belgeler Sabit Bir Klasorde Kullaniliyor"),
                 QString::fromLatin1(c.fixed));
        // Set in each case, to empty text as well: a number found here is used in place of the
        // record's, as the last case shows with D-7.
        f.FBelgeBelgeNo = QString::fromLatin1(c.presetNumber);
        // The cases count rows from 0, setRecNo counts from 1.
        f.tDBG->setRecNo(c.row + 1);
        f.ABelgelerExecute();
        auto *belge = qobject_cast<TFStdBelge *>(UygulamaFormuBul(QStringLiteral("FStdBelge")));
        // ASSERT, not EXPECT, because the lines below use the pointer.
        ASSERT_TRUE(belge) << c.fault;
        EXPECT_TRUE(belge->isVisible()) << c.fault;
        EXPECT_FALSE(belge->isModal()) << c.fault;
        EXPECT_EQ(belge->HedefDizin, c.folder) << c.fault;
        EXPECT_EQ(belge->HdfFilterFileExt, c.mask) << c.fault;
        EXPECT_TRUE(QDir(c.folder).exists()) << c.fault;
    }
    // From BELGELER/FKisiListesi/ the unchanged '../../etc' would have led to this folder, two
    // levels up.
    EXPECT_FALSE(QDir(base + QStringLiteral("etc")).exists());
}

// ---- navigation and state ------------------------------------------------------------------------------

TEST_F(StdDevKayit, NavigationMovesTheListAndSelectsOnlyTheRowItReaches)
{
    auto &f = form();
    struct Case {
        const char *fault;
        // A pointer to member names the action, and f.*c.action then picks it out of the form
        // under test.
        QAction *TFStdDev::*action;
        int recNo;
    };
    // Each move starts from the row the one before reached: 5, then 4, then 1, then 2.
    const Case cases[] = {
        {"LastGoesToTheEnd", &TFStdDev::ASonKayit, 5},
        {"PriorGoesBackOne", &TFStdDev::AOnceki, 4},
        {"FirstGoesToTheStart", &TFStdDev::AIlkKayit, 1},
        {"NextGoesOnOne", &TFStdDev::ASonraki, 2},
    };
    // All five rows are selected at the start, so the first move has to drop that selection and
    // not just add its row to it.
    f.DBG->selectAll();
    for (const Case &c : cases) {
        // In Qt, trigger() on a disabled action does nothing. The state is refreshed and checked
        // first, so that an outdated flag is not mistaken for a move that failed.
        f.EylemleriGuncelle();
        ASSERT_TRUE((f.*c.action)->isEnabled()) << c.fault;
        (f.*c.action)->trigger();
        EXPECT_EQ(f.tGrid->RecNo(), c.recNo) << c.fault;
        // selectedDataRows counts from 0 and RecNo from 1, so record 5 is row 4.
        EXPECT_EQ(f.DBG->selectedDataRows(), QList<int>{c.recNo - 1}) << c.fault;
    }
}

// The counter under the list reads "current / rows": a row being added is the last of
// them, a cancelled one is gone from both numbers, and an empty list reads "0 / 0".
TEST_F(StdDevKayit, TheRecordCounterShowsTheCurrentRowOfTheRowsShown)
{
    YetkiKontroluAktif = false;
    auto &f = form();
    struct Case {
        const char *fault;
        std::function<void()> step;
        QString counter;
    };
    // The counter is read right after the step, without a call to EylemleriGuncelle. Cancelling
    // the sixth row leads back to 2, where the list stood before the row was added. With the
    // filter still on, the new row on the empty list counts as 1 of 1 and leaves 0 of 0 behind.
    const Case cases[] = {
        {"TheFirstRowOfFive", [] {}, QStringLiteral("1 / 5")},
        {"TheNextRow", [&] { f.ASonraki->trigger(); }, QStringLiteral("2 / 5")},
        {"ANewRowIsCountedOnceAndLast", [&] { f.AEkleExecute(); }, QStringLiteral("6 / 6")},
        {"ACancelledNewRowLeavesTheCount", [&] { f.btnVazgec->trigger(); }, QStringLiteral("2 / 5")},
        {"AnEmptyListHasNoRow",
         [&] { f.DBG->applyFilterRowText(f.DBG->columnOfField(QStringLiteral("SEHIR")), QStringLiteral("Yok")); },
         QStringLiteral("0 / 0")},
        {"ANewRowOnAnEmptyListIsTheOnlyOne", [&] { f.AEkleExecute(); }, QStringLiteral("1 / 1")},
        {"CancellingItEmptiesTheListAgain", [&] { f.btnVazgec->trigger(); }, QStringLiteral("0 / 0")},
    };
    for (const Case &c : cases) {
        c.step();
        EXPECT_EQ(f.mnuRecInfo->text(), c.counter) << c.fault;
    }
}

TEST_F(StdDevKayit, TheStatusBarNamesTheListsState)
{
    auto &f = form();
    struct Case {
        const char *fault;
        std::function<void()> step;
        QString text;
    };
    // Where a step leaves an edit or an insert open, the next one cancels it first, so Insert
    // starts from browsing and Close does not meet an unsaved row.
    const Case cases[] = {
        {"EditingIsDuzelt", [&] { f.tDBG->Edit(); }, QStringLiteral("Düzelt")},
        {"BrowsingShowsNothing", [&] { f.tDBG->Cancel(); }, QString()},
        {"InsertingIsYeniKayit", [&] { f.tDBG->Insert(); }, QStringLiteral("Yeni Kayıt")},
        {"AClosedListIsNotActive", [&] { f.tDBG->Cancel(); f.tDBG->Close(); }, QStringLiteral("Aktif Değil")},
    };
    for (const Case &c : cases) {
        c.step();
        EXPECT_EQ(f.SBarPanel0->text(), c.text) << c.fault;
    }
}

TEST_F(StdDevKayit, TheDetailPagesButtonsAddCopyDeleteAndReopenItsRows)
{
    tanim(QStringLiteral("DETAYTABLO, DETAYKEY, MASTERKEY"), QStringLiteral("'KISI', 'SEHIRNO', 'SEHIRNO'"));
    auto &f = form();
    // Opens the detail for the first person, Ali. His SEHIRNO 6 is shared by persons 1, 3 and 5.
    f.ADetayExecute();
    ASSERT_EQ(f.tDetay->RecordCount(), 3) << "the people of Ankara";
    f.tDetay->First();
    // The copy is a new row of the detail, not yet saved. It takes SEHIRNO 6 along, so once posted
    // it belongs to the same city and the reopened detail counts four rows.
    f.BtnDCogaltClick();
    ASSERT_EQ(f.tDetay->State(), TDataSetState::dsInsert);
    EXPECT_TRUE(f.tDetay->FieldByName(QStringLiteral("KISIID")).IsNull()) << "the auto-increment key is not copied";
    EXPECT_EQ(f.tDetay->FieldByName(QStringLiteral("ADI")).AsString(), QStringLiteral("Ali"));
    EXPECT_EQ(f.tDetay->FieldByName(QStringLiteral("YADI")).AsString(), QStringLiteral("X"));
    f.tDetay->Post();
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE ADI='Ali'")), QStringLiteral("2"));

    f.ADYenileExecute();
    ASSERT_EQ(f.tDetay->RecordCount(), 4) << "reopened with the copy";
    // Row 0 is focused and row 1 alone is selected: clearSelection removes what focusing may have
    // selected, and select() leaves the current row where it is. Two of the four rows are deleted,
    // so two with SEHIRNO 6 remain.
    f.DBD->setFocusedRow(0);
    f.DBD->clearSelection();
    f.DBD->view()->selectionModel()->select(f.DBD->model()->index(1, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    p->sink().answer(OnayCevabi::Evet);
    f.BtnDSilClick();
    EXPECT_EQ(p->sink().texts(ScriptedMessageSink::Kind::Question),
              QStringList{QStringLiteral("2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ")})
        << "the focused row joins the one selected";
    EXPECT_EQ(deger(QStringLiteral("SELECT COUNT(*) FROM KISI WHERE SEHIRNO=6")), QStringLiteral("2"));
    EXPECT_EQ(f.AktifSayfa(), 2) << "the detail page stays in front";
}

#include "StdDevKayitTest.moc"
