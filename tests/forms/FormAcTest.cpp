/*
 * Opens forms through the opener functions and checks what the caller gets back: the form pointer,
 * the return code, the tab, and messages when a form is refused. The fixture provides a KART table
 * of three rows and registers a main window for the opener. A QPointer is the caller's handle, so
 * it turns null once a form is refused or freed. Rights, program kind and window mode come from
 * globals that the tests change between steps, which makes the order of steps matter. Modal
 * openings block, so their answers are queued beforehand and copy out what they see before the
 * form is gone.
 */
#include "FormsFixture.h"
#include "TestForms.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QTabBar>
#include <gtest/gtest.h>

using namespace testforms;

namespace {

// Closed forms are deleted through a deferred event; this delivers it at once, without going back
// to an event loop.
void deferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// main is declared after p and so is destroyed before it.
class Opener : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.db().Execute(QStringLiteral("CREATE TABLE KART (ID INT, ADI VARCHAR(20))"));
        p.db().Execute(QStringLiteral("INSERT INTO KART VALUES (1, 'A'), (2, 'B'), (3, 'C')"));
        main.setObjectName(QStringLiteral("FCorvanaWebeAktar"));
        AnaFormAyarla(&main);
    }
    void TearDown() override
    {
        // topLevelWidgets returns its own list, so freeing a form does not shift the loop. The
        // cast leaves out main, a member that must not be deleted here.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFormML *>(w))
                FormuSerbestBirak(w);
        // Unregisters main before it is destroyed, so no pointer to it stays behind for the next
        // test.
        AnaFormAyarla(nullptr);
    }

    FormsProgram p;
    QMainWindow main;
};

} // namespace

TEST_F(Opener, NonModalFormGetsOneTabAndIsBroughtBack)
{
    QPointer<TFKart> f;
    // A form that is not modal gives 0; success shows in the filled pointer.
    EXPECT_EQ(FormAc(f), 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->objectName(), QStringLiteral("FKART"));
    ASSERT_TRUE(FormSekmeleri());
    EXPECT_EQ(FormSekmeleri()->count(), 1);
    EXPECT_EQ(FormSekmeleri()->tabText(0), QStringLiteral("Kart"));
    EXPECT_EQ(FormSekmesininFormu(0), f.data());

    f->showMinimized();
    // A second, empty pointer stands for another caller: it must receive the existing form,
    // restored from its minimised state, and add no tab.
    QPointer<TFKart> again;
    FormAc(again);
    EXPECT_EQ(again.data(), f.data());
    EXPECT_FALSE(f->isMinimized());
    EXPECT_EQ(FormSekmeleri()->count(), 1);

    f->close();
    deferredDeletes();
    EXPECT_FALSE(f) << "a base form frees itself when closed";
    EXPECT_EQ(FormSekmeleri()->count(), 0) << "and takes its tab with it";
}

