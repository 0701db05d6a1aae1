/*
 * Checks how the company list form reads and stores companies, their connection strings and the
 * users allowed into their databases. The fixture seeds the databases, and a test opens the form
 * with liste(), moves to a company by name, presses the form's own controls and reads the result
 * back through a separate query on the setup database. Modal dialogs are answered by callbacks
 * that must be queued before the click that shows them, because that click returns after the
 * dialog has closed. The user picker and the connection composer are reached through
 * formKancalari(), a program-wide set of hooks that the fixture saves and puts back. The two
 * CompanyListSql tests need no form and compare composed texts alone.
 */
#include "LoginFixture.h"

#include "FormlariHazirla.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "dialogs/ConnectionStringComposer.h"
#include "formdlg/TFSifreGir.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "messages/SilentAbort.h"
#include "opener/FormAc.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Connections.h"
#include "sdm/FormKancalari.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Messages.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"
#include "sirket/TFSIRKETLER.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The "Ş" puts this name last in the expected database list, after SIRKET2, and the "]" is the
// character that must be doubled inside a bracketed name.
const QString kOzelAd = QStringLiteral("Şube 2]x");

// The login program with the company list registered, a third company database named
// with a blank and a "]", and a database whose name begins with "Report".
class CompanyList : public ::testing::Test {
protected:
    // Saves the program-wide switch and hooks before changing them, then seeds the data. Users A
    // and B go into SIRKET2 and Z into the third company, so the items a picker offers show which
    // database was read.
    CompanyList()
    {
        FormlariHazirla();
        setMessageSink(&p.sink());
        MetinCevirmeniAyarla(nullptr);
        // Opened before anybody logs in, as the login dialog opens it.
        m_yetkiKontrolu = YetkiKontroluAktif;
        // A copy of the whole set, so a test can replace a hook freely and the destructor restores
        // them together.
        m_kancalar = formKancalari();
        YetkiKontroluAktif = false;
        p.createCompanyDatabase(QStringLiteral("ReportArsiv"));
        p.createCompanyDatabase(kOzelAd);
        // The third company is filled over its own connection; the standard tables are made first
        // because the INSERT needs USER.
        TCorvanaDB db(QStringLiteral("seed"));
        db.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=DB/") + kOzelAd + QStringLiteral(".sqlite"));
        TablolariTanimdanYarat(db, StandartTablolar());
        db.Execute(QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('Z', 'Zeki')"));
        p.sql(QStringLiteral("SIRKET2"), QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('A', 'Ayşe'), ('B', 'Bora')"));
    }
    // The form is released first, while the hooks and the program it works with still exist: p is
    // a member and is destroyed after this body. In a test that never opened the list, f is null
    // here.
    ~CompanyList() override
    {
        FormuSerbestBirak(f);
        formKancalari() = m_kancalar;
        YetkiKontroluAktif = m_yetkiKontrolu;
    }
    // Call it once per test: f holds a single form, so a second call would leave the first one out
    // of the destructor's reach.
    TFSIRKETLER &liste()
    {
        f = new TFSIRKETLER;
        f->Hazirla();
        f->show();
        return *f;
    }
    // Leaves the cursor on the company found, and the rights rows in TDBD follow that move. An
    // unknown name is reported as a failure without stopping the test, with the cursor left at the
    // end.
    static void sirket(TFSIRKETLER &l, const QString &name)
    {
        for (l.tDBG->First(); !l.tDBG->Eof(); l.tDBG->Next())
            if (l.tDBG->FieldByName(QStringLiteral("SIRKETADI")).AsString() == name)
                return;
        ADD_FAILURE() << "no company " << name.toStdString();
    }
    // Reads from the first row to the end and does not put the cursor back, so move again before
    // relying on the current row.
    static QStringList satirlar(DataSet &d, const QString &field)
    {
        QStringList out;
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(field).AsString();
        return out;
    }
    // The picker as the user answers it: the items offered, then ticks the given codes.
    void secici(QStringList &offered, const QStringList &tick, bool ok = true)
    {
        // The item's text up to its first blank is the code, so "A Ayşe" is ticked by "A". offered
        // is held by reference and must live as long as the hook may be called. The ticks are
        // written even when ok is false, so a cancelled picker hands back changed ticks that the
        // form has to ignore.
        formKancalari().cokluSecim = [&offered, tick, ok](const QStringList &items, QList<bool> &checked) {
            offered = items;
            for (int i = 0; i < items.size(); ++i)
                checked[i] = tick.contains(items[i].section(QLatin1Char(' '), 0, 0));
            return ok;
        };
    }
    // Looks at the form's current rights row, not at the stored table, so no Post is needed before
    // checking it.
    QString yetki(TFSIRKETLER &l) { return l.TDBD->FieldByName(QStringLiteral("KULLANICILAR")).AsString(); }

    LoginProgram p;
    QPointer<TFSIRKETLER> f;
    bool m_yetkiKontrolu = false;
    FormKancalari m_kancalar;
};

} // namespace

// The texts are compared character for character: the leading blanks, the bare "\r" line ends and
// the blank after the last KODU all count. "OTEL-2024 ]x" becomes "[OTEL-2024 ]]x]", with the
// inner bracket doubled and the outer pair added.
TEST(CompanyListSql, ServerTextsAreTheSuitesWithTheDatabaseNameQuoted)
{
    EXPECT_EQ(TFSIRKETLER::VeritabaniListesiSQL(),
              QStringLiteral("  SELECT name\r    FROM   sys.databases\r    WHERE  name NOT IN ('master', 'model', "
                             "'msdb', 'tempdb')\r    AND NAME NOT LIKE 'Report%'\r  ORDER BY name"));
    EXPECT_EQ(TFSIRKETLER::KullanicilarSQL(QStringLiteral("OTEL-2024 ]x"), SqlDialect::forEngine(DbEngine::SqlServer)),
              QStringLiteral("SELECT KODU + ' ' + ADI FROM [OTEL-2024 ]]x]..[USER] ORDER BY KODU "));
    EXPECT_EQ(TFSIRKETLER::KullanicilarSQL(QStringLiteral("x]; DROP TABLE USER --"),
                                           SqlDialect::forEngine(DbEngine::SqlServer)),
              QStringLiteral("SELECT KODU + ' ' + ADI FROM [x]]; DROP TABLE USER --]..[USER] ORDER BY KODU "))
        << "a stored name cannot end the quoting";
}

TEST(CompanyListSql, ComposerBuildsTheStoredForm)
{
    using C = ConnectionStringComposer;
    // Degerler is filled by position: provider, server, database, user, password, file.
    struct Case {
        const char *fault;
        C::Degerler in;
        const char *out;
    };
    // The password decides two parts of the server form: with one, "Password=" is written and
    // Persist Security Info is True; without one, the first is left out and the second is False.
    // "a;b" needs quotes because a semicolon ends a part. With no server the result is empty even
    // though the other values are given.
    const Case cases[] = {
        {"server_with_password", {C::SqlServer, "SRV\\VESNOSQL", "OTEL", "SA", "gizli", {}},
         "Provider=SQLOLEDB.1;Password=gizli;Persist Security Info=True;User ID=SA;Initial Catalog=OTEL;Data "
         "Source=SRV\\VESNOSQL"},
        {"server_without_password", {C::SqlServer, "SRV", "OTEL", "SA", {}, {}},
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=SA;Initial Catalog=OTEL;Data Source=SRV"},
        {"password_with_separator_quoted", {C::SqlServer, "SRV", "OTEL", "SA", "a;b", {}},
         "Provider=SQLOLEDB.1;Password=\"a;b\";Persist Security Info=True;User ID=SA;Initial Catalog=OTEL;Data "
         "Source=SRV"},
        {"no_server_no_string", {C::SqlServer, "", "OTEL", "SA", "x", {}}, ""},
        {"sqlite_file", {C::SqliteDosyasi, {}, {}, {}, {}, "DB/OTEL.sqlite"}, "Provider=SQLite;Data Source=DB/OTEL.sqlite"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(C::olustur(c.in), QString::fromUtf8(c.out)) << c.fault;
}

TEST_F(CompanyList, DatabaseListHasNoSetupOrReportDatabasesAndTheDetailFollowsTheCompany)
{
    // Company 1 gets one row, company 2 gets two and Kasa none, so the three moves below must show
    // one, two and no rights rows.
    p.setup().Execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID, [DATABASE], KULLANICILAR) VALUES "
                                     "(1, 'HOTEL', ',A,'), (2, 'SIRKET2', ',B,'), (2, 'HOTEL', ',C,')"));
    auto &l = liste();
    EXPECT_EQ(satirlar(*l.qDatabase, QStringLiteral("name")),
              (QStringList{QStringLiteral("HOTEL"), QStringLiteral("SIRKET2"), kOzelAd}));
    sirket(l, QStringLiteral("Merkez Otel"));
    EXPECT_EQ(satirlar(*l.TDBD, QStringLiteral("KULLANICILAR")), QStringList{QStringLiteral(",A,")});
    sirket(l, QStringLiteral("Sahil Otel"));
    EXPECT_EQ(satirlar(*l.TDBD, QStringLiteral("KULLANICILAR")).size(), 2);
    // The new row takes its SIRKETID from the company the cursor is on, here 2. It is cancelled
    // before the move to Kasa so that no unfinished row is pending when the company changes.
    l.TDBD->Append();
    EXPECT_EQ(l.TDBD->FieldByName(QStringLiteral("SIRKETID")).AsInteger(), 2) << "a new rights row is the company's";
    l.TDBD->Cancel();
    sirket(l, QStringLiteral("Kasa"));
    EXPECT_TRUE(l.TDBD->IsEmpty());
}

// The users button acts on the current rights row's database: with no such row, or a new
// one that names no database yet, there is nobody to choose and it is disabled.
TEST_F(CompanyList, TheUsersButtonIsEnabledOnlyForARightsRowWithADatabase)
{
    p.setup().Execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID, [DATABASE], KULLANICILAR) VALUES "
                                     "(2, 'SIRKET2', ',B,')"));
    auto &l = liste();
    struct Case {
        const char *fault;
        std::function<void()> step;
        bool enabled;
    };
    // The steps share one form and build on one another, so their order matters: the row is
    // appended under Sahil Otel, gets its database in the next step and is cancelled in the last.
    // Merkez Otel has no rights row in this test, which is why the button ends disabled.
    const Case cases[] = {
        {"ACompanyWithoutRightsRows", [&] { sirket(l, QStringLiteral("Kasa")); }, false},
        {"ACompanyWithARightsRow", [&] { sirket(l, QStringLiteral("Sahil Otel")); }, true},
        {"ANewRightsRowWithoutADatabase", [&] { l.TDBD->Append(); }, false},
        {"ItsDatabaseChosen",
         [&] { l.TDBD->FieldByName(QStringLiteral("DATABASE")).setValue(QStringLiteral("HOTEL")); }, true},
        {"TheNewRowCancelled", [&] { l.TDBD->Cancel(); sirket(l, QStringLiteral("Merkez Otel")); }, false},
    };
    for (const Case &c : cases) {
        c.step();
        EXPECT_EQ(l.RDBDKULLANICILAR->isEnabled(), c.enabled) << c.fault;
    }
}

