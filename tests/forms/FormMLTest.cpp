#include "FormsFixture.h"
#include "TestForms.h"

#include "db/DataSet.h"
#include "db/TCorvanaDB.h"
#include "formdlg/ConfirmMsgForm.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "dbctrls/TDBDateEdit.h"
#include "lang/LangDict.h"
#include "opener/FormAc.h"
#include "opener/FormSekmeleri.h"
#include "opener/IslemSifreleri.h"
#include "sdm/Globals.h"
#include "sdm/SessionValues.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "solar/TSolarDatePicker.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>

using namespace testforms;

namespace pickertest {

// Named as the dialog base, which gets solar pickers.
class TFSimple : public TFormML {
    Q_OBJECT
public:
    // Holds one date edit for each case: bound to a field, plain, hidden, and inside a tool bar.
    // The object names matter, since pickers are looked up as "PERS_" plus the name.
    explicit TFSimple(QWidget *parent = nullptr) : TFormML(parent)
    {
        auto *layout = new QVBoxLayout(this);
        edtTarih = new TDBDateEdit(this);
        edtTarih->setObjectName(QStringLiteral("edtTarih"));
        edtTarih->setDataField(QStringLiteral("TARIH"));
        edtBaslangic = new QDateEdit(QDate(2023, 10, 7), this);
        edtBaslangic->setObjectName(QStringLiteral("edtBaslangic"));
        edtGizli = new QDateEdit(this);
        edtGizli->setObjectName(QStringLiteral("edtGizli"));
        // Hidden explicitly, so it stays hidden when the form is shown; the others become visible
        // with their parent.
        edtGizli->hide();
        bar = new QToolBar(this);
        edtBar = new QDateEdit(QDate(2024, 3, 20), bar);
        edtBar->setObjectName(QStringLiteral("edtBar"));
        bar->addWidget(edtBar);
        layout->addWidget(edtTarih);
        layout->addWidget(edtBaslangic);
        layout->addWidget(edtGizli);
        layout->addWidget(bar);
    }
    TDBDateEdit *edtTarih;
    QDateEdit *edtBaslangic;
    QDateEdit *edtGizli;
    QToolBar *bar;
    QDateEdit *edtBar;
};

} // namespace pickertest

namespace yardimci {

// Stand-ins for the editors that the base form's shortcuts open.
class TFLangDict : public TFormML {
    Q_OBJECT
public:
    // The class name decides how the form is found: without its leading T and in upper case,
    // TFLangDict becomes FLANGDICT.
    explicit TFLangDict(QWidget *parent = nullptr) : TFormML(parent) { setWindowTitle(QStringLiteral("Sözlük")); }
};

class TFYetkiTDev : public TFormML {
    Q_OBJECT
public:
    explicit TFYetkiTDev(QWidget *parent = nullptr) : TFormML(parent) { setWindowTitle(QStringLiteral("Yetki Tanımlama")); }
};

} // namespace yardimci

namespace {

void deferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The press alone opens the editor, so no release is sent. The point lies just inside the widget's
// corner, so even a small label is hit.
void ctrlShiftClick(QWidget *w)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(2, 2));
}

// Answers the next label editor box with `answer` (cancels when null), recording its prompt and value.
void etiketCevabi(const QString *answer, QString *prompt = nullptr, QString *value = nullptr, bool *nodesShown = nullptr,
                  QWidget *form = nullptr)
{
    // Copies the pointers, not the strings: answer and the output variables must live until the
    // box has been shown. Asking for nodesShown also requires form, which is dereferenced without
    // a test.
    SonrakiModaliCevapla([=](QDialog &d) {
        auto &box = static_cast<QInputDialog &>(d);
        if (prompt)
            *prompt = box.labelText();
        if (value)
            *value = box.textValue();
        if (nodesShown)
            *nodesShown = static_cast<TFormML *>(form)->Nodes().at(0)->isVisible();
        if (answer) {
            box.setTextValue(*answer);
            box.accept();
        } else {
            box.reject();
        }
    });
}

} // namespace

