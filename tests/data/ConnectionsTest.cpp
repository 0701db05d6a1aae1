/*
 * Checks how settings in Database.Ini turn into a connection string, and how the data module uses
 * such strings to reach the main and the setup database. Each test builds its own TestProgram,
 * whose folder holds the INI files, writes keys with DBIniYaz and looks at the outcome through
 * BaglantiCumlesiOlustur, IniFile or a parsed ConnectionString. Keys have to be written before the
 * string is built, because a build reflects the INI as it stands at that moment. The last two
 * tests go on to program.start() and compare the database in use, in one of them before and after
 * a company switch.
 */
#include "TestProgram.h"

#include "db/ConnectionString.h"
#include "db/DbError.h"
#include "ini/IniFile.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "text/Sifre.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

TEST(DatabaseIni, MissingKeysAreWrittenBackAndTheSentinelReadsAsMissing)
{
    TestProgram program;
    // The key is absent at first, so the caller's default comes back and is stored as well; the
    // separately opened IniFile then finds it.
    EXPECT_EQ(DBIniOku(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), QStringLiteral("1")),
              QStringLiteral("1"));
    IniFile ini(program.path(QStringLiteral("Database.Ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin")),
              QStringLiteral("1"));
    // Reading xyz123 back gives the caller's default, so this text cannot serve as a real value in
    // the INI.
    DBIniYaz(QStringLiteral("X"), QStringLiteral("K"), QStringLiteral("xyz123"));
    EXPECT_EQ(DBIniOku(QStringLiteral("X"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    // Empty section and key names both become XXX, and the first argument names the file, here
    // Diger.Ini.
    EXPECT_EQ(IniOku(QStringLiteral("Diger"), {}, {}, QStringLiteral("v")), QStringLiteral("v"));
    EXPECT_EQ(IniFile(program.path(QStringLiteral("Diger.Ini"))).readString(QStringLiteral("XXX"), QStringLiteral("XXX")),
              QStringLiteral("v"));
}

TEST(DatabaseIni, ConnectionStringFollowsThePasswordRule)
{
    TestProgram program;
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("SRV01"));
    // An empty provider entry still ends up as SQLOLEDB in the string expected below.
    DBIniYaz(QStringLiteral("Database"), QStringLiteral("SQL Server Prodiver"), QString());
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"), QStringLiteral("gizli"));
    EXPECT_EQ(BaglantiCumlesiOlustur(),
              QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=gizli;Persist Security Info=True;Initial Catalog=OTEL;"
                             "Data Source=SRV01"));
    // The plain value moved into the encoded key on first read.
    EXPECT_EQ(IniFile(program.path(QStringLiteral("Database.Ini")))
                  .readString(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted")),
              Sifrele(QStringLiteral("gizli")));

    // The suite's own instance keeps its password in plain.
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("PC\\VESNOSQL"));
    // The encoded key filled in the first half is still in the INI at this point. For this
    // instance it is not used: the expected string has no Password item and Persist Security Info
    // turns to False.
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted"), QString());
    // The argument takes the place of the stored database name, so the catalog is B and not OTEL.
    EXPECT_EQ(BaglantiCumlesiOlustur(QStringLiteral("B")),
              QStringLiteral("Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=B;Data Source=PC\\VESNOSQL"));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name"), QString());
    EXPECT_EQ(BaglantiCumlesiOlustur(), QString()) << "no login, no string";
}

TEST(DatabaseIni, TheFileHoldingThePasswordIsCreatedForItsOwnerOnly)
{
    TestProgram program;
    // Removing the file first makes DBIniYaz create it, so the check covers the permissions given
    // at creation and not those of a file already there.
    QFile::remove(program.path(QStringLiteral("Database.Ini")));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(QStringLiteral("gizli")));
    // Collects the group and other bits; masking with them must leave nothing when only the owner
    // has access.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(program.path(QStringLiteral("Database.Ini"))) & others, QFile::Permissions());
    IniYaz(QStringLiteral("Diger"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("b"));
    EXPECT_NE(QFile::permissions(program.path(QStringLiteral("Diger.Ini"))) & QFile::ReadOther, QFile::Permissions())
        << "other INI files keep the usual permissions";
}

