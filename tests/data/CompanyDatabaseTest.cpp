/*
 * Exercises the creation of company and setup databases and of the tables inside them, on SQLite
 * files in the folder of a TestProgram. DMDatabaseYarat makes a company file, registers it in
 * SIRKETLER through the setup connection and, depending on the answer to its question, writes the
 * name into Database.Ini for the next Open. The scripted message sink supplies that answer and
 * records what the user would have seen, so the tests check the messages as well as the data.
 * Anything that start() reads from disk has to be prepared before it is called.
 */
#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "messages/MessageSink.h"
#include "sdm/CompanyDatabase.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "setup/TableDefinitions.h"
#include "text/Sifre.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// COUNT always returns a row, so a table that does not exist gives 0; -1 means the query itself
// returned nothing. Views are counted too, which the GORUNUM check relies on.
int columns(TCorvanaDB &db, const QString &table)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"), {table});
    return q.next() ? q.value(0).toInt() : -1;
}

// The marker keeps a missing row apart from a NULL or empty value, both of which come back as an
// empty string.
QString scalar(TCorvanaDB &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery q = db.Execute(sql, params);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

// Returns a reference into the caller's list, so the list must outlive it. An unknown name gives
// an empty definition, static so that the reference stays valid; its field count of 0 then fails
// the comparison with a real table.
const TabloTanimi &definition(const QList<TabloTanimi> &tables, const QString &name)
{
    for (const TabloTanimi &t : tables)
        if (t.ad == name)
            return t;
    static TabloTanimi none;
    return none;
}

} // namespace

TEST(CompanyDatabase, NewCompanyIsAFileWithTheModuleTablesRegisteredInTheSetupDatabase)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    // The answer must be in place beforehand, because the question comes up inside
    // DMDatabaseYarat.
    program.sink().answer(OnayCevabi::Hayir);
    ASSERT_TRUE(sdm.DMDatabaseYarat(QStringLiteral("YENI SIRKET"), QStringLiteral("null"), QStringLiteral("1")));
    EXPECT_TRUE(QFile::exists(program.path(QStringLiteral("DB/YENI SIRKET.sqlite"))));
    EXPECT_EQ(program.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList{QStringLiteral("Bu veritabanının açılışta otomatik olarak gelmesini ister misiniz.?")});
    EXPECT_TRUE(program.sink().errors().isEmpty()) << program.sink().errors().join('|').toStdString();
    EXPECT_TRUE(program.sink().messages().isEmpty()) << program.sink().messages().join('|').toStdString();
    EXPECT_TRUE(sdm.DatabaseGenelBakimYapilmali);

    // A connection of its own looks into the new file, so the column checks do not depend on where
    // the main connection points. Initial Catalog gives the file name and Data Source the folder,
    // here DB/YENI SIRKET.sqlite.
    TCorvanaDB company(QStringLiteral("check"));
    company.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=YENI SIRKET;Data Source=DB"));
    EXPECT_EQ(columns(company, QStringLiteral("USER")), definition(StandartTablolar(), QStringLiteral("USER")).alanlar.size())
        << "created from its key and widened to the design";
    EXPECT_EQ(columns(company, QStringLiteral("CONFIG")), 7);
    EXPECT_EQ(columns(company, QStringLiteral("SAYACLAR")), 2);

    QSqlQuery row = sdm.DBSetup->Execute(
        QStringLiteral("SELECT SIRKETCS, KPZVERSION, MODUL FROM SIRKETLER WHERE SIRKETADI = 'YENI SIRKET'"));
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(row.value(0).toString().contains(QStringLiteral("Initial Catalog=YENI SIRKET")));
    EXPECT_TRUE(row.value(1).isNull()) << "the dialog passes null for the version";
    EXPECT_EQ(row.value(2).toInt(), 1);

    EXPECT_EQ(IniFile(program.path(QStringLiteral("Database.Ini")))
                  .readString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")),
              QStringLiteral("HOTEL"))
        << "not offered for the next start on No";
    // The call leaves the main connection closed. The next Open goes by the database name in the
    // INI file, which is still HOTEL after No.
    EXPECT_FALSE(sdm.DB->Connected());
    sdm.DB->Open();
    EXPECT_EQ(sdm.DB->DefaultDatabase(), QStringLiteral("HOTEL")) << "the main connection goes back to the INI database";
    EXPECT_TRUE(SeciliVeritabaniAdi.isEmpty());
}