TEST_F(CompanyList, PickerStoresTheCodesOrAnEmptyListAndACancelKeepsThem)
{
    p.setup().Execute(QStringLiteral("INSERT INTO SIRKETLER_YETKI (SIRKETID, [DATABASE], KULLANICILAR) VALUES "
                                     "(2, 'SIRKET2', ',B,')"));
    auto &l = liste();
    sirket(l, QStringLiteral("Sahil Otel"));
    QStringList offered;
    // The stored list has a comma before, between and after the codes, so ticking A and B gives
    // ",A,B,".
    secici(offered, {QStringLiteral("A"), QStringLiteral("B")});
    l.RDBDKULLANICILARPropertiesButtonClick();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("A Ayşe"), QStringLiteral("B Bora")}));
    EXPECT_EQ(yetki(l), QStringLiteral(",A,B,"));

    // The hook clears both ticks but answers false, so the old list must stay. The next call
    // clears them again and answers true, which stores an empty text and not a lone comma.
    secici(offered, {}, false);
    l.RDBDKULLANICILARPropertiesButtonClick();
    EXPECT_EQ(yetki(l), QStringLiteral(",A,B,")) << "a cancelled picker keeps the list";

    secici(offered, {});
    l.RDBDKULLANICILARPropertiesButtonClick();
    EXPECT_EQ(yetki(l), QString()) << "nobody chosen";

    // The same row is pointed at another database, so the picker has to read its users afresh: Z
    // in place of A and B.
    l.TDBD->FieldByName(QStringLiteral("DATABASE")).setValue(kOzelAd);
    secici(offered, {QStringLiteral("Z")});
    l.RDBDKULLANICILARPropertiesButtonClick();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Z Zeki")}) << "a name with a blank and a ']' is read";
    // The query below reads the stored table, so the row has to be posted first.
    l.TDBD->Post();
    QSqlQuery q = p.setup().Execute(QStringLiteral("SELECT [DATABASE], KULLANICILAR FROM SIRKETLER_YETKI"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), kOzelAd);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral(",Z,"));
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
}

