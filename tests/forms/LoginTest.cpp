/*
 * Drives the login dialog through its own widgets and checks the three things an attempt leaves
 * behind: the texts caught by the program's message sink, the session values, and the rows in the
 * databases. A test builds its LoginProgram first and the dialog after it, so the dialog is
 * destroyed while the databases still exist. Rows and settings that the dialog reads while opening
 * are written before it is built; those read when a box is left or OK is pressed can change while
 * it is open. Scripted answers, the handler for the next modal and the HTTP reply must be in place
 * before the click that uses them.
 */
#include "LoginFixture.h"

#include "LocalHttpServer.h"
#include "db/TCorvanaDB.h"
#include "formml/ModalCalistir.h"
#include "login/LoginRules.h"
#include "login/TFSifreD.h"
#include "messages/MessageSink.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SessionValues.h"
#include "sdm/Settings.h"
#include "sdm/SystemLanguage.h"
#include "sdm/TFSDM.h"
#include "sdm/Termination.h"
#include "sdm/WebServisGiris.h"
#include "text/Sifre.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kHotel = QStringLiteral("HOTEL");
const QString kSirket2 = QStringLiteral("SIRKET2");

} // namespace

// Logs in with code S and an empty password on a database where the test has added no user. The
// login itself has to create the S person and the GENEL group, record the access and fill the
// session, so the checks read both the globals and the rows it wrote.
TEST(Login, FreshDatabaseLetsTheFirstUserSIn)
{
    LoginProgram p;
    LoginDialog d;
    EXPECT_EQ(d->lblKodu->text(), QStringLiteral("Kodu"));
    EXPECT_EQ(d->BtnOk->text(), QStringLiteral("&Tamam"));
    d.yaz(QStringLiteral("S"), QString());
    d.tamam();
    // Exactly one message is expected, and errors are collected apart from messages, so the next
    // check prints them joined when the login was refused.
    EXPECT_EQ(p.sink().messages(), QStringList{QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !")});
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_FALSE(d.acik());
    EXPECT_FALSE(ProgramSonlandiriliyor());
    EXPECT_EQ(p.fsdm().User, QStringLiteral("S"));
    EXPECT_EQ(p.fsdm().UserG, QStringLiteral("GENEL"));
    EXPECT_EQ(p.fsdm().UserName, QStringLiteral("Supervisor"));
    // The 7 is read through the group: S belongs to GENEL, and it is that row, marked with YGRUBU
    // 1, that carries the level.
    EXPECT_EQ(KullaniciSeviyesi, 7) << "the level of the group row";
    // The id is compared with the one the database gave the new row, so the test does not depend
    // on how ids are numbered.
    EXPECT_EQ(QString::number(AktifKullaniciID), p.deger(kHotel, QStringLiteral("SELECT USERID FROM [USER] WHERE KODU='S'")));
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT YGRUBU FROM [USER] WHERE KODU='GENEL'")), QStringLiteral("1"));
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT STATU FROM ERISIM WHERE USERID=%1").arg(AktifKullaniciID)),
              QStringLiteral("A"))
        << "the access is recorded";
    EXPECT_EQ(SonKullaniciKodu, QStringLiteral("S"));
}

// Runs each refused login in a dialog of its own over one shared program. A refusal must leave the
// dialog open, the session user empty and the program running. Since the session is shared, a row
// that did log in would also make the User check of the later rows fail; the first failing row is
// the one to look at.
TEST(Login, StopsShowTheirTextAndKeepTheDialogOpen)
{
    struct Row {
        const char *fault;
        const char *code;
        const char *password;
        const char *error;  // nullptr: a silent stop
    };
    // The password typed for MUDUR and PASIFU is the stored one, so just the group flag or the
    // PASIF flag can stop them. The group row gets the same text as a code that does not exist.
    // The last row expects an empty error list while the dialog still stays open.
    const Row rows[] = {
        {"unknown_code_logs_in", "YOK", "1", "Kullanıcı Kodu Hatalı !"},
        {"wrong_password_logs_in", "AYSE", "YANLIS", "Kullanıcı Şifresi Hatalı !"},
        {"inactive_user_logs_in", "PASIFU", "1", "Kullanıcının Sisteme Girişi Kapatılmış"},
        {"group_row_logs_in_as_a_person", "MUDUR", "1", "Kullanıcı Kodu Hatalı !"},
        {"empty_code_is_accepted", "", "", "Kullanıcı Kodunu Giriniz"},
        {"empty_password_against_a_stored_one_shows_a_message", "AYSE", "", nullptr},
    };
    LoginProgram p;
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("GIZLI"));
    p.kullaniciEkle(kHotel, QStringLiteral("PASIFU"), QStringLiteral("1"), {}, {QStringLiteral("PASIF")}, {QStringLiteral("1")});
    // Written with plain SQL because kullaniciEkle adds person rows, while this one needs YGRUBU
    // 1.
    p.sql(kHotel, QStringLiteral("INSERT INTO [USER] (KODU, SIFRESI, YGRUBU, YETKISI) VALUES ('MUDUR', '1', 1, 7)"));
    for (const Row &row : rows) {
        LoginDialog d;
        // Cleared after the dialog is built, so that what is compared below comes from this
        // attempt alone and not from an earlier row or from opening the dialog.
        p.sink().clear();
        d.yaz(QString::fromUtf8(row.code), QString::fromUtf8(row.password));
        d.tamam();
        EXPECT_EQ(p.sink().errors(), row.error ? QStringList{QString::fromUtf8(row.error)} : QStringList()) << row.fault;
        EXPECT_TRUE(d.acik()) << row.fault;
        EXPECT_TRUE(p.fsdm().User.isEmpty()) << row.fault;
        EXPECT_FALSE(ProgramSonlandiriliyor()) << row.fault;
    }
}