// A form that the program shows beside its windows (here one registered by class name, as
// later parts register theirs) is modal itself while a modal dialog is up, so that it takes
// input and closes; opened again with no modal dialog up it is modeless, as designed.
TEST_F(Opener, AFormOpenedOverAModalDialogIsModalUntilItClosesAndModelessOtherwise)
{
    FormSinifiKaydet<TFKart>();
    const FormSinifi *byName = FormSinifiBul(QStringLiteral("TFKart"));
    ASSERT_NE(byName, nullptr);
    QDialog modal;
    Qt::WindowModality over = Qt::NonModal;
    bool usable = false;
    // Runs inside ModalCalistir below, while the dialog is up. Modality and activity are stored in
    // locals because the form is closed and deleted before the dialog is rejected.
    SonrakiModaliCevapla([&](QDialog &dialog) {
        QPointer<QWidget> f;
        FormAc(*byName, f, 0, {}, false, nullptr);
        ASSERT_TRUE(f && f->isVisible());
        over = f->windowModality();
        usable = QApplication::activeModalWidget() == f;
        f->close();
        deferredDeletes();
        dialog.reject();
    });
    ModalCalistir(modal);
    // Empties the answer queue and tells whether anything was left in it; false means the lambda
    // above was used.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
    EXPECT_EQ(over, Qt::ApplicationModal) << "shown over the modal dialog";
    EXPECT_TRUE(usable) << "the top modal window, so nothing blocks it";

    QPointer<QWidget> f;
    FormAc(*byName, f, 0, {}, false, nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowModality(), Qt::NonModal) << "shown with no modal dialog up";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Opener, OpenListFormReloadsWithANewFilter)
{
    QPointer<TFKartListesi> l;
    // The filter given at opening is kept in three fields, and each of them must hold it.
    FormAc(l, 0, QStringLiteral("ID=1"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->OrgEFilter, QStringLiteral("ID=1"));
    EXPECT_EQ(l->FCSRFilitre, QStringLiteral("ID=1"));
    EXPECT_EQ(l->eFilter, QStringLiteral("ID=1"));
    // Opens the list before the second call, so that call has loaded rows to replace: ID=2 must
    // leave one row.
    l->ListeyiAc();
    QPointer<TFKartListesi> again;
    FormAc(again, 0, QStringLiteral("ID=2"));
    EXPECT_EQ(again.data(), l.data());
    EXPECT_EQ(l->tDBG.RecordCount(), 1);
    EXPECT_EQ(l->tDBG.FieldByName(QStringLiteral("ID")).AsInteger(), 2);
    EXPECT_EQ(FormSekmeleri()->count(), 1);
    FormAc(again, 1, QStringLiteral("ID=2"));
    EXPECT_EQ(l->durum, QStringLiteral("edit")) << "mode 1 on the open form edits";
}

// Mode 1 edits an existing record. KART holds IDs 1 to 3, so ID=99 finds none: the form is
// dropped, 0 is returned although a modal opening was asked for, and the warning quotes the full
// query.
TEST_F(Opener, ModeOneWithoutRowsWarnsAndShowsNothing)
{
    QPointer<TFKartListesi> l;
    EXPECT_EQ(FormAc(l, 1, QStringLiteral("ID=99"), true), 0);
    EXPECT_FALSE(l);
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Warning),
              QStringList{QStringLiteral("Aradığınız kayıt bulunmadı ! (SELECT * FROM KART WHERE ID=99)")});
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

TEST_F(Opener, ModalOpeningReturnsTheResultAndFreesTheForm)
{
    QPointer<TFKartListesi> l;
    QString state;
    int page = -1;
    // Mode -1 starts an insert on page 1. The code given to done, here 7, comes back unchanged
    // from FormAc.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &form = static_cast<TFKartListesi &>(d);
        state = form.durum;
        page = form.AP;
        EXPECT_TRUE(form.Modal);
        form.done(7);
    });
    EXPECT_EQ(FormAc(l, -1, QString(), true), 7);
    EXPECT_EQ(state, QStringLiteral("insert"));
    EXPECT_EQ(page, 1);
    EXPECT_FALSE(l);
    // Modal forms get no tab, and the tab bar itself may not exist yet, hence the null test.
    EXPECT_TRUE(!FormSekmeleri() || FormSekmeleri()->count() == 0);

    MDISistemAktif = false;
    QPointer<TFOnay> o;
    SonrakiModaliCevapla([](QDialog &d) { static_cast<TFOnay &>(d).BtnPost->click(); });
    EXPECT_EQ(FormAc(o), 1) << "with the MDI flag off every form is modal";
    EXPECT_FALSE(o);
}

