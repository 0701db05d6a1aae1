/*
 * Checks the message dialog behind the program's question, notice, warning and error calls. The
 * fixture installs ConfirmMsgSink, so calls such as OnayAl open a real TFConfirmMsgForm. Before
 * each call a test queues a callback that records the dialog's look and clicks a button; the call
 * then returns a result or throws SilentAbort. The remaining tests cover translation through the
 * message dictionary and the size of the dialog for long texts.
 */
#include "FormsFixture.h"

#include "formdlg/ConfirmMsgForm.h"
#include "formml/ModalCalistir.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What the shown dialog looked like.
struct Gorunum {
    QString caption;
    QString text;
    // The text as the caller gave it, before translation and formatting, e.g. "%s silinsin mi?"
    // while text holds "ACENTA silinsin mi?".
    QString orgMsg;
    QString images;  // the visible pictures, e.g. "1"
    QString buttons; // the visible buttons' captions, e.g. "&Evet|&Hayır"
    // True when the four edges are visible together.
    bool redFrame = false;
};

// Answers the next dialog by clicking the named button, after recording its look.
void cevapla(Gorunum &g, const char *button)
{
    // g is filled while the dialog is open, so it must outlive the call that shows it. The look is
    // taken before the click, because closing the dialog hides its parts. The button is found by
    // object name, and the next dialog has to be a TFConfirmMsgForm for the cast to hold.
    SonrakiModaliCevapla([&g, button](QDialog &d) {
        auto &f = static_cast<TFConfirmMsgForm &>(d);
        g.caption = f.windowTitle();
        g.text = f.lblmsg->text();
        g.orgMsg = f.OrgMsg;
        const QLabel *images[] = {f.Image1, f.Image2, f.Image3, f.Image4};
        for (int i = 0; i < 4; ++i)
            if (images[i]->isVisible())
                g.images += QString::number(i + 1);
        QStringList shown;
        for (QPushButton *b : {f.BtnPost, f.btnNo, f.btnCancel})
            if (b->isVisible())
                shown << b->text();
        g.buttons = shown.join(QLatin1Char('|'));
        g.redFrame = f.pTop->isVisible() && f.pBottom->isVisible() && f.pLeft->isVisible() && f.pRight->isVisible();
        f.findChild<QPushButton *>(QLatin1String(button))->click();
    });
}

class MessageDialog : public ::testing::Test {
protected:
    void SetUp() override { previous = setMessageSink(&sink); }
    // The old sink is put back before the member sink is destroyed, so the program is not left
    // with a pointer to a dead object.
    void TearDown() override { setMessageSink(previous); }

    FormsProgram p;
    ConfirmMsgSink sink;
    MessageSink *previous = nullptr;
};

} // namespace