TEST(DatabaseIni, APasswordWithSeparatorsOrQuotesReachesTheConnectionWhole)
{
    TestProgram program;
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("SRV01"));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
    // Each password is a different trap for the string format: a semicolon would end the item, a
    // leading quote followed by a key could bring in a second catalog, outer blanks could be
    // trimmed, and a mix of both quote kinds rules out simply wrapping the value in the other
    // kind.
    for (const QString &password : {QStringLiteral("p;w"), QStringLiteral("\"Initial Catalog=X"), QStringLiteral(" blank "),
                                    QStringLiteral("a'b\"c")}) {
        DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(password));
        // Parsing the built string again tests quoting and unquoting as a pair. Catalog and data
        // source are compared too, because a password that spills out of its item would change
        // them.
        const ConnectionString cs(BaglantiCumlesiOlustur());
        EXPECT_EQ(cs.value(QStringLiteral("Password")), password);
        EXPECT_EQ(cs.initialCatalog(), QStringLiteral("OTEL")) << password.toStdString();
        EXPECT_EQ(cs.dataSource(), QStringLiteral("SRV01")) << password.toStdString();
    }
}

TEST(DatabaseIni, ADamagedStoredPasswordIsAConnectionErrorNotAPassword)
{
    TestProgram program;
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("SRV01"));
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
    // This value cannot be decoded. Building must throw here, since a string with a wrong or empty
    // password would only fail later and with a less telling message.
    DBIniYaz(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), QStringLiteral("-12"));
    try {
        BaglantiCumlesiOlustur();
        ADD_FAILURE() << "a connection string was built";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Database.Ini dosyasındaki \"Pswd Encrypted\" değeri bozuk, veritabanı şifresi "
                                              "çözülemedi."));
    }
}

TEST(Connections, DataModuleConnectsFromTheIniAndReportsItsSource)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    ASSERT_TRUE(sdm.DB->Connected());
    EXPECT_EQ(AktifVeriKaynagiGetir(), QString()) << "Data Source is the last item of the string";
    EXPECT_EQ(BaglantiVeritabaniAdi(*sdm.DB), QStringLiteral("HOTEL"));
    // The setup database is reachable through its three-part name and its own connection.
    QSqlQuery viaMain = sdm.DB->Execute(QStringLiteral("SELECT COUNT(*) FROM VESNOSETUP.dbo.SIRKETLER"));
    ASSERT_TRUE(viaMain.next());
    QSqlQuery viaSetup = sdm.DBSetup->Execute(QStringLiteral("SELECT COUNT(*) FROM SIRKETLER"));
    ASSERT_TRUE(viaSetup.next());
}

TEST(Connections, SirketeBaglanMovesTheMainConnectionToTheCompany)
{
    TestProgram program;
    program.createCompanyDatabase(QStringLiteral("SIRKET2"));
    TFSDM &sdm = program.start();
    // The row gets no explicit number. The call with 1 further down relies on it being the first
    // company in the table.
    sdm.DBSetup->Execute(QStringLiteral("INSERT INTO SIRKETLER (SIRKETADI, SIRKETCS) VALUES ('İkinci', "
                                        "'Provider=SQLite;Initial Catalog=SIRKET2;Data Source=DB')"));
    // The result is true although no company was found, so it only tells that a connection is
    // open. Whether the switch happened shows in the database name and in SirketBaglantiCumlesi.
    EXPECT_TRUE(SirketeBaglan(QStringLiteral("999"), {}, 5)) << "an unknown company leaves the connection open";
    EXPECT_EQ(BaglantiVeritabaniAdi(*sdm.DB), QStringLiteral("HOTEL")) << "and on the database it was on";
    EXPECT_TRUE(SirketBaglantiCumlesi.isEmpty()) << "nor does a later reconnect move";
    ASSERT_TRUE(SirketeBaglan(QStringLiteral("1"), {}, 5));
    EXPECT_EQ(BaglantiVeritabaniAdi(*sdm.DB), QStringLiteral("SIRKET2"));
    // The last argument of SirketeBaglan becomes the workstation number appended to the company's
    // own string.
    EXPECT_TRUE(SirketBaglantiCumlesi.endsWith(QStringLiteral(";Workstation ID=5")));
    // The main connection is on SIRKET2 by now, so this row exists in that database only.
    sdm.DB->Execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME, SECTIONSTR, KEYNAME, VALUESTR) VALUES ('HOTEL','S','K','2')"));
    sdm.DB->Close();
    // Clearing the remembered settings forces ParamGetir to read through a reopened connection.
    // Had the reconnect gone back to HOTEL, the row would be missing and the default x would come
    // back in place of 2.
    ParamHafizasiniTemizle();
    EXPECT_EQ(ParamGetir(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("x")), QStringLiteral("2"))
        << "a reconnect keeps the company";
}