// The steps build on each other: level 1 may open but not edit, level 0 may not even open, and the
// last two openings still run at level 0. They pass because one is the login form and the other
// has the rights check switched off.
TEST_F(Opener, RefusedFormIsFreedWithTheRefusalText)
{
    KullaniciSeviyesi = 1;  // open, but no edit right: plain forms need the edit right
    QPointer<TFKart> f;
    EXPECT_EQ(FormAc(f), 0);
    EXPECT_FALSE(f);
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("GRUP Kodlu Grup veya Kullanıcının Kart Formunu Açma Yetkisi Yok")});
    EXPECT_EQ(FormSekmeleri()->count(), 0);

    QPointer<TFKartListesi> l;
    FormAc(l);
    EXPECT_TRUE(l) << "a list form in mode 0 needs only the open right";

    ProgramTuru = ProgramTuruSpa;
    FormAc(f);
    EXPECT_TRUE(f) << "program kind 4096 tests the open right of every form";
    ProgramTuru = ProgramTuruOtel;

    KullaniciSeviyesi = 0;
    // A custom refusal text, when set, replaces the standard message that names the group and the
    // form.
    OzelYetkiYokMesaji = QStringLiteral("Yetkiniz yok, yöneticinize başvurunuz.");
    QPointer<TFOnay> o;
    FormAc(o);
    EXPECT_EQ(p.sink().messages().last(), OzelYetkiYokMesaji);

    QPointer<TFLogin2> login;
    SonrakiModaliCevapla([](QDialog &d) { d.done(1); });
    EXPECT_EQ(FormAc(login, 0, QString(), true), 1) << "the login form is never refused";

    YetkiKontroluAktif = false;
    FormAc(o);
    EXPECT_TRUE(o) << "rights flag off";
}

// ModalFormAc takes a page instead of a mode: at level 2 page 0 opens, while page 1 is refused
// with 0 and a message. Its wording has plain letters ("Acma") where FormAc has "Açma", so the two
// texts cannot be shared.
TEST_F(Opener, ModalOpenerTestsThePageRight)
{
    KullaniciSeviyesi = 2;
    QPointer<TFKartListesi> l;
    int page = -1;
    SonrakiModaliCevapla([&](QDialog &d) {
        page = static_cast<TFKartListesi &>(d).PC->currentIndex();
        d.done(1);
    });
    EXPECT_EQ(ModalFormAc(l, 0, &main), 1);
    EXPECT_EQ(page, 0);
    EXPECT_FALSE(l);
    EXPECT_EQ(ModalFormAc(l, 1), 0) << "page 1 needs the edit right";
    EXPECT_EQ(p.sink().messages(),
              QStringList{QStringLiteral("GRUP Kodlu Grup veya Kullanicinin Kart Listesi Formunu Acma Yetkisi Yok")});
    KullaniciSeviyesi = 3;
    // The same form and page were refused just before. The stored rights are cleared along with
    // the level change, so that the new level counts.
    YetkiHafizasiniTemizle();
    SonrakiModaliCevapla([&](QDialog &d) {
        page = static_cast<TFKartListesi &>(d).PC->currentIndex();
        d.done(2);
    });
    EXPECT_EQ(ModalFormAc(l, 1), 2);
    EXPECT_EQ(page, 1);
}

// 99 means that a record was picked: the form was closed with Secildi set. Otherwise the dialog's
// own result comes back, as the 2 does below. Without a filter the form gets " 1=1 ", a condition
// that holds for every row.
TEST_F(Opener, PickingARecordReturns99)
{
    QPointer<TFKartListesi> l;
    QString filter;
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &form = static_cast<TFKartListesi &>(d);
        filter = form.eFilter;
        EXPECT_TRUE(form.SecModu);
        form.Secildi = true;
        SecilenKayit = QStringLiteral("2");
        form.done(1);
    });
    EXPECT_EQ(SecimFormuAc(l), 99);
    EXPECT_EQ(filter, QStringLiteral(" 1=1 "));
    EXPECT_EQ(SecilenKayit, QStringLiteral("2"));
    EXPECT_FALSE(l);

    SonrakiModaliCevapla([&](QDialog &d) {
        filter = static_cast<TFKartListesi &>(d).eFilter;
        d.done(2);
    });
    EXPECT_EQ(SecimFormuAc(l, QStringLiteral("ID>1")), 2);
    EXPECT_EQ(filter, QStringLiteral("ID>1"));
    // The "2" from the first pick must be gone, or a cancelled choice would look like a record.
    EXPECT_TRUE(SecilenKayit.isEmpty());
}

