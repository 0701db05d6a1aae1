/*
 * Tests the behaviour that dialogs inherit from TFSimple, using a small derived dialog, and then
 * the file chooser TFRPFSec. Showing a dialog applies the rights, sets the caption panel and may
 * record the caption in Users.Cfg, so settings, rights rows and globals must be in place before
 * show. Closing depends on Modal: a modeless dialog deletes itself, a modal one stays with its
 * owner. Modal runs are answered by callbacks registered beforehand, because ShowModal and FormAc
 * return only when the dialog ends.
 */
#include "ArgumentRecorder.h"
#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "dbctrls/TDBEdit.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "grid/DataAware.h"
#include "help/TFHelp.h"
#include "ini/IniFile.h"
#include "opener/FormAc.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "simple/TFRPFSec.h"
#include "simple/TFSimple.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The data grid as the dialog base sees it.
class DenemeIzgarasi : public QTableView, public DataAware {
public:
    // Editing starts switched on, so a test can tell a grid that was blocked from one that was
    // left alone.
    explicit DenemeIzgarasi(QWidget *parent) : QTableView(parent) { setEditTriggers(AllEditTriggers); }
    bool isDataGrid() const override { return true; }
    // Blocking takes away the edit triggers but leaves the widget enabled, so the rows can still
    // be selected and scrolled.
    void setGridEditing(bool on) override { setEditTriggers(on ? AllEditTriggers : NoEditTriggers); }
};

// A dialog with a data-aware edit, a data grid and a plain edit.
class TFDeneme : public TFSimple {
    Q_OBJECT
public:
    // The caption is a parameter because the rights and Users.Cfg go by it, while the object name
    // stays FDeneme and is what the help viewer shows. EAdi is created before EDuz, which puts
    // them next to each other in the tab order.
    explicit TFDeneme(const QString &caption = QStringLiteral("Rezervasyon Kartı"))
    {
        setObjectName(QStringLiteral("FDeneme"));
        setWindowTitle(caption);
        EAdi = new TDBEdit(Panel3);
        EAdi->setObjectName(QStringLiteral("EAdi"));
        EDuz = new QLineEdit(Panel3);
        EDuz->setObjectName(QStringLiteral("EDuz"));
        DBG = new DenemeIzgarasi(Panel3);
        auto *layout = new QVBoxLayout(Panel3);
        layout->addWidget(EAdi);
        layout->addWidget(EDuz);
        layout->addWidget(DBG);
    }
    TDBEdit *EAdi;
    QLineEdit *EDuz;
    DenemeIzgarasi *DBG;
};

// LISTE is fixed at 1, so the tests vary the saving right alone.
void userdRow(TCorvanaDB &db, const QString &group, const QString &form, bool ekle)
{
    db.Execute(QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, EKLE) VALUES (?, ?, 1, ?)"), {group, form, ekle ? 1 : 0});
}

// The marker text separates a missing file from an empty one. Empty parts are skipped because a
// closing line break would otherwise add an empty entry.
QStringList usersCfg(FormsProgram &p)
{
    QFile f(p.path(QStringLiteral("Users.Cfg")));
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<yok>")};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

} // namespace