TEST(BaseForm, OpenerCallbacksFireOnShowAndOnceOnDestroy)
{
    FormsProgram p;
    TFKart opener;
    QStringList calls;
    opener.StdFormOnShow = [&](QWidget *f) { calls << QStringLiteral("show ") + f->windowTitle(); };
    opener.StdFormOnDestroy = [&](QWidget *f) { calls << QStringLiteral("destroy ") + f->objectName(); };

    // Created on the heap because closing frees it; the QPointer then shows that it is gone. The
    // show callback runs at each show, here twice, and the destroy callback once.
    QPointer<TFOnay> opened = new TFOnay;
    opened->setObjectName(QStringLiteral("FONAY"));
    opened->FCSRSender = &opener;
    opened->show();
    opened->hide();
    opened->show();
    opened->close();
    deferredDeletes();
    EXPECT_FALSE(opened);
    EXPECT_EQ(calls, (QStringList{"show Onay Formu", "show Onay Formu", "destroy FONAY"}));

    // A control of the opener as sender: its form's callbacks.
    calls.clear();
    auto *child = new TFOnay;
    child->FCSRSender = opener.BtnPost;
    child->show();
    // Frees the form directly: one show and one destroy are counted without delivering deferred
    // deletes.
    FormuSerbestBirak(child);
    EXPECT_EQ(calls.size(), 2);
}