// Makes two failed attempts in one dialog without clearing the sink, so the final check compares
// both texts and their order: first the unknown code, then the wrong password of a known one.
TEST(Login, OutsideTurkishWindowsTheTextsAreEnglish)
{
    LoginProgram p;
    // Has to come before the dialog is built, because the label texts are checked before anything
    // is typed.
    SistemDiliAdiniAyarla(QStringLiteral("English"));
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("GIZLI"));
    LoginDialog d;
    EXPECT_EQ(d->lblKodu->text(), QStringLiteral("User"));
    EXPECT_EQ(d->lblSIRKET->text(), QStringLiteral("Hotel")) << "the hotel program names the company box, in English";
    d.yaz(QStringLiteral("YOK"), QStringLiteral("1"));
    d.tamam();
    d.yaz(QStringLiteral("AYSE"), QStringLiteral("X"));
    d.tamam();
    EXPECT_EQ(p.sink().errors(), (QStringList{QStringLiteral("Wrong User Code !"), QStringLiteral("Wrong User Password !")}));
}

// Stores the encoded form of lower-case gizli and types GIZLI. The login succeeds only if the
// stored value is decoded first and the letter case is then levelled; comparing the raw column or
// the exact case would refuse it.
TEST(Login, EncodedPasswordsAreComparedDecodedAndUpperCased)
{
    LoginProgram p;
    KullaniciSifreleriSifreli = true;
    // The helper stores the password text as it is given, so a test with encoded passwords has to
    // encode it itself.
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), Sifrele(QStringLiteral("gizli")));
    LoginDialog d;
    d.yaz(QStringLiteral("AYSE"), QStringLiteral("GIZLI"));
    d.tamam();
    EXPECT_TRUE(p.sink().errors().isEmpty());
    EXPECT_EQ(p.fsdm().User, QStringLiteral("AYSE"));
}