TEST(DialogBase, RightsFollowTheGroupsUserdRowOnTheFoldedCaption)
{
    struct Row {
        const char *fault;
        bool settingOn;
        bool rightsFlag;
        const char *rowGroup;  // nullptr: no USERD row
        const char *rowForm;
        bool rowEkle;
        int level;
        const char *caption;
        bool canSave;  // BtnPost, the data-aware edit and the grid's editing
        bool applied;  // the rights ran (BtnVazgec enabled again)
    };
    // A USERD row of the user's group outranks the level: without EKLE even level 4 cannot save,
    // and with it level 0 can. Without such a row level 0 is refused and level 1 allowed. The
    // folded case looks up "Şifre Değiştirme Ölçüsü" as SIFRE DEGISTIRME OLCUSU.
    const Row rows[] = {
        {"setting_off_keeps_the_design", false, true, nullptr, nullptr, false, 0, "Rezervasyon Kartı", true, false},
        {"rights_flag_off_applies_nothing", true, false, nullptr, nullptr, false, 0, "Rezervasyon Kartı", true, false},
        {"no_row_level_0_cannot_save", true, true, nullptr, nullptr, false, 0, "Rezervasyon Kartı", false, true},
        {"no_row_level_1_can_save", true, true, nullptr, nullptr, false, 1, "Rezervasyon Kartı", true, true},
        {"row_without_ekle_cannot_save", true, true, "GRUP", "REZERVASYON KARTI", false, 4, "Rezervasyon Kartı", false, true},
        {"turkish_caption_finds_its_folded_row", true, true, "GRUP", "SIFRE DEGISTIRME OLCUSU", true, 0,
         "Şifre Değiştirme Ölçüsü", true, true},
        {"another_groups_row_does_not_count", true, true, "BASKA", "REZERVASYON KARTI", true, 0, "Rezervasyon Kartı", false,
         true},
    };
    FormsProgram p;
    for (const Row &row : rows) {
        // One program serves all cases, so the row of the previous case has to go first.
        p.db().Execute(QStringLiteral("DELETE FROM USERD"));
        if (row.rowGroup)
            userdRow(p.db(), QString::fromUtf8(row.rowGroup), QString::fromUtf8(row.rowForm), row.rowEkle);
        ParamYaz(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"),
                 row.settingOn ? QStringLiteral("1") : QStringLiteral("0"));
        YetkiKontroluAktif = row.rightsFlag;
        KullaniciSeviyesi = row.level;

        TFDeneme d(QString::fromUtf8(row.caption));
        d.Modal = true;
        // The button serves as a marker and must be disabled before show, since the rights run
        // while the dialog is being shown.
        d.BtnVazgec->setEnabled(false);
        d.show();
        EXPECT_EQ(d.Panel2->text(), QString::fromUtf8(row.caption)) << row.fault;
        EXPECT_EQ(d.BtnPost->isEnabled(), row.canSave) << row.fault;
        EXPECT_EQ(d.EAdi->isEnabled(), row.canSave) << row.fault;
        EXPECT_TRUE(d.DBG->isEnabled()) << row.fault << ": the grid stays enabled";
        EXPECT_EQ(d.DBG->editTriggers() != QAbstractItemView::NoEditTriggers, row.canSave) << row.fault;
        EXPECT_TRUE(d.EDuz->isEnabled()) << row.fault << ": a plain edit is left alone";
        EXPECT_EQ(d.BtnVazgec->isEnabled(), row.applied) << row.fault;
    }
    // This global outlives the program object, so it is switched on again for later tests.
    YetkiKontroluAktif = true;
}

TEST(DialogBase, UsersCfgHoldsACaptionOnceWhateverItsCase)
{
    FormsProgram p;
    // The first round runs with the setting off and must not even create the file.
    for (const char *caption : {"Rezervasyon Kartı", "REZERVASYON KARTI", "rezervasyon kartı"}) {
        TFDeneme d(QString::fromUtf8(caption));
        d.show();
    }
    EXPECT_EQ(usersCfg(p), QStringList{QStringLiteral("<yok>")}) << "the list is kept only while switched on";

    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("1"));
    // The three spellings differ in case, including the Turkish dotless ı, and count as one
    // caption. The first spelling seen is kept, so the file ends with two entries out of four
    // dialogs.
    for (const char *caption : {"Rezervasyon Kartı", "REZERVASYON KARTI", "rezervasyon kartı", "Oda Tipleri"}) {
        TFDeneme d(QString::fromUtf8(caption));
        d.show();
    }
    EXPECT_EQ(usersCfg(p), (QStringList{QStringLiteral("Rezervasyon Kartı"), QStringLiteral("Oda Tipleri")}));
}

TEST(DialogBase, EnterMovesToTheNextControlExceptInTheGrid)
{
    FormsProgram p;
    TFDeneme d;
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EAdi->setFocus();
    QTest::keyClick(d.EAdi, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.EDuz);
    // In the grid Return must stay with the grid, so the focus is expected not to move.
    d.DBG->setFocus();
    QTest::keyClick(d.DBG, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.DBG);
}

TEST(DialogBase, AModelessDialogFreesItselfAModalOneIsOnlyHidden)
{
    FormsProgram p;
    QPointer<TFDeneme> modeless = new TFDeneme;
    modeless->show();
    modeless->close();
    // The dialog deletes itself through a deferred event, which has to be delivered by hand as no
    // event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(modeless.isNull());

    QPointer<TFDeneme> modal = new TFDeneme;
    modal->Modal = true;
    modal->show();
    modal->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(modal.isNull());
    EXPECT_FALSE(modal->isVisible());
    // The modal dialog survived its close, so the test still owns it and has to delete it.
    delete modal;
}