TEST(CompanyDatabase, YesMakesItTheDatabaseOfTheNextStart)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    // No answer is scripted here, so the test counts on the sink confirming by default.
    ASSERT_TRUE(sdm.DMDatabaseYarat(QStringLiteral("SIRKET3"), QStringLiteral("null"), QStringLiteral("1")));
    EXPECT_EQ(IniFile(program.path(QStringLiteral("Database.Ini")))
                  .readString(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")),
              QStringLiteral("SIRKET3"));
    sdm.DB->Open();
    EXPECT_EQ(sdm.DB->DefaultDatabase(), QStringLiteral("SIRKET3"));
}

TEST(CompanyDatabase, ExistingOrUnsafeNamesStopBeforeAnythingIsCreated)
{
    struct Row {
        const char *fault;
        const char *name;
        const char *error;
    };
    const Row rows[] = {
        {"an_existing_database_is_overwritten", "HOTEL", "Bu veritabanı zaten mevcut!"},
        {"a_path_leaves_the_database_folder", "../DIS", "Geçersiz veritabanı adı: ../DIS"},
        {"a_bracket_reaches_the_statement", "A]B", "Geçersiz veritabanı adı: A]B"},
    };
    TestProgram program;
    TFSDM &sdm = program.start();
    for (const Row &row : rows) {
        // Emptied for each row, so that the comparison below sees exactly the one error of this
        // name.
        program.sink().clear();
        EXPECT_THROW(sdm.DMDatabaseYarat(QString::fromUtf8(row.name), QStringLiteral("null"), QStringLiteral("1")), SilentAbort)
            << row.fault;
        EXPECT_EQ(program.sink().errors(), QStringList{QString::fromUtf8(row.error)}) << row.fault;
    }
    // Seen from the DB folder, ../DIS would have landed here, in the program folder.
    EXPECT_FALSE(QFile::exists(program.path(QStringLiteral("DIS.sqlite"))));
    EXPECT_EQ(scalar(*sdm.DBSetup, QStringLiteral("SELECT COUNT(*) FROM SIRKETLER")), QStringLiteral("0"));
}

TEST(CompanyDatabase, MissingSetupDatabaseIsCreatedWithItsTablesAndLanguages)
{
    TestProgram program;
    // Removed before start(), so the program comes up without a setup database. Whatever start()
    // reports about that is cleared, which leaves only the messages of KurulumVeritabaniYarat for
    // the check below.
    QFile::remove(program.path(QStringLiteral("DB/VESNOSETUP.sqlite")));
    TFSDM &sdm = program.start();
    program.sink().clear();
    ASSERT_FALSE(VeritabaniVarmi(QStringLiteral("VESNOSETUP")));
    KurulumVeritabaniYarat();
    EXPECT_TRUE(program.sink().entries().isEmpty()) << program.sink().errors().join('|').toStdString();
    for (const TabloTanimi &t : KurulumTablolari())
        EXPECT_EQ(columns(*sdm.DBSetup, t.ad), t.alanlar.size()) << t.ad.toStdString();
    EXPECT_EQ(scalar(*sdm.DBSetup, QStringLiteral("SELECT COUNT(*) FROM LANGCODE")), QStringLiteral("10"));
    // The name is qualified with VESNOSETUP and asked over the main connection, so this fails
    // unless the new file is attached there, even if the setup connection works.
    EXPECT_EQ(scalar(*sdm.DB, QStringLiteral("SELECT COUNT(*) FROM VESNOSETUP.LANGCODE")), QStringLiteral("10"))
        << "the main connection reaches the new setup database";
}

