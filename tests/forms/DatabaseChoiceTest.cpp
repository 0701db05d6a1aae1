/*
 * Drives the dialog that chooses the company database, either a file of the DB folder or a
 * database of the server, and checks what the choice does to the INI file, the main connection and
 * the logged-in user. The fixture stores a known password, loads the settings and shows the
 * dialog; a test then picks a page and an entry and clicks BtnPost. A refused choice must leave
 * the settings and connection as they were, while an accepted one hides or frees the dialog.
 * Nested modal dialogs are answered by callbacks registered before the click. The mode, password
 * and connection text are globals, so tests reset those they disturb.
 */
#include "LoginFixture.h"

#include "messages/SilentAbort.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "login/TFDYSec.h"
#include "messages/MessageSink.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "text/Sifre.h"

#include <QCoreApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kHotel = QStringLiteral("HOTEL");
const QString kSirket2 = QStringLiteral("SIRKET2");
const QString kStoredPassword = QStringLiteral("kayitli");

// The program is a member and so exists before SetUp runs. The dialog is held by a QPointer
// because an accepted choice may free it during the test.
class DatabaseChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The password goes into the INI file in encoded form and must come back decoded.
        // Asserting this first keeps a later password check from passing on an empty value.
        DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(kStoredPassword));
        BaglantiBilgileriniOku();
        ASSERT_EQ(VeritabaniSifresi, kStoredPassword);
        dialog = new TFDYSec;
        dialog->Hazirla();
        dialog->show();
    }
    void TearDown() override
    {
        // The pointer is null if the dialog has already gone. Deferred deletions are then run by
        // hand, since no event loop is running here to do it.
        if (dialog)
            FormuSerbestBirak(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The file choice turns this global off, so it is set back for the next test.
        SQLServerModu = true;
        VeritabaniSifresi.clear();
    }
    // A new IniFile is opened for every read, so the answer comes from what the program has
    // written so far.
    QString ini(const QString &section, const QString &key)
    {
        return IniFile(p.path(QStringLiteral("Database.Ini"))).readString(section, key);
    }
    // Sets the logged-in state directly, without a login dialog. The stored value is what the
    // chosen database's user row is later compared with.
    void logIn(const QString &code, const QString &stored)
    {
        p.fsdm().User = code;
        p.fsdm().UserSifre = stored;
    }
    QStringList items(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    LoginProgram p;
    QPointer<TFDYSec> dialog;
};

} // namespace