// Presses cancel twice in the same dialog, with No and then with Yes. After No both the dialog and
// the program must be untouched, which is what makes the second press possible.
TEST(Login, CancelAsksAndEndsTheProgramOnlyOnYes)
{
    LoginProgram p;
    LoginDialog d;
    // The answer is scripted before the click, because the question is asked and answered while
    // vazgec() runs.
    p.sink().answer(OnayCevabi::Hayir);
    d.vazgec();
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")});
    EXPECT_TRUE(d.acik());
    EXPECT_FALSE(ProgramSonlandiriliyor());

    p.sink().answer(OnayCevabi::Evet);
    d.vazgec();
    EXPECT_FALSE(d.acik());
    EXPECT_TRUE(ProgramSonlandiriliyor());
}

// Unlike the cancel button, closing the window asks nothing and sets the termination flag straight
// away. The sink must hold no entry of any kind, not merely no confirmation.
TEST(Login, ClosingTheWindowWithoutALoginEndsTheProgram)
{
    LoginProgram p;
    LoginDialog d;
    d->close();
    EXPECT_TRUE(ProgramSonlandiriliyor());
    EXPECT_TRUE(p.sink().entries().isEmpty()) << "no question on the window's close";
}

// Uses two codes where one is the beginning of the other. The rights column is a list with a comma
// on both sides of a code, so AB has to be looked for as ,AB, which does not occur in ,ABC,
// although the bare letters do.
TEST(LoginCompany, ListHoldsTheCompaniesOfThisKindThatTheUserMayChoose)
{
    LoginProgram p;
    for (const char *code : {"AB", "ABC"})
        p.kullaniciEkle(kHotel, QString::fromLatin1(code), QStringLiteral("1"));
    LoginDialog d;
    d.yaz(QStringLiteral("AB"), QStringLiteral("1"));
    EXPECT_TRUE(d->DBLSIRKET->isVisible()) << "COKLUCALISMA empty counts as 1";
    EXPECT_EQ(d.sirketler(), (QStringList{QStringLiteral("Merkez Otel"), QStringLiteral("Sahil Otel")}))
        << "companies without rights rows are everybody's; other kinds and no kind are not offered";

    // Added while the dialog is open. The next drop-down already leaves out company 2 for AB, so
    // the list has to be read again when it opens and not kept from the first time.
    p.setup().Execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID, [DATABASE], KULLANICILAR) VALUES (2, 'SIRKET2', ',ABC,')"));
    EXPECT_EQ(d.sirketler(), QStringList{QStringLiteral("Merkez Otel")}) << "AB does not match ,ABC,";
    d.yaz(QStringLiteral("ABC"), QStringLiteral("1"));
    EXPECT_EQ(d.sirketler(), (QStringList{QStringLiteral("Merkez Otel"), QStringLiteral("Sahil Otel")}));
}

