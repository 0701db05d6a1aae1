/*
 * Drives the main form's start-up through its login dialog, with two SQLite company databases
 * behind it. The fixture seeds both databases, registers them as companies and installs the login
 * as the opener. Each test then queues an answer for the next modal dialog and shows the main
 * form, which runs that answer. One test signs in and picks the second company; the other cancels
 * and expects the program to be marked as ending.
 */
#include "CorvanaWebeAktar.h"
#include "MigrationFixture.h"
#include "SuiteLogin.h"
#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "login/TFLogin2.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "setup/TableDefinitions.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two company databases with what the main form's start-up touches, both registered as
// companies of this program, the login installed as the main form's opener.
class StartupLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A mark left over from an earlier test would spoil the checks on
        // ProgramSonlandiriliyor().
        ProgramSonlandirmaIsaretiniTemizle();
        SistemDiliAdiniAyarla(QStringLiteral("Turkish"));
        program.createCompanyDatabase(QStringLiteral("SIRKET2"));
        for (const char *name : {"HOTEL", "SIRKET2"}) {
            TCorvanaDB db(QStringLiteral("seed"));
            db.setConnectionString(connection(QString::fromLatin1(name)));
            TablolariTanimdanYarat(db, StandartTablolar());
            createHotelTables(db);
        }
        program.start();
        // 'Merkez' is bound to HOTEL and 'Sahil' to SIRKET2, so picking "Sahil" in the login must
        // end on the SIRKET2 database.
        program.fsdm().DBSetup->Execute(
            QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS, KPZVERSION, MODUL) VALUES ('Merkez', ?, 1, 1), "
                           "('Sahil', ?, 1, 1)"),
            {connection(QStringLiteral("HOTEL")), connection(QStringLiteral("SIRKET2"))});
        DBIniYaz(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"), QStringLiteral("1"));
        setSuiteLoginOpener([] { SirketliGirisiAc(); });
    }
    void TearDown() override
    {
        // The form goes first, while the opener, the user and the rest of the state it was started
        // with are still in place.
        form.reset();
        setSuiteLoginOpener(nullptr);
        // An answer no dialog has taken would otherwise be given to the first dialog of the next
        // test.
        BekleyenModalCevaplariniTemizle();
        // Objects handed to deleteLater() wait for an event loop; this deletes them now, while
        // program still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SistemDiliAdiniAyarla({});
        ProgramSonlandirmaIsaretiniTemizle();
        program.fsdm().User.clear();
        KullaniciSeviyesi = 0;
    }

    static QString connection(const QString &database)
    {
        return QStringLiteral("Provider=SQLite;Initial Catalog=%1;Data Source=DB").arg(database);
    }

    void showMainForm()
    {
        form = std::make_unique<TFCorvanaWebeAktar>();
        form->show();
    }

    TestProgram program;
    // Declared after program, so it is also destroyed before it.
    std::unique_ptr<TFCorvanaWebeAktar> form;
};

} // namespace

TEST_F(StartupLogin, MainFormShowsTheLoginAndTheChosenCompanyCarriesTheRest)
{
    QString company;
    // Queued before the form is shown, because the modal login blocks showMainForm() until it is
    // answered. The captured company is still alive then.
    SonrakiModaliCevapla([&](QDialog &dlg) {
        auto &login = static_cast<TFLogin2 &>(dlg);
        login.EUserKodu->setText(QStringLiteral("S"));
        // setText() moves no focus, so the exit handler is called by hand.
        login.EUserKoduExit();
        login.DBLSIRKET->showPopup();
        login.DBLSIRKET->hidePopup();
        login.DBLSIRKET->setCurrentIndex(login.DBLSIRKET->findText(QStringLiteral("Sahil")));
        login.DBLSIRKETExit();
        // Read before OK is pressed, which shows that leaving the box alone switched the
        // connection.
        company = FSDM->DB->DefaultDatabase();
        QTest::mouseClick(login.BtnOk, Qt::LeftButton);
    });
    showMainForm();
    // False means that no answer was left waiting, so the login did open and took it.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the main form opened the login";
    EXPECT_EQ(company, QStringLiteral("SIRKET2")) << "leaving the company box moves the main connection";
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")});
    EXPECT_TRUE(program.sink().errors().isEmpty()) << program.sink().errors().join('|').toStdString();
    EXPECT_EQ(program.fsdm().User, QStringLiteral("S"));
    EXPECT_FALSE(ProgramSonlandiriliyor());
    EXPECT_EQ(program.fsdm().DB->DefaultDatabase(), QStringLiteral("SIRKET2"));
    EXPECT_TRUE(TabloVarmi(QStringLiteral("HOTEL_DAILY"))) << "the main form's start-up ran on the chosen company";
    // The main connection is on SIRKET2 by now, so HOTEL is read through a connection of its own.
    TCorvanaDB first(QStringLiteral("check"));
    first.setConnectionString(connection(QStringLiteral("HOTEL")));
    QSqlQuery users = first.Execute(QStringLiteral("SELECT COUNT(*) FROM [USER]"));
    ASSERT_TRUE(users.next());
    EXPECT_EQ(users.value(0).toInt(), 0) << "the first user went to the chosen company";
}

TEST_F(StartupLogin, CancellingTheLoginEndsTheProgramBeforeTheMainLoop)
{
    SonrakiModaliCevapla([](QDialog &dlg) { QTest::mouseClick(static_cast<TFLogin2 &>(dlg).btnCancel, Qt::LeftButton); });
    showMainForm();
    EXPECT_EQ(program.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")});
    EXPECT_TRUE(ProgramSonlandiriliyor());
    EXPECT_EQ(AnaDonguyuCalistir(), 0) << "the main loop is not entered";
}