TEST_F(Opener, UseOfFormsIsTracedWhenSwitchedOn)
{
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Form Kullanimi Logla"), QStringLiteral("1"));
    // Tracing needs both the stored setting and this flag. The second FormAc(f) finds the open
    // form and adds no row, so the two rows come from the card and the list.
    FormAdiKaydetModu = true;
    QPointer<TFKart> f;
    FormAc(f);
    FormAc(f);
    QPointer<TFKartListesi> l;
    FormAc(l);
    FormAdiKaydetModu = false;
    EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT COUNT(*) || ' ' || MIN(KAYITNO) || ' ' || MIN(ISLEM) || ' ' || "
                                             "MIN(DEGISIKLIK) FROM LOG WHERE [TABLE] = 'OPENFORM'")),
              QStringLiteral("2 FKART FORMKULLANIM Kart"))
        << "one row per created form";
    QFile users(p.path(QStringLiteral("Users.Cfg")));
    ASSERT_TRUE(users.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(users.readAll()), QStringLiteral("Kart\r\n")) << "list forms are not listed";
}

TEST_F(Opener, TabCaptionsSelectionAndShortcuts)
{
    QPointer<TFKart> a;
    QPointer<TFKartListesi> b;
    FormAc(a);
    FormAc(b);
    ASSERT_EQ(FormSekmeleri()->count(), 2);
    // Each new tab goes to index 0 and pushes the older ones right, so a is at index 1 from here
    // on.
    EXPECT_EQ(FormSekmesininFormu(0), b.data()) << "new tabs go first";
    FormSekmesiniSec(b);
    EXPECT_EQ(FormSekmeleri()->currentIndex(), 0);
    FormSekmesiniSec(a);
    EXPECT_EQ(FormSekmeleri()->currentIndex(), 1);

    FormSekmeBasligiYaz(QStringLiteral("Kart - Çok uzun bir açıklama metni burada"), a);
    // Captions are cut at 25 characters: "Kart - Çok uzun bir açıkl" is exactly that long.
    EXPECT_EQ(FormSekmeleri()->tabText(1), QStringLiteral("Kart - Çok uzun bir açıkl"));
    FormSekmeBasligiYaz(QStringLiteral("Kart"), a);
    EXPECT_EQ(FormSekmeleri()->tabText(1), QStringLiteral("Kart"));

    a->hide();
    FormSekmeleri()->setCurrentIndex(1);
    // Shows the form that belongs to the current tab, even though it was hidden.
    PCFFormShow();
    EXPECT_TRUE(a->isVisible());

    QAction nav;
    // The part after "mnu_" is the object name of the form to show.
    nav.setObjectName(QStringLiteral("mnu_FKART"));
    a->hide();
    ShowNavForm(&nav);
    EXPECT_TRUE(a->isVisible());

    QAction button(QStringLiteral("Yenile"));
    KisayolAyarla(&button);
    EXPECT_TRUE(button.shortcut().isEmpty());
    // The setting is looked up by the action's text: "Yenile" gives "Standart Form Yenile
    // Kısayolu". Without it the action keeps no shortcut.
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Standart Form Yenile Kısayolu"), QStringLiteral("Ctrl+F5"));
    // Has to be set before the call, which adds the shortcut in brackets to the tool tip already
    // there.
    button.setToolTip(QStringLiteral("Listeyi yeniler"));
    KisayolAyarla(&button);
    EXPECT_EQ(button.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Listeyi yeniler (Ctrl+F5)"));
}