// VELI exists in SIRKET2 alone, so the login can succeed only against the chosen company's
// database. The later checks then show that settings and plain lookups have moved there too, even
// after the connection is closed and opened again.
TEST(LoginCompany, ChosenCompanyIsWhereTheUserLogsInAndEveryLaterQueryRuns)
{
    LoginProgram p;
    // Needed before the code is typed: VELI is unknown in the starting database, and without a
    // switch an unknown code leaves the company box as it is, which is hidden at first.
    DBIniYaz(QStringLiteral("Database"), QStringLiteral("Sirket Secim Listesi Aktif"), QStringLiteral("1"));
    // These two rows take the first ids in SIRKET2, so VELI gets 3. An AktifKullaniciID of 3
    // therefore points to the row in this database.
    p.sql(kSirket2, QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('X1'), ('X2')"));
    p.kullaniciEkle(kSirket2, QStringLiteral("VELI"), QStringLiteral("PAROLA"));
    p.sql(kSirket2, QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL','Test','Nerede','SIRKET2')"));
    LoginDialog d;
    d.yaz(QStringLiteral("VELI"), QStringLiteral("PAROLA"));
    EXPECT_TRUE(d->DBLSIRKET->isVisible()) << "an unknown user gets the list when the INI switch is on";
    d.sirketSec(QStringLiteral("Sahil Otel"));
    d.tamam();
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_EQ(p.fsdm().User, QStringLiteral("VELI")) << "authenticated against the company's own user table";
    EXPECT_EQ(AktifKullaniciID, 3);
    EXPECT_EQ(p.fsdm().DB->DefaultDatabase(), kSirket2);
    EXPECT_EQ(ParamGetir(QStringLiteral("Test"), QStringLiteral("Nerede"), QString()), kSirket2);
    // Closing forces the following lookup to connect anew. The expected count of 3 is X1, X2 and
    // VELI, the users of SIRKET2.
    p.fsdm().DB->Close();
    EXPECT_EQ(SQLLookup(QStringLiteral("SELECT COUNT(*) FROM [USER]")), QStringLiteral("3"))
        << "a reconnect goes back to the company";
}

// Chooses the company while ABC, who has the right, is in the box, then replaces the code with AB,
// who has not. Filtering the list is not enough here, because the choice survives the change of
// code; OK has to check the right again for the code now typed.
TEST(LoginCompany, CompanyRightIsCheckedAgainForTheCodeInTheBoxAtOk)
{
    LoginProgram p;
    // Both codes exist with the same password in both databases, so neither an unknown code nor a
    // wrong password can be the cause of the refusal.
    for (const QString &db : {kHotel, kSirket2})
        for (const char *code : {"AB", "ABC"})
            p.kullaniciEkle(db, QString::fromLatin1(code), QStringLiteral("1"));
    p.setup().Execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID, [DATABASE], KULLANICILAR) VALUES (2, 'SIRKET2', ',ABC,')"));
    LoginDialog d;
    d.yaz(QStringLiteral("ABC"), QStringLiteral("1"));
    d.sirketSec(QStringLiteral("Sahil Otel"));
    d.yaz(QStringLiteral("AB"), QStringLiteral("1"));
    d.tamam();
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Seçilen şirkete giriş yetkiniz yok !")});
    EXPECT_TRUE(d.acik());
    EXPECT_TRUE(p.fsdm().User.isEmpty());
}

// Walks one dialog through the states in an order that matters. The unknown code YABANCI is tried
// once after COK and once after TEK, to show that it keeps the box visible in the first case and
// hidden in the second. Only then is the switch turned on, and the same code makes the hidden box
// appear.
TEST(LoginCompany, BoxFollowsTheUsersMultiCompanyFlagAndTheSettings)
{
    LoginProgram p;
    p.kullaniciEkle(kHotel, QStringLiteral("TEK"), QStringLiteral("1"), {}, {QStringLiteral("COKLUCALISMA")}, {QStringLiteral("0")});
    p.kullaniciEkle(kHotel, QStringLiteral("COK"), QStringLiteral("1"), {}, {QStringLiteral("COKLUCALISMA")}, {QStringLiteral("1")});
    LoginDialog d;
    EXPECT_FALSE(d->DBLSIRKET->isVisible()) << "hidden until the rules show it";
    d.yaz(QStringLiteral("COK"), QStringLiteral("1"));
    EXPECT_TRUE(d->DBLSIRKET->isVisible());
    d.yaz(QStringLiteral("YABANCI"), QStringLiteral("1"));
    EXPECT_TRUE(d->DBLSIRKET->isVisible()) << "an unknown user without the switches keeps the state";
    d.yaz(QStringLiteral("TEK"), QStringLiteral("1"));
    EXPECT_FALSE(d->DBLSIRKET->isVisible());
    d.yaz(QStringLiteral("YABANCI"), QStringLiteral("1"));
    EXPECT_FALSE(d->DBLSIRKET->isVisible());
    // Written while the dialog is open and effective at the next exit from the code box, so the
    // rule must read the setting each time and not once at opening.
    PCParamYaz(QStringLiteral("LOGIN"), QStringLiteral("LOGINDE SIRKET SECIMI AKTIF"), QStringLiteral("1"));
    d.yaz(QStringLiteral("YABANCI"), QStringLiteral("1"));
    EXPECT_TRUE(d->DBLSIRKET->isVisible());
}

// Opening the dialog is the whole action here: nothing is typed or clicked. Both dropped tables
// must be back afterwards, SIRKETLER with a single row made from the current connection and
// SIRKETLER_YETKI empty, and the user must be told nothing.
TEST(LoginCompany, SetupWithoutCompanyTableGetsTheCurrentDatabaseAsItsCompany)
{
    LoginProgram p;
    p.setup().Execute(QStringLiteral("DROP TABLE SIRKETLER"));
    p.setup().Execute(QStringLiteral("DROP TABLE SIRKETLER_YETKI"));
    LoginDialog d;
    // KPZVERSION is not compared. Naming it in the query requires the rebuilt table to have that
    // column, since the statement would fail without it.
    QSqlQuery q = p.setup().Execute(QStringLiteral("SELECT SIRKETADI, SIRKETCS, KPZVERSION FROM SIRKETLER"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), kHotel);
    EXPECT_EQ(q.value(1).toString(), p.fsdm().DB->ConnectionString());
    EXPECT_FALSE(q.next());
    EXPECT_EQ(p.deger(QStringLiteral("VESNOSETUP"), QStringLiteral("SELECT COUNT(*) FROM SIRKETLER_YETKI")), QStringLiteral("0"));
    EXPECT_TRUE(p.sink().entries().isEmpty());
}

// AYSE's own row is given neither a module right nor a level, so both must come from GRP. The
// group holds a general level of 6 and a hotel level of 3; with the module levels switched on the
// session must end with 3.
TEST(Login, ModuleEntryRightAndLevelComeFromTheGroupRow)
{
    LoginProgram p;
    p.sql(kHotel, QStringLiteral("INSERT INTO [USER] (KODU, YGRUBU, YETKISI, ONBURO, YETKISIOTEL) VALUES ('GRP', 1, 6, 0, 3)"));
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("1"), QStringLiteral("GRP"));
    ParamYaz(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Giris Sinirlamasi Devrede"), QStringLiteral("1"));
    {
        LoginDialog d;
        d.yaz(QStringLiteral("AYSE"), QStringLiteral("1"));
        d.tamam();
        EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Bu Programa Giriş İzniniz Yok!.")});
        EXPECT_TRUE(d.acik());
    }
    // Lifts the refusal seen above by changing the group row alone. The entry restriction itself
    // stays switched on, so the second login passes because of the right and not because the check
    // is gone.
    p.sql(kHotel, QStringLiteral("UPDATE [USER] SET ONBURO=1 WHERE KODU='GRP'"));
    ParamYaz(QStringLiteral("Yetkilendirme"), QStringLiteral("Modul Bazinda Yetki Seviyeleri Devrede"), QStringLiteral("1"));
    LoginDialog d;
    d.yaz(QStringLiteral("AYSE"), QStringLiteral("1"));
    d.tamam();
    EXPECT_EQ(p.fsdm().UserG, QStringLiteral("GRP"));
    EXPECT_EQ(KullaniciSeviyesi, 3) << "the hotel program's own level";
}

// AYSE's branch 2 exists in SUBELER, while ALI's branch 9 does not. The two log in one after the
// other in the same program, so ALI's login must also empty the branch id that AYSE's login left
// in the session.
TEST(Login, BranchOfTheUserOrItsStaleIdCleared)
{
    LoginProgram p;
    p.sql(kHotel, QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (2, 'M02', 'Sahil')"));
    // Extra values go into the statement as SQL text, so a string brings its own quotes:
    // ',M01,M02,' is stored as ,M01,M02, while the number 2 is passed bare.
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), QStringLiteral("1"), {}, {QStringLiteral("SUBEID"), QStringLiteral("SKODU")},
                    {QStringLiteral("2"), QStringLiteral("',M01,M02,'")});
    p.kullaniciEkle(kHotel, QStringLiteral("ALI"), QStringLiteral("1"), {}, {QStringLiteral("SUBEID")}, {QStringLiteral("9")});
    {
        LoginDialog d;
        d.yaz(QStringLiteral("AYSE"), QStringLiteral("1"));
        d.tamam();
        EXPECT_EQ(KullaniciSubeID, QStringLiteral("2"));
        EXPECT_EQ(KullaniciSubeKodu, QStringLiteral("M02"));
        EXPECT_EQ(KullaniciSubeKodlari, QStringLiteral(",M01,M02,"));
        EXPECT_EQ(p.fsdm().DB->eSUBEID, QStringLiteral("2"));
    }
    LoginDialog d;
    d.yaz(QStringLiteral("ALI"), QStringLiteral("1"));
    d.tamam();
    EXPECT_TRUE(KullaniciSubeID.isEmpty());
    // IFNULL turns a NULL into the word bos, which tells a cleared column from one holding an
    // empty string.
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT IFNULL(SUBEID, 'bos') FROM [USER] WHERE KODU='ALI'")), QStringLiteral("bos"));
}