TEST(BaseForm, CaptionFromTheBarItemUnlessKeptOutOfTheWindowList)
{
    FormsProgram p;
    TFKart f;
    auto *item = new QAction(QStringLiteral("Cari Kartlar"), &f);
    // The action is found by this name when the form is shown, so it must be named before show.
    // For g the flag makes the form keep its own title.
    item->setObjectName(QStringLiteral("mnuFormCaption"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cari Kartlar"));

    TFKart g;
    g.NoShowInWındowList = true;
    (new QAction(QStringLiteral("Başka"), &g))->setObjectName(QStringLiteral("mnuFormCaption"));
    g.show();
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Kart"));
}

namespace {

struct SizeCase {
    const char *fault;
    const char *max;
    const char *autoSave;
    bool saved;
};

// The size is saved only with automatic saving on and maximised opening off; with both on,
// maximised opening wins.
const SizeCase kSizes[] = {
    {"saved_when_switched_on", "0", "1", true},
    {"never_saved_while_forms_open_maximised", "1", "1", false},
    {"not_saved_by_default", "0", "0", false},
};

// Lets GoogleTest print the case name instead of the raw bytes of the struct. It must stay in the
// struct's namespace to be found.
void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.fault;
}

class SizeSaving : public ::testing::TestWithParam<SizeCase> {};

} // namespace

TEST_P(SizeSaving, CloseFreesTheFormAndSavesItsSizeWhenAsked)
{
    FormsProgram p;
    ParamYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QString::fromLatin1(GetParam().max));
    ParamYaz(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QString::fromLatin1(GetParam().autoSave));
    QPointer<TFKart> f = new TFKart;
    f->setGeometry(40, 50, 500, 300);
    f->show();
    f->close();
    deferredDeletes();
    EXPECT_FALSE(f);
    // Joins the row into one string so that a single comparison covers it; without a row the
    // result is empty. "TFKart 0 500x300 1" reads as class name, window state, size, and a caption
    // that is NULL.
    const QString row = p.deger(p.db(), QStringLiteral("SELECT FORMADI || ' ' || WSTATE || ' ' || WIDTH || 'x' || HEIGHT || "
                                                       "' ' || (CAPTION IS NULL) FROM FORMLAR"));
    if (GetParam().saved) {
        EXPECT_EQ(row, QStringLiteral("TFKart 0 500x300 1"));
        // A second form of the same class must update the row. An added row would give "2 620"
        // instead of "1 620".
        QPointer<TFKart> again = new TFKart;
        again->resize(620, 400);
        again->show();
        again->close();
        deferredDeletes();
        EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT COUNT(*) || ' ' || MAX(WIDTH) FROM FORMLAR")), QStringLiteral("1 620"));
    } else {
        EXPECT_TRUE(row.isEmpty());
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SizeSaving, ::testing::ValuesIn(kSizes),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(BaseForm, ShortcutsOpenTheDictionaryAndRightsEditors)
{
    FormsProgram p;
    FormSinifiKaydet<yardimci::TFLangDict>();
    FormSinifiKaydet<yardimci::TFYetkiTDev>();
    TFKart f;
    f.show();

    // Two near misses, one with a modifier too few and one with a modifier too many, must open
    // nothing.
    QTest::keyClick(&f, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(UygulamaFormuBul(QStringLiteral("FLANGDICT"))) << "only exactly Ctrl+Alt";
    SQLServerModu = false;
    QTest::keyClick(f.BtnPost, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(UygulamaFormuBul(QStringLiteral("FLANGDICT"))) << "not in the local database file mode";
    SQLServerModu = true;
    QTest::keyClick(f.BtnPost, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QWidget *editor = UygulamaFormuBul(QStringLiteral("FLANGDICT"));
    ASSERT_TRUE(editor) << "a key released on a control reaches its form";
    EXPECT_EQ(SozlukKaynakFormu(), &f);
    FormuSerbestBirak(editor);

    QString filter;
    // Two answers for one shortcut: first the password box, then the rights editor. No system
    // password has been stored yet, so an empty entry is accepted.
    SonrakiModaliCevapla([](QDialog &d) { static_cast<TFSifreGir &>(d).BtnPost->click(); });
    SonrakiModaliCevapla([&](QDialog &d) {
        filter = static_cast<TFormML &>(d).FCSRFilitre;
        d.done(1);
    });
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // Both parts are built from the form's title: rights that start with "Kart", and the menu
    // right "Kart Menu".
    EXPECT_EQ(filter, QStringLiteral("(FORM LIKE 'Kart%' OR FORM='Kart Menu')"));
    EXPECT_EQ(YetkiFormBasligi, QStringLiteral("Kart"));

    IslemSifresiKaydet(QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
    filter.clear();
    // Only the password box is answered this time. The editor's answer would set filter, so an
    // empty filter shows that it was not reached.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &s = static_cast<TFSifreGir &>(d);
        s.ESifre->setText(QStringLiteral("yanlış"));
        s.BtnPost->click();
    });
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(filter.isEmpty()) << "a wrong system password leaves the rights editor closed";
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

// QDialog by itself rejects on Escape, so the base form has to hold that key back.
TEST(BaseForm, EscapeDoesNotCloseAFormWithoutACancelButton)
{
    FormsProgram p;
    TFKart f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
}

TEST(LabelEditor, CtrlShiftClickStoresATranslationForTheSourceText)
{
    FormsProgram p;
    // Dictionary keys are upper case without Turkish letters: the label "Müşteri Kartı" is looked
    // up as "MUSTERI KARTI".
    p.sozlukSatiri(0, QStringLiteral("MUSTERI KARTI"), QStringLiteral("Customer Card"));
    p.sozlukSatiri(0, QStringLiteral("KAYDET"), QStringLiteral("Save"));
    p.dil(QStringLiteral("en"));
    TFKart f;
    f.show();

    QString prompt, value;
    const QString same = QStringLiteral("Müşteri Kartı");
    // The prompt shows the Turkish source even though the label already reads in English; the
    // current translation is the value offered for editing.
    etiketCevabi(&same, &prompt, &value);
    ctrlShiftClick(f.lblBaslik);
    EXPECT_EQ(prompt, QStringLiteral("Müşteri Kartı"));
    EXPECT_EQ(value, QStringLiteral("Customer Card"));
    EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("Customer Card")) << "answering the source text stores nothing";

    const QString answer = QStringLiteral("Client Card");
    etiketCevabi(&answer);
    ctrlShiftClick(f.lblBaslik);
    EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("Client Card"));
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT EN FROM LANGDICT WHERE TR = 'MUSTERI KARTI'")), answer);
    // Showing the form again translates it again, so the new text must come from the dictionary
    // and not just from the label.
    f.hide();
    f.show();
    EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("Client Card"));

    bool nodesShown = false;
    const QString saveAs = QStringLiteral("Store");
    // The handles are read while the box is open, because they are hidden again by the time the
    // click returns.
    etiketCevabi(&saveAs, nullptr, nullptr, &nodesShown, &f);
    ctrlShiftClick(f.BtnPost);
    EXPECT_TRUE(nodesShown) << "the handles mark a windowed control while the box is open";
    EXPECT_FALSE(f.Nodes().at(0)->isVisible());
    EXPECT_EQ(f.BtnPost->text(), QStringLiteral("Store"));

    // No answer is queued for the next two clicks: Ctrl alone must not open the box, nor may
    // Ctrl+Shift once the setting is off.
    QTest::mousePress(f.lblBaslik, Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
    ParamYaz(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), QStringLiteral("0"));
    ctrlShiftClick(f.lblBaslik);
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

TEST(LabelEditor, TurkishFormsHaveNoEditor)
{
    FormsProgram p;
    TFKart f;
    f.show();
    etiketCevabi(nullptr);
    ctrlShiftClick(f.lblBaslik);
    // True here means that the answer was never used, so no box opened. The call also removes it,
    // which keeps it from answering a dialog of a later test.
    EXPECT_TRUE(BekleyenModalCevaplariniTemizle());
}

TEST(LabelEditor, OnTheMessageDialogItStoresAMessageEntryForTheCallersText)
{
    FormsProgram p;
    p.dil(QStringLiteral("en"));
    ConfirmMsgSink sink;
    // The real message dialog is needed here. The previous sink is kept and put back before the
    // checks, since this one is local to the test.
    MessageSink *previous = setMessageSink(&sink);
    const QString answer = QStringLiteral("Record saved.");
    // Nested dialogs: this answer takes the message dialog, and its click opens the label box,
    // which uses the answer queued next. Swapping the two would hand each dialog the wrong cast.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &m = static_cast<TFConfirmMsgForm &>(d);
        ctrlShiftClick(m.lblmsg);
        m.BtnPost->click();
    });
    QString prompt;
    etiketCevabi(&answer, &prompt);
    // Returns only after both dialogs have closed. The entry is stored with TYPE 1 under the
    // caller's text in upper case.
    MesajVer(QStringLiteral("Kayıt yapıldı."));
    setMessageSink(previous);
    EXPECT_EQ(prompt, QStringLiteral("Kayıt yapıldı."));
    EXPECT_EQ(p.deger(p.setup(), QStringLiteral("SELECT EN FROM LANGDICT WHERE TYPE = 1 AND TR = 'KAYIT YAPILDI.'")), answer);
    EXPECT_EQ(MetniCevir(QStringLiteral("Kayıt yapıldı.")), answer);
}

TEST(SolarPickers, StandBesideDateEditsOfDialogAndListForms)
{
    FormsProgram p;
    // A program-wide flag that is read when a form is shown, so it is set first and reset at the
    // end for the tests that follow.
    SemsiTakvimAktif = true;
    p.db().Execute(QStringLiteral("CREATE TABLE KAYIT (TARIH DATETIME)"));
    p.db().Execute(QStringLiteral("INSERT INTO KAYIT VALUES ('2023-10-07 00:00:00.000')"));
    DataSet record;
    record.setConnection(p.fsdm().DB);
    record.setCommandText(QStringLiteral("SELECT TARIH FROM KAYIT"));
    record.Open();

    pickertest::TFSimple f;
    // The bound date edit gets its value from this data set, so it must be assigned and open
    // before show.
    f.TRecDDSET = &record;
    f.show();
    ASSERT_EQ(f.SemsiTakvimSecicileri().size(), 3) << "the hidden date edit gets none";
    auto *bound = f.findChild<TSolarDatePicker *>(QStringLiteral("PERS_edtTarih"));
    ASSERT_TRUE(bound);
    // A picker for a bound edit carries the field name as its hint; one for a plain edit carries
    // the widget's name.
    EXPECT_EQ(bound->cxTextHint, QStringLiteral("TARIH"));
    // 7 October 2023 is day 15 of month 7 in solar year 1402.
    EXPECT_EQ(bound->text(), QStringLiteral("1402.07.15"));
    EXPECT_FALSE(f.edtTarih->isVisible());
    bound->setText(QStringLiteral("1402.07.20"));
    // Setting text in code does not end the editing, so the signal is sent by hand to write the
    // record. Day 15 to day 20 moves the stored date from 7 to 12 October.
    emit bound->editingFinished();
    EXPECT_EQ(record.FieldByName(QStringLiteral("TARIH")).AsDateTime().date(), QDate(2023, 10, 12));

    TSolarDatePicker *plain = f.SemsiTakvimSecicileri().at(1);
    EXPECT_EQ(plain->cxTextHint, QStringLiteral("edtBaslangic"));
    EXPECT_TRUE(plain->objectName().isEmpty());
    // Without a field no signal is needed: the date edit follows the text at once. The first day
    // of 1403 is 20 March 2024.
    plain->setText(QStringLiteral("1403.01.01"));
    EXPECT_EQ(f.edtBaslangic->date(), QDate(2024, 3, 20));

    // The picker for the edit inside the tool bar is found from the form as well, under the
    // prefixed name.
    auto *barPicker = f.findChild<TSolarDatePicker *>(QStringLiteral("PERS_edtBar"));
    ASSERT_TRUE(barPicker);
    f.edtBar->setDate(QDate(2025, 3, 20));
    EXPECT_EQ(barPicker->text(), QStringLiteral("1404.01.01"));

    TFKart other;
    other.show();
    EXPECT_TRUE(other.SemsiTakvimSecicileri().isEmpty()) << "only the list form and the dialog base get pickers";
    SemsiTakvimAktif = false;
}

#include "FormMLTest.moc"