TEST(DialogBase, TheOpenerSetsModalAndTheButtonsGiveOkAndCancel)
{
    FormsProgram p;
    // A user of level 0 without a rights row could find BtnPost disabled, and the click below
    // would then do nothing.
    KullaniciSeviyesi = 4;
    QPointer<TFDeneme> form;
    // Starts at -1, which is neither false nor true, so a callback that never ran cannot pass for
    // either.
    int seenModal = -1;
    SonrakiModaliCevapla([&](QDialog &dlg) {
        auto &d = static_cast<TFDeneme &>(dlg);
        seenModal = d.Modal;
        d.BtnPost->click();
    });
    // The pointer is still null here, so FormAc has to create the form itself before running it.
    EXPECT_EQ(FormAc(form, 0, QString(), true), mrOk);
    EXPECT_EQ(seenModal, 1);
    SonrakiModaliCevapla([](QDialog &dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); });
    EXPECT_EQ(FormAc(form, 0, QString(), true), mrCancel);
}

TEST(DialogBase, TheHelpButtonShowsTheOneHelpViewerForTheDialogsName)
{
    FormsProgram p;
    TFDeneme d;
    d.show();
    d.SBHelp->click();
    auto *help = qobject_cast<TFHelp *>(UygulamaFormuBul(QStringLiteral("FHelp")));
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->LDosya->text(), QStringLiteral("FDeneme"));
    // A second click must reuse the open viewer, which is checked by comparing the pointers.
    d.SBHelp->click();
    EXPECT_EQ(qobject_cast<TFHelp *>(UygulamaFormuBul(QStringLiteral("FHelp"))), help);
    // The viewer belongs to the application and not to the dialog, so it would outlive this test
    // if it were not freed here.
    FormuSerbestBirak(help);
}

TEST(FormFileChooser, ResultsOfTheButtonsTheEscKeyAndTheCloseBox)
{
    FormsProgram p;
    struct Row {
        const char *fault;
        std::function<void(TFRPFSec &)> answer;
        int result;
    };
    // The codes let the caller tell the ways out apart: 11 for a choice, 10 for the cancel button
    // or Esc, and 2 for the close box.
    const Row rows[] = {
        {"choice_gives_11", [](TFRPFSec &f) { f.BtnPost->click(); }, 11},
        {"cancel_button_gives_10", [](TFRPFSec &f) { f.BtnVazgec->click(); }, 10},
        {"esc_gives_10", [](TFRPFSec &f) { QTest::keyClick(&f, Qt::Key_Escape); }, 10},
        {"close_box_gives_2", [](TFRPFSec &f) { f.close(); }, 2},
    };
    for (const Row &row : rows) {
        TFRPFSec f;
        f.LB->addItems({QStringLiteral("KASA.RPF"), QStringLiteral("CARI.RPF")});
        // The second entry is selected, so reading CARI.RPF later shows that opening the chooser
        // did not reset the selection to the first.
        f.LB->setCurrentRow(1);
        f.Modal = true;
        QString chosen;
        SonrakiModaliCevapla([&](QDialog &dlg) {
            auto &form = static_cast<TFRPFSec &>(dlg);
            // The list must have the focus on opening, so the arrow keys work at once.
            EXPECT_EQ(form.focusWidget(), form.LB) << row.fault;
            chosen = form.LB->currentItem()->text();
            row.answer(form);
        });
        EXPECT_EQ(f.ShowModal(), row.result) << row.fault;
        EXPECT_EQ(chosen, QStringLiteral("CARI.RPF")) << row.fault;
    }
}

TEST(FormFileChooser, PlusOpensTheFileInTheEditorAfterTheSystemPassword)
{
    FormsProgram p;
    const QString out = p.path(QStringLiteral("editor.out"));
    // A recorder stands in for the text editor and writes its arguments to the output file. The
    // file's existence thus shows whether the editor was started at all.
    ArgumentRecorderYaz(p.path(QStringLiteral("bin/editor")), out);
    IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Metin Duzenleyici"), p.path(QStringLiteral("bin/editor")));
    // The setting must be on disk before the button is clicked, because the chooser does not share
    // this IniFile object.
    ASSERT_TRUE(ini.flush());

    TFRPFSec f;
    f.LDosya->setText(p.path(QStringLiteral("Tsr/KASA.RPF")));
    // Cancelling the password dialog has to stop the action: the user gets a message and the
    // editor is not started.
    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFSifreGir &>(dlg).BtnVazgec->click(); });
    f.SpeedButton1->click();
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
    EXPECT_FALSE(QFile::exists(out));

    SonrakiModaliCevapla([](QDialog &dlg) { static_cast<TFSifreGir &>(dlg).BtnPost->click(); });
    f.SpeedButton1->click();
    // The editor must receive the full path from LDosya as its single argument.
    EXPECT_EQ(ArgumentRecorderOku(out), QStringList{p.path(QStringLiteral("Tsr/KASA.RPF"))});
}

#include "DialogBaseTest.moc"