// Logs in with the temporary password, which opens the change dialog from inside the login. The
// handler first tries both ways out and then makes a valid change, so the modal run can end and
// the login can go on.
TEST(Login, TemporaryPasswordForcesAChangeThatCannotBeCancelled)
{
    LoginProgram p;
    p.kullaniciEkle(kHotel, QStringLiteral("AYSE"), GeciciSifre());
    LoginDialog d;
    bool refused = false;
    // Registered before OK is pressed, because tamam() does not return until the modal dialog has
    // closed. The cast relies on the next modal being a TFSifreD; another dialog shown first would
    // make it invalid.
    SonrakiModaliCevapla([&](QDialog &dlg) {
        auto &form = static_cast<TFSifreD &>(dlg);
        EXPECT_EQ(form.EUser->text(), QStringLiteral("AYSE"));
        QTest::mouseClick(form.BtnVazgec, Qt::LeftButton);
        form.close();
        // Read after both the cancel click and close(), so one flag covers the two attempts. The
        // two equal error texts checked below are one for each of them.
        refused = form.isVisible();
        form.EESifre->setText(GeciciSifre());
        form.EYSifre->setText(QStringLiteral("YENI1"));
        form.EYSifre2->setText(QStringLiteral("YENI1"));
        QTest::mouseClick(form.BtnPost, Qt::LeftButton);
    });
    d.yaz(QStringLiteral("AYSE"), GeciciSifre());
    d.tamam();
    EXPECT_TRUE(refused) << "neither cancel nor the window's close ends a forced change";
    EXPECT_TRUE(p.fsdm().isSifreDegissin);
    EXPECT_EQ(p.sink().messages(), (QStringList{QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."),
                                                QStringLiteral("Şifreniz başarı ile değiştirildi.")}));
    EXPECT_EQ(p.sink().errors(), (QStringList{QStringLiteral("Şifrenizi Değiştirmelisiniz!"),
                                              QStringLiteral("Şifrenizi Değiştirmelisiniz!")}));
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='AYSE'")), QStringLiteral("YENI1"));
    // The call reports whether a registered answer was still waiting. False means the handler
    // above has run, without which its own checks would have been skipped unnoticed.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the change dialog was shown";
}

