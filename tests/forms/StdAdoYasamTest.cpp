/*
 * Runs the list forms the way the program does, from opening through record, title and search
 * handling to closing, and checks their public state. A test sets up its own StdAdoProgram, has
 * p.ac open a form by class name into a QPointer and ends it with p.kapat; the pointer turns null
 * once the form is destroyed, which is how freeing is seen. A modal dialog blocks its caller, so
 * SonrakiModaliCevapla must queue the answer before the call that shows it. Settings, language and
 * shared datasets likewise have to be in place before the opening that reads them.
 */
#include "StdAdoFixture.h"

#include "db/TCorvanaDB.h"
#include "dbctrls/TDBCheckBox.h"
#include "dbctrls/TDBEdit.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "opener/IslemSifreleri.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/ProgramKlasoru.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace stdadotest;

namespace {

// Gives null for a freed form as well as for one of another class, so a single assertion on the
// result covers both existence and type.
template <class T>
T *as(QPointer<QWidget> &f)
{
    return qobject_cast<T *>(f.data());
}

// A file that cannot be opened gives an empty string, so a missing Users.Cfg and an empty one look
// the same to the caller.
QString kullanicilar(StdAdoProgram &p)
{
    QFile file(p.path(QStringLiteral("Users.Cfg")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(StdAdoYasam, TheOpenerInEveryMode)
{
    StdAdoProgram p;
    QPointer<QWidget> f;

    p.ac(QStringLiteral("TFDeneme"), f, 0);
    ASSERT_TRUE(as<TFDeneme>(f));
    EXPECT_EQ(as<TFDeneme>(f)->AktifSayfa(), 0);
    // The text is compared exactly, down to the two spaces after 1000 and the one at the end.
    EXPECT_EQ(as<TFDeneme>(f)->tDBG->CommandText(), QStringLiteral("SELECT TOP 1000  * FROM [DENEME] ORDER BY ID "));
    EXPECT_FALSE(as<TFDeneme>(f)->tAcik);
    p.kapat(f);

    // Mode 1 opens on the record page with the dataset already open and in edit state. The filter
    // brings the record whose name holds an apostrophe, and OldRecord, counted from 0, must have
    // kept its third value intact.
    p.ac(QStringLiteral("TFDeneme"), f, 1, QStringLiteral("ID=3"));
    ASSERT_TRUE(as<TFDeneme>(f));
    TFDeneme *kayit = as<TFDeneme>(f);
    EXPECT_EQ(kayit->AktifSayfa(), 1);
    EXPECT_TRUE(kayit->tAcik) << "the opener opened it";
    EXPECT_EQ(kayit->tDBG->State(), TDataSetState::dsEdit);
    EXPECT_EQ(kayit->IslemMode, QStringLiteral("YENILE"));
    EXPECT_EQ(kayit->OldRecord[2].toString(), QStringLiteral("O'Brien"));
    p.kapat(f);

    // Mode -1 starts a new record. The filter 1=0 matches no row, so the insert begins on an empty
    // result instead of loading the list.
    p.ac(QStringLiteral("TFDeneme"), f, -1);
    ASSERT_TRUE(as<TFDeneme>(f));
    EXPECT_EQ(as<TFDeneme>(f)->AktifSayfa(), 1);
    EXPECT_EQ(as<TFDeneme>(f)->tDBG->State(), TDataSetState::dsInsert);
    EXPECT_EQ(as<TFDeneme>(f)->tDBG->eFilter, QStringLiteral("1=0"));
    EXPECT_EQ(as<TFDeneme>(f)->IslemMode, QStringLiteral("EKLE"));
    // The pending insert is dropped first, so that the form closes without an unsaved record.
    as<TFDeneme>(f)->tDBG->Cancel();
    p.kapat(f);

    p.ilkAcilis(QStringLiteral("TFDenemeDetay"));
    {
        // The definition file is named after the class without its T, cut to eight letters:
        // TFDenemeDetay gives FDENEMED. The title has to be on disk before p.ac, because the
        // detail page builds its heading from it: with KODU being A01, "Hareketler :KODU" becomes
        // "Hareketler A01".
        IniFile ini(p.tanim(QStringLiteral("FDENEMED")));
        ini.writeString(QStringLiteral("Başlık"), QStringLiteral("Detay Başlığı"), QStringLiteral("Hareketler :KODU"));
        ini.flush();
    }
    p.ac(QStringLiteral("TFDenemeDetay"), f, 2);
    ASSERT_TRUE(as<TFDenemeDetay>(f));
    TFDenemeDetay *detay = as<TFDenemeDetay>(f);
    EXPECT_EQ(detay->AktifSayfa(), 2);
    EXPECT_EQ(detay->LblBaslik->text(), QStringLiteral("Hareketler A01")) << "the detail title of the current record";
    EXPECT_TRUE(detay->tDetay->Active());
    EXPECT_EQ(detay->tDetay->RecordCount(), 2);
    // The balance is shown the Turkish way, with a point for thousands and a comma for decimals.
    EXPECT_EQ(detay->DBakiye->text(), QStringLiteral("Bakiye : 1.234,50"));
    p.kapat(f);

    const FormSinifi *sinif = FormSinifiBul(QStringLiteral("TFDeneme"));
    ASSERT_TRUE(sinif);
    // The expectations inside the callback would be skipped without a trace if no dialog came up;
    // the flag proves that they ran.
    bool checked = false;
    SonrakiModaliCevapla([&checked](QDialog &d) {
        auto &form = static_cast<TFDeneme &>(d);
        checked = true;
        EXPECT_TRUE(form.SecModu);
        EXPECT_EQ(form.AP, 0);
        EXPECT_EQ(form.AktifSayfa(), 0);
        // Unlike mode 0, selection mode puts a neutral WHERE 1=1 into the command.
        EXPECT_EQ(form.tDBG->CommandText(),
                  QStringLiteral("SELECT TOP 1000  * FROM [DENEME] WHERE  1=1  ORDER BY ID "));
        d.reject();
    });
    // The callback rejects the dialog, so the result must differ from 99.
    EXPECT_NE(SecimFormuAc(*sinif, f, QString(), nullptr), 99) << "nothing was picked";
    EXPECT_TRUE(checked);
}

TEST(StdAdoYasam, DetailTitlePlaceholdersAndPagesThatAreRemoved)
{
    StdAdoProgram p;
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(as<TFDeneme>(f));
    TFDeneme *form = as<TFDeneme>(f);
    EXPECT_FALSE(form->TSD) << "no detail dataset: the detail page is gone";
    EXPECT_TRUE(form->TSR) << "the record page holds the form's own edit";
    // Makes A01 the current record, on which the KODU values in the table below depend.
    form->tDBG->First();

    // A name that is no field vanishes but leaves the spaces around it, hence the two spaces after
    // "ve". The second title still shows :KODU although its template has none: text brought in by
    // a field is not expanded again. Two placeholders with nothing between them give an empty
    // title, although :KODU alone would give A01.
    const struct {
        const char *ctsd;
        const char *title;
    } titles[] = {
        {"Hareketler :KODU ve :YOK son", "Hareketler A01 ve  son"},
        {"Kişi :MADI2", "Kişi Veli:KODU"},
        {":KODU:ADI", ""},
        {"Düz başlık", "Düz başlık"},
    };
    for (const auto &t : titles) {
        form->CTSD = QString::fromUtf8(t.ctsd);
        EXPECT_EQ(form->CTSD_Olustur(), QString::fromUtf8(t.title)) << t.ctsd;
    }
    p.kapat(f);

    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(as<TFDeneme>(f));
    EXPECT_EQ(as<TFDeneme>(f)->LblBaslik->text(), QStringLiteral("Deneme Listesi")) << "the list's title";
    p.kapat(f);

    p.ac(QStringLiteral("TFYalinListe"), f);
    ASSERT_TRUE(as<TFYalinListe>(f));
    EXPECT_FALSE(as<TFYalinListe>(f)->TSR) << "nothing of its own on the record page";
    EXPECT_FALSE(as<TFYalinListe>(f)->TSD);
    EXPECT_EQ(as<TFYalinListe>(f)->PC->count(), 1);
}

TEST(StdAdoYasam, AGeneratedRecordPagePlacesTwoFieldsARow)
{
    StdAdoProgram p;
    p.db().Execute(QStringLiteral("CREATE TABLE URETIM (A INT, B VARCHAR(10), C VARCHAR(10), D INT, E BIT)"));
    // Tag 98 starts a group and 99 skips a field. The h figures agree with counting 1 for a plain
    // field, 1.4 for a group and 0 for a skipped one: 0, 0, 98, 99, 0 makes 4.4. Halves go to the
    // even neighbour, so 172.5 falls to 172 while 167.5 rises to 168. The h 2.8 case places just
    // two fields and keeps its page, whereas four plain fields lose it: skipped fields count
    // towards that limit.
    const struct {
        const char *name;
        QList<int> tags;  // one per field
        int start;
        bool page;
    } cases[] = {
        {"four fields remove the page", {0, 0, 0, 0}, 0, false},
        {"h 4.4: 172.5 rounds to 172", {0, 0, 98, 99, 0}, 172, true},
        {"h 2.8: 182.5 rounds to 182", {98, 98, 99, 99, 99}, 182, true},
        {"h 5.2: 167.5 rounds to 168", {0, 98, 98, 98, 99}, 168, true},
    };
    for (const auto &c : cases) {
        // A fresh form per case, since the fields and the page built from them stay with the form.
        TFYalinListe form;
        form.tDBG->eTableName = QStringLiteral("URETIM");
        const char *names[] = {"A", "B", "C", "D", "E"};
        const TFieldType types[] = {TFieldType::ftInteger, TFieldType::ftString, TFieldType::ftString,
                                    TFieldType::ftInteger, TFieldType::ftBoolean};
        for (int i = 0; i < c.tags.size(); ++i)
            form.tDBG->AddField(QLatin1String(names[i]), types[i]).tag = c.tags[i];
        form.tDBG->Open();
        form.RFOlustur();
        EXPECT_EQ(bool(form.TSR), c.page) << c.name;
        if (!c.page)
            continue;
        EXPECT_FALSE(form.SCB->isHidden()) << c.name;
        // A label is named L plus its field. When the first field is skipped, the second one's
        // label is taken instead.
        auto *first = form.SCB->widget()->findChild<QLabel *>(QLatin1Char('L') + QLatin1String(names[c.tags[0] == 99 ? 1 : 0]));
        ASSERT_TRUE(first) << c.name;
        // Works back from the label to the top of the first row: a label sits 3 below it, and a
        // group 10 lower still. In the second case 175 - 3 gives 172.
        const int firstTop = first->y() - 3 - (c.tags[0] == 98 ? 10 : 0);
        EXPECT_EQ(firstTop, c.start) << c.name;
    }

    // The places of the second case: two per row, a group 10 lower at the left edge, a
    // skipped field leaving its place, a check box for a Boolean field.
    TFYalinListe form;
    form.tDBG->eTableName = QStringLiteral("URETIM");
    const QList<int> tags{0, 0, 98, 99, 0};
    const char *names[] = {"A", "B", "C", "D", "E"};
    const TFieldType types[] = {TFieldType::ftInteger, TFieldType::ftString, TFieldType::ftString,
                                TFieldType::ftInteger, TFieldType::ftBoolean};
    for (int i = 0; i < 5; ++i)
        form.tDBG->AddField(QLatin1String(names[i]), types[i]).tag = tags[i];
    form.tDBG->Open();
    form.RFOlustur();
    QWidget *page = form.SCB->widget();
    // The right column lies 370 beyond the left one, and an editor starts 110 after its label,
    // which is the label's width. C is at 207 because the next row is 25 lower and its group adds
    // 10 to that. E moves into the place D would have had; its check box is level with the label
    // at 210, not 3 above it like the edits.
    const struct {
        const char *label;
        QPoint labelAt, editorAt;
    } places[] = {
        {"A", {15, 175}, {125, 172}},
        {"B", {385, 175}, {495, 172}},
        {"C", {15, 210}, {125, 207}},
        {"E", {385, 210}, {495, 210}},
    };
    for (const auto &pl : places) {
        QLabel *label = page->findChild<QLabel *>(QLatin1Char('L') + QLatin1String(pl.label));
        QWidget *editor = page->findChild<QWidget *>(QLatin1Char('E') + QLatin1String(pl.label));
        ASSERT_TRUE(label && editor) << pl.label;
        EXPECT_EQ(label->pos(), pl.labelAt) << pl.label;
        EXPECT_EQ(editor->pos(), pl.editorAt) << pl.label;
        EXPECT_EQ(label->width(), 110);
    }
    EXPECT_FALSE(page->findChild<QLabel *>(QStringLiteral("LD"))) << "tag 99 is skipped";
    // The cast gives null for a missing editor too, so this checks both presence and kind. EE is
    // the editor of field E.
    EXPECT_TRUE(qobject_cast<TDBCheckBox *>(page->findChild<QWidget *>(QStringLiteral("EE"))));
    EXPECT_TRUE(qobject_cast<TDBEdit *>(page->findChild<QWidget *>(QStringLiteral("EB"))));

    QLabel *label = page->findChild<QLabel *>(QStringLiteral("LB"));
    // LClickEvent asks for the new label text in a modal input box and returns after it is closed,
    // so the answer is queued first.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &box = static_cast<QInputDialog &>(d);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Label Adı"));
        box.setTextValue(QStringLiteral("Bölüm"));
        box.accept();
    });
    form.LClickEvent(label);
    EXPECT_EQ(label->text(), QStringLiteral("Bölüm"));
}

TEST(StdAdoYasam, ClosingFreesInMdiModeAndOtherwiseHides)
{
    StdAdoProgram p;
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(f);
    ASSERT_TRUE(FormSekmeleri());
    EXPECT_EQ(FormSekmeleri()->count(), 1);
    p.kapat(f);
    EXPECT_FALSE(f) << "freed";
    EXPECT_EQ(FormSekmeleri()->count(), 0) << "its tab removed";

    // From here on closing has to hide the form instead of destroying it.
    MDISistemAktif = false;
    // Built by hand instead of through p.ac, so the object name and Hazirla are left to the test.
    auto *hidden = new TFDeneme;
    hidden->setObjectName(QStringLiteral("FDENEME"));
    hidden->Hazirla();
    hidden->show();
    QPointer<QWidget> old(hidden);
    hidden->close();
    // Deferred deletion normally waits for the event loop. Running it now makes sure that a form
    // scheduled for deletion by close() is really gone; without this line its survival would prove
    // nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(old) << "only hidden";
    EXPECT_FALSE(old->isVisible());
    EXPECT_FALSE(as<TFDeneme>(old)->tDBG->Active()) << "its list closed";

    bool shown = false;
    // Outside MDI mode the opener shows the form modally. Comparing addresses tells a newly made
    // form from the hidden one being shown again.
    SonrakiModaliCevapla([&shown, &old](QDialog &d) {
        shown = &d != old.data();
        d.reject();
    });
    p.ac(QStringLiteral("TFDeneme"), f);
    EXPECT_TRUE(shown) << "a new form";
    EXPECT_FALSE(old) << "the hidden one was freed";
}

TEST(StdAdoYasam, ASharedListStaysOpen)
{
    StdAdoProgram p;
    TDDSet shared;
    shared.eTableName = QStringLiteral("TUR");
    TDataSource source(&shared, nullptr);
    // The form takes its data source from this static pointer, so it is set before the opening and
    // cleared at the end, before the local source and dataset go out of scope.
    TFPaylasilan::kaynak = &source;
    QPointer<QWidget> f;

    // tAcik records that the dataset was open before the form came. Open beforehand means that
    // closing the form leaves it alone; closed beforehand, as in the second half, means that the
    // form opens it and closes it again.
    shared.Open();
    p.ac(QStringLiteral("TFPaylasilan"), f);
    ASSERT_TRUE(as<TFPaylasilan>(f));
    EXPECT_TRUE(as<TFPaylasilan>(f)->tAcik);
    p.kapat(f);
    EXPECT_TRUE(shared.Active()) << "another form's dataset is left open";

    shared.Close();
    p.ac(QStringLiteral("TFPaylasilan"), f);
    ASSERT_TRUE(as<TFPaylasilan>(f));
    EXPECT_FALSE(as<TFPaylasilan>(f)->tAcik);
    EXPECT_TRUE(shared.Active());
    p.kapat(f);
    EXPECT_FALSE(shared.Active()) << "opened by the form, closed by it";
    TFPaylasilan::kaynak = nullptr;
}

TEST(StdAdoYasam, TheRightsKeyStaysTheDesignedCaptionInAForeignInterface)
{
    StdAdoProgram p;
    FormAdiKaydetModu = true;
    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("sistem"));
    // The language is switched before the opening, so that the form's texts are translated while
    // its key is being determined.
    p.dil(QStringLiteral("en"));
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(as<TFDeneme>(f));
    TFDeneme *form = as<TFDeneme>(f);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("DELVO"));
    EXPECT_EQ(form->YetkiAnahtari(), QStringLiteral("Deneme Listesi"));

