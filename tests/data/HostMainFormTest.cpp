/*
 * Checks the functions that write to the status bar, the trace memos and the main picture of
 * whichever main form is open. They get no pointer to the form, so HostMainForm rebuilds the
 * object names and the nesting they have to go by, and the tests read the widgets through the
 * pointers it keeps. YabanciArayuz and TakipAktif are global switches, so a test that turns one on
 * turns it off again.
 */
#include "TestProgram.h"

#include "sdm/Globals.h"
#include "sdm/Messages.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A main form of the suite's other programs: status bar, trace pages and the picture.
struct HostMainForm {
    HostMainForm()
    {
        form.setObjectName(QStringLiteral("FMain"));
        auto *layout = new QVBoxLayout(&form);
        pages = new QTabWidget;
        pages->setObjectName(QStringLiteral("PCMain"));
        sql = new QPlainTextEdit;
        sql->setObjectName(QStringLiteral("mmoSQL"));
        sqlErrors = new QPlainTextEdit;
        sqlErrors->setObjectName(QStringLiteral("mmoSQLError"));
        pages->addTab(sql, QStringLiteral("SQL"));
        pages->addTab(sqlErrors, QStringLiteral("Hata"));
        picture = new QLabel;
        picture->setObjectName(QStringLiteral("MainImage"));
        auto *sb = new QStatusBar;
        sb->setObjectName(QStringLiteral("SB"));
        // The labels have no names, so their order under the status bar is what makes them panel 0
        // and panel 1.
        panels[0] = new QLabel(sb);
        panels[1] = new QLabel(sb);
        layout->addWidget(pages);
        layout->addWidget(picture);
        layout->addWidget(sb);
        form.show();
    }

    // Owns the widgets below through the layout and the tab pages; the plain pointers are valid as
    // long as the form lives and must not be deleted.
    QWidget form;
    QTabWidget *pages;
    QPlainTextEdit *sql;
    QPlainTextEdit *sqlErrors;
    QLabel *picture;
    QLabel *panels[2];
};

// The trace lines of a memo, newest first, without their time stamps.
QStringList traced(const QPlainTextEdit *memo)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} : "));
    QStringList out;
    // A stamp such as "12:34:56.789 : " is 15 characters long, which mid(15) cuts off. A line
    // without one is kept and marked, so that the comparison fails visibly.
    for (const QString &line : memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out << (stamp.match(line).hasMatch() ? line.mid(15) : QStringLiteral("no time: ") + line);
    return out;
}

} // namespace

TEST(HostMainForm, StatusPanelsTakeTheTextAndAForeignInterfaceClearsPanelZero)
{
    HostMainForm host;
    DurumCubuguYaz(QStringLiteral("durum"), 0);
    DurumCubuguYaz(QStringLiteral("oturum"), 1);
    EXPECT_EQ(host.panels[0]->text(), QStringLiteral("durum"));
    EXPECT_EQ(host.panels[1]->text(), QStringLiteral("oturum"));
    // With this switch on, a text for panel 0 empties the panel instead of showing, and panel 1
    // works as before.
    YabanciArayuz = true;
    DurumCubuguYaz(QStringLiteral("status"), 0);
    DurumCubuguYaz(QStringLiteral("session"), 1);
    YabanciArayuz = false;
    EXPECT_EQ(host.panels[0]->text(), QString());
    EXPECT_EQ(host.panels[1]->text(), QStringLiteral("session"));
}

TEST(HostMainForm, TheSessionLineShowsTheChosenDatabaseAndItsPicture)
{
    TestProgram program;
    program.start();
    HostMainForm host;
    // The odd size serves as a mark: a pixmap 8 wide in the label can be told from another
    // picture. The file carries the database's name and has to exist before the session line is
    // shown.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(program.path(QStringLiteral("OTEL2.jpg"))));
    SeciliVeritabaniAdi = QStringLiteral("OTEL2");
    OturumBilgisiniGoster();
    EXPECT_TRUE(host.panels[1]->text().contains(QStringLiteral(" Logged In OTEL2"))) << host.panels[1]->text().toStdString();
    EXPECT_EQ(host.picture->pixmap().width(), 8) << "the database's picture";
}

TEST(HostMainForm, TraceLinesGoOnTopOfTheMemoOfTheOpenPage)
{
    HostMainForm host;
    TakipAktif = true;
    TakipYaz(QStringLiteral("ilk"));
    TakipYaz(QStringLiteral("ikinci"));
    // A line meant for a page that is not open is dropped, not kept for later. Of the six lines
    // sent here, this one, the one for the closed SQL page and the one sent with tracing off are
    // lost.
    TakipYaz(QStringLiteral("hata sayfası kapalı"), true);
    host.pages->setCurrentIndex(1);
    TakipYaz(QStringLiteral("hata"), true);
    TakipYaz(QStringLiteral("SQL sayfası kapalı"));
    host.pages->setCurrentIndex(0);
    TakipAktif = false;
    TakipYaz(QStringLiteral("iz kapalı"));
    EXPECT_EQ(traced(host.sql), (QStringList{QStringLiteral("ikinci"), QStringLiteral("ilk")}));
    EXPECT_EQ(traced(host.sqlErrors), QStringList{QStringLiteral("hata")});
}