// Tries the same user and the same correct local password against three replies of the service. A
// refusal and a failed call both keep the user out although the local row matches, so there is no
// falling back to the local password; just the reply with Success true logs in.
TEST(LoginWeb, CentralServiceDecidesFirst)
{
    LoginProgram p;
    LocalHttpServer server;
    // Set before the dialog is built, since the service is expected to be active as soon as the
    // dialog is open.
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Sisteme Giris Web Servis Kullan Aktif"), QStringLiteral("1"));
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"), server.url(QStringLiteral("/login")));
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Logout SOAP URL"), server.url(QStringLiteral("/logout")));
    p.kullaniciEkle(kHotel, QStringLiteral("ayse"), QStringLiteral("Gizli"));
    // Puts the JSON answer inside the LoginResult element of a SOAP envelope, the place from which
    // the login takes Success and Description.
    auto reply = [](const char *json) {
        return QByteArray("<soap:Envelope><soap:Body><LoginResponse><LoginResult>") + json +
               "</LoginResult></LoginResponse></soap:Body></soap:Envelope>";
    };
    LoginDialog d;
    EXPECT_TRUE(WebServisGirisAktif);

    server.reply(200, reply("{\"Success\":false,\"Description\":\"Hesap kilitli\",\"Object\":null}"));
    d.yaz(QStringLiteral("ayse"), QStringLiteral("Gizli"));
    d.tamam();
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Sisteme Giriş Yapılamadı.\r\nWeb Servis Hata : Hesap kilitli")});
    EXPECT_TRUE(d.acik());

    p.sink().clear();
    // A 500 carries no usable answer, so the error names the URL that was called instead of a
    // description from the service.
    server.reply(500, "<soap:Fault/>");
    d.yaz(QStringLiteral("ayse"), QStringLiteral("Gizli"));
    d.tamam();
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("İşlem gerçekleştirilemedi. URL:") + server.url(QStringLiteral("/login"))});
    EXPECT_TRUE(d.acik());

    p.sink().clear();
    server.reply(200, reply("{\"Success\":true,\"Description\":\"\",\"Object\":null}"));
    d.yaz(QStringLiteral("ayse"), QStringLiteral("Gizli"));
    EXPECT_EQ(d->EUserKodu->text(), QStringLiteral("ayse")) << "the boxes keep their case while the service decides";
    d.tamam();
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_EQ(p.fsdm().User, QStringLiteral("ayse"));
    EXPECT_TRUE(WebServisGirisYapildi);
}