    // A second showing starts with the translated title already in the window; it must not become
    // the key.
    form->hide();
    form->show();
    EXPECT_EQ(form->YetkiAnahtari(), QStringLiteral("Deneme Listesi")) << "a later showing too";
    // The whole content equals one name, so the second showing has not added another entry.
    EXPECT_EQ(kullanicilar(p).trimmed(), QStringLiteral("Deneme Listesi"));
    EXPECT_EQ(IniFile(p.tanim(QStringLiteral("FDENEME"))).readString(QStringLiteral("Başlık"), QStringLiteral("Liste Başlığı")),
              QStringLiteral("Deneme Listesi"));
    EXPECT_EQ(form->AllTab, QStringLiteral("&0 ALL"));
    EXPECT_TRUE(form->BBul->text().startsWith(QStringLiteral("&Find ")));

    // Answers are used in the order they were queued: the password prompt comes first, the rights
    // editor after it.
    sifreGir(QStringLiteral("sistem"));
    SonrakiModaliCevapla([](QDialog &d) { d.reject(); });  // the rights editor, where one is registered
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // sendEvent delivers at once, so the key handed to the rights editor can be read on the next
    // line.
    QCoreApplication::sendEvent(form, &release);
    EXPECT_EQ(YetkiFormBasligi, QStringLiteral("Deneme Listesi")) << "the rights editor's key";
}

