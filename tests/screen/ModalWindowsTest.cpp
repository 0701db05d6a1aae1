#include "ScreenPixels.h"
#include "TestProgram.h"

#include "FormlariHazirla.h"
#include "documents/TFStdBelge.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "help/TFHelp.h"
#include "messages/MessageSink.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/FormYetkileri.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"
#include "sirket/TFSIRKETLER.h"
#include "stddev/TFStdDev.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Input as a person gives it: into the window system's queue of the widget's window,
// where a window that a modal dialog blocks receives nothing.
void clickAsPerson(QWidget *w)
{
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

void keyAsPerson(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, key, modifiers);
}

bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QTest::qWait(20);
    return done();
}

QWidget *shown(const QString &name)
{
    QWidget *w = UygulamaFormuBul(name);
    return w && w->isVisible() ? w : nullptr;
}

class ModalWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests use a real X server";
        program.start();
        TablolariTanimdanYarat(program.db(), StandartTablolar());
        TablolariTanimdanYarat(*program.fsdm().DBSetup, KurulumTablolari());
        FormlariHazirla();
        setMessageSink(&program.sink());
    }
    void TearDown() override
    {
        BekleyenModalCevaplariniTemizle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens a window over the modal dialog that is up, takes a picture of the screen, and
    // closes it by its own button or by Esc, as a person would. Says what went wrong.
    void openAndClose(const QString &what, QWidget *modal, const std::function<void()> &open, const QString &name,
                      const std::function<QWidget *(QWidget *)> &closeButton)
    {
        for (const bool escape : {false, true}) {
            const std::string how = what.toStdString() + (escape ? " by Esc" : " by its own button");
            open();
            QWidget *w = nullptr;
            ASSERT_TRUE(waitFor([&] { return (w = shown(name)) != nullptr; })) << how << ": the window opened";
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << how;
            EXPECT_EQ(QApplication::activeModalWidget(), w) << how << ": it stands over the modal dialog";
            QTest::qWait(150);
            if (!escape)
                saveScreen(name);
            if (escape)
                keyAsPerson(w, Qt::Key_Escape);
            else
                clickAsPerson(closeButton(w));
            EXPECT_TRUE(waitFor([&] { return !shown(name); })) << how << ": the window closed";
            EXPECT_EQ(QApplication::activeModalWidget(), modal) << how << ": the modal dialog is in front again";
        }
    }

    TestProgram program;
};

} // namespace

// Windows that the suite shows beside a modal dialog (the documents of a record and the
// dictionary editor over the company list, which the login opens modally; the help viewer
// over the password dialog) each take input there: their own "Kapat" and Esc close them,
// and the dialog under them is usable again.
TEST_F(ModalWindows, WindowsOpenedOverAModalDialogCloseByTheirOwnButtonAndEsc)
{
    bool listSeen = false;
    SonrakiModaliCevapla([&](QDialog &dialog) {
        auto &list = static_cast<TFSIRKETLER &>(dialog);
        listSeen = QTest::qWaitForWindowExposed(&list);
        openAndClose(
            QStringLiteral("The documents window"), &list,
            [&] { clickAsPerson(list.BMBarSmlStd->widgetForAction(list.ABelgeler)); }, QStringLiteral("FStdBelge"),
            [](QWidget *w) { return static_cast<TFStdBelge *>(w)->BtnVazgec; });
        openAndClose(
            QStringLiteral("The dictionary editor"), &list,
            [&] { keyAsPerson(&list, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier); }, QStringLiteral("FLANGDICT"),
            [](QWidget *w) {
                auto *editor = static_cast<TFStdDev *>(w);
                return editor->BMBarSmlStd->widgetForAction(editor->Kapat);
            });
        clickAsPerson(list.BMBarSmlStd->widgetForAction(list.Kapat));
    });
    // As the login opens it: nobody is logged in yet, the system password alone lets it open.
    const bool rights = YetkiKontroluAktif;
    YetkiKontroluAktif = false;
    QPointer<TFSIRKETLER> list;
    try {
        FormAc(list, 0, {}, true);
    } catch (const SilentAbort &) {
        ADD_FAILURE() << program.sink().errors().join(QLatin1Char('|')).toStdString();
    }
    YetkiKontroluAktif = rights;
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
    EXPECT_TRUE(listSeen);

    bool passwordSeen = false;
    SonrakiModaliCevapla([&](QDialog &dialog) {
        auto &password = static_cast<TFSifreGir &>(dialog);
        passwordSeen = QTest::qWaitForWindowExposed(&password);
        openAndClose(
            QStringLiteral("The help viewer"), &password,
            [&] { keyAsPerson(&password, Qt::Key_H, Qt::AltModifier); }, QStringLiteral("FHelp"),
            [](QWidget *w) { return static_cast<TFHelp *>(w)->BtnKapat; });
        clickAsPerson(password.BtnVazgec);
    });
    auto password = std::make_unique<TFSifreGir>();
    password->Modal = true;
    password->ShowModal();
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
    EXPECT_TRUE(passwordSeen);
    EXPECT_TRUE(program.sink().errors().isEmpty()) << program.sink().errors().join(QLatin1Char('|')).toStdString();
}