// The service is not switched on in the settings here, only its URL is given. Typing the special
// word as a user code turns it on and empties the box, and the next code typed is then decided by
// the service.
TEST(LoginWeb, UnknownUserAcceptedByTheServiceIsAddedAndTheWordSwitchesTheServiceOn)
{
    LoginProgram p;
    LocalHttpServer server;
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"), server.url(QStringLiteral("/login")));
    p.kullaniciEkle(kHotel, QStringLiteral("YEREL"), QStringLiteral("1"));
    LoginDialog d;
    EXPECT_FALSE(WebServisGirisAktif);
    // Typed in lower case to show that the word is recognised whatever its letter case.
    d.yaz(QString::fromLatin1(WebGirisAcKelimesi).toLower(), QStringLiteral("X"));
    EXPECT_TRUE(WebServisGirisAktif);
    EXPECT_TRUE(d->EUserKodu->text().isEmpty());

    // This reply has no SOAP envelope around LoginResult and must be understood all the same.
    server.reply(200, "<LoginResult>{\"Success\":true,\"Description\":\"\",\"Object\":null}</LoginResult>");
    d.yaz(QStringLiteral("YENI"), QStringLiteral("P1"));
    d.tamam();
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    EXPECT_EQ(p.fsdm().User, QStringLiteral("YENI"));
    // YENI had no row before, so the login has to add it with the typed password and the GENEL
    // group. The joined text checks both columns in one query.
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT GRUBU || '/' || SIFRESI FROM [USER] WHERE KODU='YENI'")),
              QStringLiteral("GENEL/P1"));
}