TEST(TableCreation, KeyKindsViewsAndCounters)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    // GORUNUM has one column against two in its definition, and ESKI one against three. The same
    // difference must leave the view as it is and widen the table.
    sdm.DB->Execute(QStringLiteral("CREATE VIEW GORUNUM AS SELECT 1 AS A"));
    sdm.DB->Execute(QStringLiteral("CREATE TABLE ESKI (ESKIID INT)"));
    // The 7 is the start of the counter check below: the lookup takes 8 and SIRANO ends at 9.
    sdm.DB->Execute(QStringLiteral("INSERT INTO ESKI VALUES (7)"));
    using T = AlanTuru;
    // The first field of each definition serves as its key, and its type decides what happens:
    // ORAN and BAYRAK differ from BELGE in that their keys are a floating-point number and a
    // Boolean instead of a GUID. SAYACLAR stands last, yet ESKI before it must still get its
    // counter.
    const QList<TabloTanimi> tables = {
        {QStringLiteral("ORAN"), {{QStringLiteral("DEGER"), T::Ondalik, 0}, {QStringLiteral("ADI"), T::Metin, 10}}},
        {QStringLiteral("BAYRAK"), {{QStringLiteral("ACIK"), T::Mantiksal, 0}}},
        {QStringLiteral("GORUNUM"), {{QStringLiteral("A"), T::Tamsayi, 0}, {QStringLiteral("B"), T::Tamsayi, 0}}},
        {QStringLiteral("ESKI"), {{QStringLiteral("ESKIID"), T::Tamsayi, 0}, {QStringLiteral("ADI"), T::Metin, 30},
                                  {QStringLiteral("TARIH"), T::TarihSaat, 0}}},
        {QStringLiteral("BELGE"), {{QStringLiteral("UUID"), T::Guid, 0}, {QStringLiteral("ADI"), T::Metin, 30}}},
        {QStringLiteral("SAYACLAR"), {{QStringLiteral("TABLENAME"), T::Metin, 50}, {QStringLiteral("SIRANO"), T::Tamsayi, 0}}},
    };
    // Run once per connection, because each run leaves its own marker, one for DB and one for
    // DBSetup, which the loop over the keys below looks up.
    TanimModulundenTabloYarat([&] { return TanimModuluOlustur(tables, sdm.DB); });
    TanimModulundenTabloYarat([&] { return TanimModuluOlustur({tables.last()}, sdm.DBSetup); });
    EXPECT_EQ(columns(*sdm.DB, QStringLiteral("ORAN")), 0) << "a floating-point key creates nothing";
    EXPECT_EQ(columns(*sdm.DB, QStringLiteral("BAYRAK")), 0) << "a Boolean key creates nothing";
    EXPECT_EQ(columns(*sdm.DB, QStringLiteral("GORUNUM")), 1) << "a view is left alone";
    EXPECT_EQ(columns(*sdm.DB, QStringLiteral("ESKI")), 3) << "an existing table is widened";
    EXPECT_EQ(columns(*sdm.DB, QStringLiteral("BELGE")), 2);
    EXPECT_EQ(scalar(*sdm.DB, QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='ESKI'")), QStringLiteral("9"))
        << "the counter of an integer key is seeded from the largest key (the lookup took 8)";
    for (const char *key : {"SPREADID2 2 DB Olusturuldu", "SPREADID2 2 DBSetup Olusturuldu"})
        EXPECT_EQ(ParamGetir(QStringLiteral("Guncelleme"), QString::fromLatin1(key), QStringLiteral("0")),
                  QStringLiteral("1"))
            << key;
    EXPECT_TRUE(ViewMi(QStringLiteral("GORUNUM")));
    EXPECT_FALSE(ViewMi(QStringLiteral("ESKI")));
    // Definitions that create nothing are passed over without a message.
    EXPECT_TRUE(program.sink().entries().isEmpty()) << program.sink().messages().join('|').toStdString();
}

TEST(CompanyDatabase, TheConnectionStringsPasswordNeverReachesAStatementText)
{
    TestProgram program;
    IniFile ini(program.path(QStringLiteral("Database.Ini")));
    // Stored encrypted and flushed to disk before start(), because the connection string is built
    // from this file.
    ini.writeString(QStringLiteral("SQL Server Params"), QStringLiteral("Pswd Encrypted"), Sifrele(QStringLiteral("gizli")));
    ini.flush();
    TFSDM &sdm = program.start();
    // Without the password in the connection string, the search through the statements would pass
    // and prove nothing.
    ASSERT_TRUE(sdm.DB->ConnectionString().contains(QStringLiteral("Password=gizli")));
    QStringList statements;
    for (TCorvanaDB *db : {sdm.DB, sdm.DBSetup}) {
        // The handler already installed is kept and called after the recording, so that listening
        // in does not change what the program does. Both connections are covered, since the
        // company is registered over DBSetup.
        auto previous = db->OnWillExecute;
        db->OnWillExecute = [&statements, previous](TCorvanaDB &c, const QString &sql) {
            statements << sql;
            if (previous)
                previous(c, sql);
        };
    }
    ASSERT_TRUE(sdm.DMDatabaseYarat(QStringLiteral("GIZLISIRKET"), QStringLiteral("null"), QStringLiteral("1")));
    ASSERT_FALSE(statements.isEmpty());
    for (const QString &sql : statements)
        EXPECT_FALSE(sql.contains(QStringLiteral("gizli"))) << sql.toStdString();
    // The password has to arrive in the row although no statement text contains it, so it must be
    // passed as a bound value and not pasted into the SQL.
    EXPECT_TRUE(scalar(*sdm.DBSetup, QStringLiteral("SELECT SIRKETCS FROM SIRKETLER WHERE SIRKETADI='GIZLISIRKET'"))
                    .contains(QStringLiteral("Password=gizli")))
        << "the company keeps its connection string";
}