TEST(StdAdoYasam, SearchBoxWheelAndSelectingTheRest)
{
    StdAdoProgram p;
    QPointer<QWidget> f;
    p.ac(QStringLiteral("TFDeneme"), f);
    ASSERT_TRUE(as<TFDeneme>(f));
    TFDeneme *form = as<TFDeneme>(f);
    EXPECT_EQ(form->LBul->text(), QStringLiteral("KODU"));
    EXPECT_EQ(form->BBul->text(), QStringLiteral("&Bul  Kod"));

    // Changing the text starts the search by itself. RecNo counts from 1 and the grid's data rows
    // from 0, so record 3 is row 2.
    form->EAra->setText(QStringLiteral("b0"));
    EXPECT_EQ(form->tDBG->RecNo(), 3) << "incremental search, without regard to case";
    EXPECT_EQ(form->DBG->selectedDataRows(), QList<int>{2});
    form->EAra->setText(QStringLiteral("zz"));
    EXPECT_TRUE(form->DBG->selectedDataRows().isEmpty());

    // The field to search is taken from this label, so changing its text moves the search to the
    // dates.
    form->LBul->setText(QStringLiteral("TARIH"));
    // A complete date is found. An unfinished one neither moves nor complains, while 31 February
    // has full length but is no date and brings the message. Every round starts at record 1, so
    // recNo 1 means that nothing moved.
    const struct {
        const char *text;
        int recNo;
        bool error;
    } dates[] = {
        {"06.01.2024", 3, false},
        {"06.01.2", 1, false},
        {"31.02.2024", 1, true},
    };
    for (const auto &d : dates) {
        form->tDBG->First();
        p.sink().clear();
        // With its signals blocked, setting the text does not start the incremental search, and
        // the explicit Bul() below is the one search being measured.
        form->EAra->blockSignals(true);
        form->EAra->setText(QString::fromUtf8(d.text));
        form->EAra->blockSignals(false);
        // Bul() may leave by SilentAbort after reporting; the sink then shows whether a message
        // was given.
        try {
            form->Bul();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(form->tDBG->RecNo(), d.recNo) << d.text;
        EXPECT_EQ(p.sink().errors(), d.error ? QStringList{QStringLiteral("Tarihi Lütfen Tam Giriniz !")} : QStringList())
            << d.text;
    }

    form->tDBG->setRecNo(5);
    // One wheel notch is 120. Upwards it moves back by the system's number of scroll lines; the
    // second of the two downward notches would pass record 5 and has to stop there.
    form->DBGridMouseWheel(form->DBG, 120);
    EXPECT_EQ(form->tDBG->RecNo(), 5 - TFStdAdo::GetNumScrollLines());
    form->DBGridMouseWheel(form->DBG, -120);
    form->DBGridMouseWheel(form->DBG, -120);
    EXPECT_EQ(form->tDBG->RecNo(), 5) << "not beyond the last record";

    form->tDBG->setRecNo(3);
    // Selects from the current record to the last one, where it also ends: from record 3 of 5
    // these are rows 2, 3 and 4.
    form->HepsiniSe1Click();
    EXPECT_EQ(form->DBG->selectedDataRows(), (QList<int>{2, 3, 4}));
    EXPECT_EQ(form->tDBG->RecNo(), 5);

    form->LOGOClick();
    EXPECT_EQ(p.sink().messages().value(0), form->tDBG->CommandText()) << "no detail grid any more";
}