// Collects the text of the statements run on the main connection during a login that adds a user
// and during two re-checks of that user. The password must work in both steps without appearing in
// any collected text, which means it has to travel apart from the SQL.
TEST(LoginWeb, PasswordsNeverReachTheStatementTextsThatTracesShow)
{
    LoginProgram p;
    LocalHttpServer server;
    ParamYaz(QStringLiteral("Login"), QStringLiteral("Login SOAP URL"), server.url(QStringLiteral("/login")));
    QStringList statements;
    // The handler already installed is kept and called from the new one, so existing logging goes
    // on while the test listens.
    const auto logging = p.fsdm().DB->OnWillExecute;
    p.fsdm().DB->OnWillExecute = [&](TCorvanaDB &db, const QString &sql) {
        statements << sql;
        if (logging)
            logging(db, sql);
    };

    // A user the central service accepts is added with the password typed.
    LoginDialog d;
    d.yaz(QString::fromLatin1(WebGirisAcKelimesi), QStringLiteral("X"));
    server.reply(200, "<LoginResult>{\"Success\":true,\"Description\":\"\",\"Object\":null}</LoginResult>");
    d.yaz(QStringLiteral("YENI"), QStringLiteral("Parola-1"));
    d.tamam();
    // Stops the test here if the login failed, because the re-checks below need a logged-in user.
    ASSERT_EQ(p.fsdm().User, QStringLiteral("YENI")) << p.sink().errors().join('|').toStdString();
    EXPECT_EQ(p.deger(kHotel, QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='YENI'")), QStringLiteral("Parola-1"));

    // The user is checked again with the stored password.
    EXPECT_TRUE(KullaniciyiYenidenDenetle());
    p.sql(kHotel, QStringLiteral("UPDATE [USER] SET SIFRESI='baska' WHERE KODU='YENI'"));
    EXPECT_FALSE(KullaniciyiYenidenDenetle()) << "another password no longer matches";

    // Without this the loop below would pass on an empty list, for example if the hook was never
    // called.
    ASSERT_FALSE(statements.isEmpty());
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.contains(QStringLiteral("Parola-1"))) << sql.toStdString();
    // The hook holds references to local variables that are destroyed before p. Putting the old
    // handler back keeps a statement run during the program's teardown from reaching them.
    p.fsdm().DB->OnWillExecute = logging;
}

// The login's own texts and the buttons of their boxes speak one language: the one chosen
// in the language box, else the machine's.
TEST(Login, TheLoginsTextsFollowTheChosenLanguageElseTheMachines)
{
    const struct {
        const char *fault;
        const char *machine;
        const char *chosen;
        const char *firstUser;
        bool foreign;
    } cases[] = {
        {"turkish_machine", "Turkish", "", "İlk Kullanıcı Kodu S Olarak Eklenmiştir !", false},
        {"english_machine", "English", "", "As the first User Code \"S\" Added!", true},
        {"english_machine_turkish_chosen_was_english_with_tamam", "English", "TR",
         "İlk Kullanıcı Kodu S Olarak Eklenmiştir !", false},
        {"turkish_machine_english_chosen", "Turkish", "EN", "As the first User Code \"S\" Added!", true},
    };
    // Each case needs a program of its own: the first-user text appears on a database without
    // users, and the login of the case before has already added S.
    for (const auto &c : cases) {
        LoginProgram p;
        SistemDiliAdiniAyarla(QString::fromLatin1(c.machine));
        LoginDialog d;
        d.yaz(QStringLiteral("S"), QString());
        // Chosen after the dialog is built and before OK, so the text must follow the box as it
        // stands when the login runs, not the language the dialog opened with.
        d->DBLLang->setCurrentIndex(d->DBLLang->findData(QString::fromLatin1(c.chosen)));
        d.tamam();
        ASSERT_EQ(p.sink().entries().size(), 1) << c.fault;
        EXPECT_EQ(p.sink().entries().at(0).text, QString::fromUtf8(c.firstUser)) << c.fault;
        // Text and buttons are checked apart, since a Turkish text over English buttons would pass
        // the check on the text alone.
        EXPECT_EQ(p.sink().entries().at(0).yabanci, c.foreign) << c.fault << ": the box's buttons";
        SistemDiliAdiniAyarla(QStringLiteral("Turkish"));
    }

    // The same rule for the cancel question, this time with no language chosen in the box, so the
    // English machine decides.
    LoginProgram p;
    SistemDiliAdiniAyarla(QStringLiteral("English"));
    p.sink().answer(OnayCevabi::Hayir);
    LoginDialog d;
    d.vazgec();
    ASSERT_EQ(p.sink().entries().size(), 1);
    EXPECT_EQ(p.sink().entries().at(0).text, QStringLiteral("The program will close; are you sure?"))
        << "the close question of an English login";
    EXPECT_TRUE(p.sink().entries().at(0).yabanci);
    EXPECT_TRUE(d.acik()) << "No keeps the login open";
    SistemDiliAdiniAyarla(QStringLiteral("Turkish"));
}