TEST_F(CompanyList, ConnectionStringIsStoredOnlyWhenComposedAndConfirmed)
{
    const QString cs = QStringLiteral("Provider=SQLite;Data Source=DB/SIRKET2.sqlite");
    // Stands in for the composer window and hands over a fixed text, which leaves the confirmation
    // question as the one thing that decides.
    formKancalari().baglantiCumlesi = [&](QString &out) {
        out = cs;
        return true;
    };
    auto &l = liste();
    sirket(l, QStringLiteral("Kasa"));
    // Reads the stored value past the form's data set; a missing row gives an empty text.
    const auto saklanan = [&] {
        QSqlQuery q = p.setup().Execute(QStringLiteral("SELECT SIRKETCS FROM SIRKETLER WHERE SIRKETADI='Kasa'"));
        return q.next() ? q.value(0).toString() : QString();
    };
    const QString onceki = saklanan();
    // The No serves the first question. None is queued for the second click, and the text is then
    // stored, so the sink takes an unanswered question as agreed.
    p.sink().answer(OnayCevabi::Hayir);
    l.BalantSzdizesiTanmla1Click();
    EXPECT_EQ(saklanan(), onceki);
    ASSERT_EQ(p.sink().entries().size(), 1);
    EXPECT_EQ(p.sink().entries()[0].text, QStringLiteral("Kasa Adlı Şirketin Bağlantı Bilgisi Kaydedilsin mi ?"));

    l.BalantSzdizesiTanmla1Click();
    EXPECT_EQ(saklanan(), cs);

    p.sink().clear();
    SonrakiModaliCevapla([](QDialog &d) { d.reject(); });
    // Puts the composer window back in place of the fixed hook above, so that the queued rejection
    // has a dialog to close.
    BaglantiCumlesiPenceresiniKur();
    l.BalantSzdizesiTanmla1Click();
    EXPECT_TRUE(p.sink().entries().isEmpty()) << "a cancelled composer gives no text and asks nothing";
    EXPECT_EQ(saklanan(), cs);

    p.setup().Execute(QStringLiteral("DELETE FROM SIRKETLER"));
    // The rows were deleted behind the form's back; reopening the data set is what makes it see an
    // empty table. The command then shows its error and leaves by SilentAbort.
    l.tDBG->Close();
    l.tDBG->Open();
    EXPECT_THROW(l.BalantSzdizesiTanmla1Click(), SilentAbort);
    EXPECT_EQ(p.sink().errors(), QStringList{QStringLiteral("Önce Şirket Kaydı Oluşturunuz")});
}