TEST_F(MessageDialog, FourKindsWithTheirButtonsPicturesAndResults)
{
    Gorunum g;
    cevapla(g, "BtnPost");
    EXPECT_TRUE(OnayAl(QStringLiteral("Kayıt silinsin mi?")));
    EXPECT_EQ(g.images, QStringLiteral("1"));
    EXPECT_EQ(g.buttons, QStringLiteral("&Evet|&Hayır"));
    EXPECT_EQ(g.caption, QStringLiteral("HOTEL Message"));
    EXPECT_EQ(g.text, QStringLiteral("Kayıt silinsin mi?"));

    // g is emptied before each further dialog because the pictures are appended: a second question
    // would otherwise record "11".
    cevapla(g = {}, "btnNo");
    EXPECT_FALSE(OnayAlFmt(QStringLiteral("%s silinsin mi?"), {QStringLiteral("ACENTA")}));
    EXPECT_EQ(g.text, QStringLiteral("ACENTA silinsin mi?"));
    EXPECT_EQ(g.orgMsg, QStringLiteral("%s silinsin mi?"));

    // With three buttons, No and Cancel part ways: No returns false, while Cancel ends the
    // caller's work by SilentAbort.
    cevapla(g = {}, "btnNo");
    EXPECT_FALSE(OnayAlIptalli(QStringLiteral("Devam?"))) << "No with a Cancel button does not abort";
    EXPECT_EQ(g.buttons, QStringLiteral("&Evet|&Hayır|&Vazgeç"));
    cevapla(g = {}, "btnCancel");
    EXPECT_THROW(OnayAlIptalli(QStringLiteral("Devam?")), SilentAbort);

    cevapla(g = {}, "BtnPost");
    MesajVer(QStringLiteral("İşlem tamam."));
    EXPECT_EQ(g.images, QStringLiteral("2"));
    EXPECT_EQ(g.buttons, QStringLiteral("&Tamam"));

    cevapla(g = {}, "BtnPost");
    UyariVer(QStringLiteral("Dikkat"));
    EXPECT_EQ(g.images, QStringLiteral("4"));
    EXPECT_EQ(g.buttons, QStringLiteral("&Tamam"));

    cevapla(g = {}, "BtnPost");
    bool after = false;
    // after would become true if HataVer returned to its caller. Called without a text, it shows a
    // fixed one and the red frame; the formatted error below has no frame.
    try {
        HataVer();
        after = true;
    } catch (const SilentAbort &) {
    }
    EXPECT_FALSE(after) << "nothing after HataVer runs";
    EXPECT_EQ(g.images, QStringLiteral("3"));
    EXPECT_EQ(g.text, QStringLiteral("Program Akışı Durduruldu"));
    EXPECT_TRUE(g.redFrame) << "the plain error box has the red frame";

    cevapla(g = {}, "BtnPost");
    EXPECT_THROW(HataVerFmt(QStringLiteral("%s bulunamadı"), {QStringLiteral("X")}), SilentAbort);
    EXPECT_EQ(g.text, QStringLiteral("X bulunamadı"));
    EXPECT_FALSE(g.redFrame);
    // No answer is left over, so each queued click met its dialog.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

// Calls the form's static methods directly, without the sink, and expects the same outcomes: an
// error or Cancel throws, No returns false, a warning just returns.
TEST_F(MessageDialog, ClassMethodsAbortAfterErrorsAndCancel)
{
    Gorunum g;
    cevapla(g, "BtnPost");
    EXPECT_THROW(TFConfirmMsgForm::ShowError(QStringLiteral("Hata")), SilentAbort);
    cevapla(g = {}, "btnNo");
    EXPECT_FALSE(TFConfirmMsgForm::Confirm(QStringLiteral("Soru"), false));
    EXPECT_EQ(g.buttons, QStringLiteral("&Evet|&Hayır"));
    cevapla(g = {}, "btnCancel");
    EXPECT_THROW(TFConfirmMsgForm::Confirm(QStringLiteral("Soru"), true, {}), SilentAbort);
    cevapla(g = {}, "BtnPost");
    TFConfirmMsgForm::ShowWarning(QStringLiteral("%s adet"), {QStringLiteral("3")});
    EXPECT_EQ(g.text, QStringLiteral("3 adet"));
}

TEST_F(MessageDialog, ForeignInterfaceTranslatesThroughTheMessageDictionary)
{
    // The dictionary keys are the Turkish texts in capitals with a plain "I", and a placeholder is
    // capitalised with them: "%s kaydı" is looked up as "%S KAYDI". The translation keeps the "%s"
    // that is filled in later.
    p.sozlukSatiri(1, QStringLiteral("KAYIT SILINSIN MI?"), QStringLiteral("Delete the record?"));
    p.sozlukSatiri(1, QStringLiteral("%S KAYDI SILINSIN MI?"), QStringLiteral("Delete record %s?"));
    p.dil(QStringLiteral("en"));
    Gorunum g;
    cevapla(g, "BtnPost");
    EXPECT_TRUE(OnayAl(QStringLiteral("Kayıt silinsin mi?")));
    EXPECT_EQ(g.text, QStringLiteral("Delete the record?"));
    EXPECT_EQ(g.orgMsg, QStringLiteral("Kayıt silinsin mi?"));
    EXPECT_EQ(g.buttons, QStringLiteral("&Yes|&No"));

    cevapla(g = {}, "BtnPost");
    // The lookup has to use the unformatted text. Formatted first, it would begin with "ACENTA"
    // and match no entry.
    OnayAlFmt(QStringLiteral("%s kaydı silinsin mi?"), {QStringLiteral("ACENTA")});
    EXPECT_EQ(g.text, QStringLiteral("Delete record ACENTA?")) << "translated, then formatted once";

    cevapla(g = {}, "BtnPost");
    MesajVerFmt(QStringLiteral("%s kaydı bulunamadı"), {QStringLiteral("ACENTA")});
    EXPECT_EQ(g.text, QStringLiteral("ACENTA kaydı bulunamadı")) << "no entry: the formatted text, not a key";
    EXPECT_EQ(g.buttons, QStringLiteral("&Tamam")) << "a text that stays Turkish keeps Turkish buttons";
    EXPECT_EQ(p.sozlukSatirSayisi(QStringLiteral("TR LIKE '%ACENTA%'")), 0) << "the shown text is never made a key";
}

TEST_F(MessageDialog, ATallMessageGetsAScreenHighDialogThatScrolls)
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Satır %1").arg(i);
    int height = 0;
    int screenHeight = 0;
    int scrollRange = 0;
    // Sizes are taken inside the callback, while the dialog is on screen. The copy button is
    // clicked before BtnPost, which closes the dialog.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &f = static_cast<TFConfirmMsgForm &>(d);
        height = f.height();
        screenHeight = f.screen()->geometry().height();
        scrollRange = f.cxScrollBox2->verticalScrollBar()->maximum();
        f.BitBtn1->click();
        f.BtnPost->click();
    });
    MesajVer(lines.join(QLatin1Char('\n')));
    EXPECT_EQ(height, screenHeight);
    EXPECT_GT(scrollRange, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join(QLatin1Char('\n'))) << "the copy button";
}

TEST_F(MessageDialog, ALongLineWidensTheDialog)
{
    int width = 0;
    SonrakiModaliCevapla([&](QDialog &d) {
        width = d.width();
        static_cast<TFConfirmMsgForm &>(d).BtnPost->click();
    });
    // Eighty letters without a blank give word wrap no place to break the line, so the dialog
    // itself has to grow past 450.
    MesajVer(QString(80, QLatin1Char('W')));
    EXPECT_GT(width, 450);
}