TEST_F(DatabaseChoice, AFileOfTheDatabaseFolderBecomesTheMainConnection)
{
    // A file counts as a company database when it has the table RES, so SIRKET2 is given one
    // before it is chosen.
    p.sql(kSirket2, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    dialog->PC->setCurrentIndex(0);
    EXPECT_EQ(items(dialog->FLB), (QStringList{QStringLiteral("HOTEL.sqlite"), QStringLiteral("SIRKET2.sqlite")}))
        << "the setup database is not offered";
    dialog->FLB->setCurrentRow(1);
    // The No applies to the next question. The second click has no prepared answer and is expected
    // to go through.
    p.sink().answer(OnayCevabi::Hayir);
    QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
    // 1 stands for server mode and 0 for file mode in this key, as SQLServerModu shows after the
    // second click.
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("1")) << "No changes nothing";
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Question).last(),
              QStringLiteral("Açılıştaki Varsayılan Olarak Seçilen Şirket : SIRKET2.sqlite\rTüm Kullanıcılar Sisteme Tekrar "
                             "Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?"));
    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("0"));
    // The INI file holds the path relative and with a backslash, while the opened connection
    // reports it with a slash.
    EXPECT_EQ(ini(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB\\SIRKET2.sqlite"));
    EXPECT_FALSE(SQLServerModu);
    EXPECT_TRUE(p.fsdm().DB->Connected());
    EXPECT_TRUE(p.fsdm().DB->databaseFile().endsWith(QStringLiteral("DB/SIRKET2.sqlite")));
    // Both outcomes are accepted, a dialog that is hidden and one that is already deleted, so the
    // pointer is tested before use.
    EXPECT_FALSE(dialog && dialog->isVisible());
}

// A file of DB/ that is no company database of the program is refused by name before the
// question, and nothing is written or reconnected.
TEST_F(DatabaseChoice, AFileThatIsNoCompanyDatabaseIsRefusedByName)
{
    QFile text(p.path(QStringLiteral("DB/NOTLAR.sqlite")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Bu bir veritabanı değil.\n");
    text.close();
    struct Case {
        const char *fault;
        QString file;
        QString refusal;
    };
    // The two cases fail at different depths: the first file is plain text under a database's
    // extension, the second is a real database in which this test creates no RES table.
    const Case cases[] = {
        {"AFileThatIsNoDatabase", QStringLiteral("NOTLAR.sqlite"),
         QStringLiteral("DB/NOTLAR.sqlite bir SQLite veritabanı dosyası değil.")},
        {"ADatabaseWithoutTheHotelTable", QStringLiteral("SIRKET2.sqlite"),
         QStringLiteral("DB/SIRKET2.sqlite bu programın şirket veritabanı değil: RES tablosu yok.")},
    };
    // The whole file is kept as bytes, so a change to any key or to the layout would show in the
    // comparison at the end.
    const QByteArray iniBefore = [&] {
        QFile f(p.path(QStringLiteral("Database.Ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    dialog->PC->setCurrentIndex(0);
    for (const Case &c : cases) {
        // Messages of the previous case are dropped, because the check expects exactly one
        // refusal.
        p.sink().clear();
        const auto found = dialog->FLB->findItems(c.file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << c.fault;
        dialog->FLB->setCurrentItem(found.first());
        QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
        EXPECT_EQ(p.sink().errors(), QStringList{c.refusal}) << c.fault;
        EXPECT_TRUE(p.sink().texts(ScriptedMessageSink::Kind::Question).isEmpty()) << c.fault;
        EXPECT_TRUE(dialog->isVisible()) << c.fault;
    }
    QFile after(p.path(QStringLiteral("Database.Ini")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), iniBefore) << "the INI file is left as it was";
    EXPECT_TRUE(SQLServerModu);
    EXPECT_EQ(p.fsdm().DB->DefaultDatabase(), kHotel);
}

TEST_F(DatabaseChoice, ServerPageListsOnlyThisProgramsDatabasesAndWritesTheChoice)
{
    p.sql(kSirket2, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    dialog->PC->setCurrentIndex(1);
    EXPECT_EQ(dialog->ESQLServerName->text(), QStringLiteral("DB"));
    EXPECT_TRUE(dialog->ESQLServerPsd->text().isEmpty()) << "the stored password is not put into the dialog";
    // Nothing has been listed yet, so there is no selection and the post is refused with a request
    // to list the databases first.
    QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Önce Databaseleri Seçiniz")});

    QTest::mouseClick(dialog->RServer, Qt::LeftButton);
    // HOTEL has no RES table in this test and is therefore missing from the list, although it is
    // the current database.
    EXPECT_EQ(items(dialog->dbg), QStringList{kSirket2}) << "a hotel database holds RES";
    dialog->dbg->setCurrentRow(0);
    // A typed password replaces the stored one, and the INI file receives its encoded form.
    dialog->ESQLServerPsd->setText(QStringLiteral("yeni"));
    QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), kSirket2);
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted")), Sifrele(QStringLiteral("yeni")));
    EXPECT_EQ(p.fsdm().DB->DefaultDatabase(), kSirket2);
    EXPECT_TRUE(QFile::exists(p.path(QStringLiteral("Actions/Sistem.Act"))));
}

TEST_F(DatabaseChoice, APasswordTheIniFileCannotHoldIsRefusedBeforeAnythingIsWritten)
{
    p.sql(kSirket2, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    // The stored value is noted first, so the check can show that the old password survived whole.
    const QString before = ini(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"));
    dialog->PC->setCurrentIndex(1);
    QTest::mouseClick(dialog->RServer, Qt::LeftButton);
    dialog->dbg->setCurrentRow(0);
    // The sign in the middle is the one character the encoding cannot take. The message has to
    // name it, so the user knows what to change.
    dialog->ESQLServerPsd->setText(QStringLiteral("pa€ss"));
    QTest::mouseClick(dialog->BtnPost, Qt::LeftButton);
    ASSERT_EQ(p.sink().errors().size(), 1);
    EXPECT_TRUE(p.sink().errors()[0].contains(QStringLiteral("€")));
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted")), before)
        << "it used to be stored as pass";
    // The database was selected validly, so its absence from the INI file shows that the password
    // is checked before the first write.
    EXPECT_NE(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), kSirket2);
}

TEST_F(DatabaseChoice, TheUserIsCheckedAgainInTheChosenDatabaseAsTheLoginChecks)
{
    struct Row {
        const char *fault;
        const char *extraColumn;  // the user row in SIRKET2 gets this column = 1; nullptr: none
        const char *password;     // stored in SIRKET2
        bool loginOpens;
    };
    // The session always holds AYSE with GIZLI. Only a row with the same password and no PASIF
    // mark is taken over silently; the other two bring up the login.
    const Row rows[] = {
        {"same_user_needs_no_login", nullptr, "GIZLI", false},
        {"inactive_user_stays_logged_in", "PASIF", "GIZLI", true},
        {"other_password_stays_logged_in", nullptr, "BASKA", true},
    };
    p.sql(kSirket2, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    for (const Row &row : rows) {
        p.sql(kSirket2, QStringLiteral("DELETE FROM [USER]"));
        // X1 and X2 use up the first two ids, so AYSE gets 3 in SIRKET2. Finding 3 afterwards
        // shows that the id was read again from the new database.
        p.sql(kSirket2, QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('X1'), ('X2')"));
        QStringList cols, vals;
        if (row.extraColumn) {
            cols << QString::fromLatin1(row.extraColumn);
            vals << QStringLiteral("1");
        }
        p.kullaniciEkle(kSirket2, QStringLiteral("AYSE"), QString::fromLatin1(row.password), {}, cols, vals);
        // The previous round left the program connected to SIRKET2. Closing, clearing the
        // connection text and naming HOTEL in the INI file gives each round the same start.
        p.fsdm().DB->Close();
        SirketBaglantiCumlesi.clear();
        DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), kHotel);
        logIn(QStringLiteral("AYSE"), QStringLiteral("GIZLI"));
        bool loginShown = false;
        // The callback is registered before the click because the click does not return while a
        // modal dialog is open. It merely notes that the login came and fills in the code.
        SonrakiModaliCevapla([&](QDialog &dlg) {
            loginShown = dlg.inherits("TFLogin2");
            static_cast<TFLogin2 &>(dlg).EUserKodu->setText(QStringLiteral("AYSE"));
            // The test leaves the login without logging in; its close would end the program.
            ProgramSonlandirmaIsaretiniTemizle();
        });
        QPointer<TFDYSec> d = new TFDYSec;
        d->Hazirla();
        d->show();
        d->PC->setCurrentIndex(1);
        QTest::mouseClick(d->RServer, Qt::LeftButton);
        // The entry is looked up by name, so its place in the list does not matter. If it is
        // missing, value(0) yields null instead of reading past the end.
        d->dbg->setCurrentRow(d->dbg->row(d->dbg->findItems(kSirket2, Qt::MatchExactly).value(0)));
        QTest::mouseClick(d->BtnPost, Qt::LeftButton);
        EXPECT_EQ(loginShown, row.loginOpens) << row.fault;
        if (!row.loginOpens) {
            EXPECT_EQ(p.fsdm().UserID, QStringLiteral("3")) << row.fault << ": the id of the new database";
            EXPECT_EQ(AktifKullaniciID, 3) << row.fault;
        }
        // When no login opens, the callback is still waiting. It must go before the round ends,
        // because it refers to loginShown and would otherwise answer a dialog of the next round.
        BekleyenModalCevaplariniTemizle();
        if (d)
            FormuSerbestBirak(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(DatabaseChoice, NewDatabaseNeedsAFreshNameAndBecomesACompany)
{
    dialog->PC->setCurrentIndex(1);
    QTest::mouseClick(dialog->YSKur, Qt::LeftButton);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Please Enter New Database Name")});
    p.sql(kSirket2, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    // The lower-case spelling must clash with the existing SIRKET2, so names are compared without
    // regard to case.
    dialog->EDBName->setText(QStringLiteral("sirket2"));
    QTest::mouseClick(dialog->YSKur, Qt::LeftButton);
    EXPECT_EQ(p.sink().errors().last(), QStringLiteral("Please Enter A Different Database Name"));
    EXPECT_TRUE(dialog->EDBName->text().isEmpty());

    p.sink().clear();
    dialog->EDBName->setText(QStringLiteral("YENI"));
    QTest::mouseClick(dialog->YSKur, Qt::LeftButton);
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    // Success has several parts: the file exists, the setup database lists the company with MODUL
    // 1, general maintenance is requested, and the dialog closes.
    EXPECT_TRUE(QFile::exists(p.path(QStringLiteral("DB/YENI.sqlite"))));
    EXPECT_EQ(p.deger(QStringLiteral("VESNOSETUP"), QStringLiteral("SELECT MODUL FROM SIRKETLER WHERE SIRKETADI='YENI'")),
              QStringLiteral("1"));
    EXPECT_TRUE(p.fsdm().DatabaseGenelBakimYapilmali);
    EXPECT_FALSE(dialog && dialog->isVisible());
}

// Clicking the new name's label asks for an encoded password ("Pswd Encrypted" of the INI
// file) and shows it decoded; a text that is no encoded password is refused.
TEST_F(DatabaseChoice, ClickingTheNameLabelDecodesAPassword)
{
    dialog->PC->setCurrentIndex(1);
    struct Case {
        const char *fault;
        QString typed;
        QStringList messages;
        QStringList errors;
    };
    // The first text is produced by Sifrele, so the case is a round trip back to "Gizli-1". The
    // second has the right length for one encoded character, but "a" is no digit.
    const Case cases[] = {
        {"AnEncodedPasswordIsShownDecoded", Sifrele(QStringLiteral("Gizli-1")), {QStringLiteral("Gizli-1")}, {}},
        {"ATextThatIsNoEncodedPasswordIsRefused", QStringLiteral("12a"), {},
         {QStringLiteral("Girilen metin şifrelenmiş bir şifre değil: her karakter üç rakamla yazılır.")}},
    };
    for (const Case &c : cases) {
        p.sink().clear();
        QString caption;
        SonrakiModaliCevapla([&](QDialog &box) {
            caption = box.windowTitle();
            auto &input = static_cast<QInputDialog &>(box);
            input.setTextValue(c.typed);
            input.accept();
        });
        // An abort thrown out of the click is accepted here; the messages and errors compared
        // below decide the result.
        try {
            QTest::mouseClick(dialog->lblYeniDBAdi, Qt::LeftButton);
        } catch (const SilentAbort &) {
        }
        // False means that no answer was left over, hence that the input box really appeared and
        // used it.
        EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << c.fault << ": the text was asked";
        EXPECT_EQ(caption, QStringLiteral("Decode Edilecek")) << c.fault;
        EXPECT_EQ(p.sink().messages(), c.messages) << c.fault;
        EXPECT_EQ(p.sink().errors(), c.errors) << c.fault;
    }
}

// Does not use the fixture, because here the dialog must come from opening the connection and not
// from the test.
TEST(DatabaseChoiceAtStart, OpensWhenTheIniGivesNoDatabaseAndConnectsToTheChoice)
{
    LoginProgram p;
    p.sql(kHotel, QStringLiteral("CREATE TABLE RES (RESID INT)"));
    // With the connection closed, its text cleared and the database name empty, Open has nothing
    // to connect to and must ask.
    p.fsdm().DB->Close();
    SirketBaglantiCumlesi.clear();
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QString());
    // Installs the dialog as the handler for a missing database. It is global, so it is removed
    // again at the end of the test.
    VeritabaniSecimDiyalogunuKur();
    SonrakiModaliCevapla([](QDialog &dlg) {
        auto &d = static_cast<TFDYSec &>(dlg);
        d.PC->setCurrentIndex(0);
        // HOTEL.sqlite comes first in the list. It received a RES table above, without which the
        // choice would be refused.
        d.FLB->setCurrentRow(0);
        QTest::mouseClick(d.BtnPost, Qt::LeftButton);
    });
    p.fsdm().DB->Open();
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the dialog was shown";
    EXPECT_TRUE(p.fsdm().DB->Connected());
    EXPECT_TRUE(p.fsdm().DB->databaseFile().endsWith(QStringLiteral("DB/HOTEL.sqlite")));
    VeritabaniSecimDiyaloguAyarla(nullptr);
    SQLServerModu = true;
}