TEST_F(CompanyList, ComposerTestsTheConnectionItBuilds)
{
    ConnectionStringComposer c;
    // The provider's enum value is used as the combo box index, so the items must stay in the
    // enum's order.
    c.cbSaglayici->setCurrentIndex(ConnectionStringComposer::SqliteDosyasi);
    // The composer is not shown here, so isVisible() would be false for any field; isVisibleTo()
    // tells whether the field would appear with its dialog.
    EXPECT_FALSE(c.eSifre->isVisibleTo(&c));
    EXPECT_EQ(c.eSifre->echoMode(), QLineEdit::Password);
    c.eDosya->setText(p.folder() + QStringLiteral("DB/SIRKET2.sqlite"));
    c.btnSina->click();
    EXPECT_EQ(c.lSonuc->text(), QStringLiteral("Bağlantı başarılı."));
    // The server fields were left unfilled, so the test ends at the missing data message and needs
    // no server.
    c.cbSaglayici->setCurrentIndex(ConnectionStringComposer::SqlServer);
    c.btnSina->click();
    EXPECT_EQ(c.lSonuc->text(), QStringLiteral("Bağlantı bilgileri eksik."));
}

TEST_F(CompanyList, SelectedCompanyIsAddedAsTheCurrentDatabase)
{
    auto &l = liste();
    // Counted before the new row exists. The command fills in the name and connection string of
    // the database the program is on, and Post then adds exactly one row.
    const int rows = l.tDBG->RecordCount();
    l.SeiliirketiEkle1->trigger();
    EXPECT_EQ(l.tDBG->State(), TDataSetState::dsInsert) << "left for the user to complete";
    EXPECT_EQ(l.tDBG->FieldByName(QStringLiteral("SIRKETADI")).AsString(), QStringLiteral("HOTEL"));
    EXPECT_EQ(l.tDBG->FieldByName(QStringLiteral("SIRKETCS")).AsString(), p.fsdm().DB->ConnectionString());
    l.tDBG->Post();
    QSqlQuery q = p.setup().Execute(QStringLiteral("SELECT COUNT(*) FROM SIRKETLER"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), rows + 1);
}

TEST_F(CompanyList, LoginOpensItAfterTheSystemPasswordAndACompanyRestrictedThereLeavesOthersLists)
{
    // "AB" is the beginning of "ABC", so a plain search for AB in the list ",ABC," would find it.
    // The codes have to be matched with their commas for AB to lose the company and ABC to keep
    // it.
    for (const char *code : {"AB", "ABC"})
        p.kullaniciEkle(QStringLiteral("HOTEL"), QString::fromLatin1(code), QStringLiteral("1"));
    // The constructor turned this off; it is set here so that the check further down can show it
    // is on after the visit to the list.
    YetkiKontroluAktif = true;
    LoginDialog d;
    d.yaz(QStringLiteral("AB"), QStringLiteral("1"));
    ASSERT_TRUE(d.sirketler().contains(QStringLiteral("Sahil Otel")));

    QStringList offered;
    secici(offered, {QStringLiteral("ABC")});
    p.sql(QStringLiteral("SIRKET2"), QStringLiteral("INSERT INTO [USER] (KODU, ADI) VALUES ('ABC', 'Ali')"));
    bool opened = false;
    // Two answers are queued in the order the dialogs appear, the password and then the list,
    // since trigger() comes back after both have closed.
    SonrakiModaliCevapla([](QDialog &s) { static_cast<TFSifreGir &>(s).BtnPost->click(); });
    SonrakiModaliCevapla([&](QDialog &w) {
        // With some other dialog the cast gives null and opened stays false, so the test fails
        // with a clear message in place of a crash.
        auto *l = qobject_cast<TFSIRKETLER *>(&w);
        if (!l)
            return;
        opened = true;
        sirket(*l, QStringLiteral("Sahil Otel"));
        l->TDBD->Append();
        l->TDBD->FieldByName(QStringLiteral("DATABASE")).setValue(QStringLiteral("SIRKET2"));
        l->RDBDKULLANICILARPropertiesButtonClick();
        l->TDBD->Post();
        l->Kapat->trigger();
    });
    EXPECT_EQ(d->DBLSIRKET->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(d->mnuSirketTanimlari->text(), QStringLiteral("Şirket Tanımları"));
    d->mnuSirketTanimlari->trigger();
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle()) << "the password and the list were both shown";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(YetkiKontroluAktif);
    EXPECT_TRUE(p.sink().errors().isEmpty()) << p.sink().errors().join('|').toStdString();
    // The login dialog is still open with AB typed in, so its company list must have been read
    // again after the visit.
    EXPECT_EQ(d.sirketler(), QStringList{QStringLiteral("Merkez Otel")}) << "AB no longer sees it";
    d.yaz(QStringLiteral("ABC"), QStringLiteral("1"));
    EXPECT_EQ(d.sirketler(), (QStringList{QStringLiteral("Merkez Otel"), QStringLiteral("Sahil Otel")}));

    SonrakiModaliCevapla([](QDialog &s) { s.reject(); });
    d->mnuSirketTanimlari->trigger();
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
    // The sink is not cleared in this test, so the single message is counted over both visits.
    EXPECT_EQ(p.sink().messages().size(), 1) << "a refused password opens nothing";
}
