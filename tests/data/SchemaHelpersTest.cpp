/*
 * Checks the routines that bring a hotel database up to date: creating tables, keys, columns,
 * views, procedures and functions, each recorded in CONFIG so that it is done once. The SQL Server
 * statements are compared as exact text without a server, while the routines themselves run
 * against SQLite, where table bodies are rewritten first. The tests read the CONFIG record, the
 * schema and the message sink after each call. A record of 1 means done; 0 leaves the step open
 * for another try.
 */
#include "TestProgram.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/ProcedureRegistry.h"
#include "db/SqlRewriter.h"
#include "db/TCorvanaDB.h"
#include "messages/MessageSink.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/SchemaStatements.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

struct GoldenCase {
    const char *name;
    QString actual;
    QString expected;
};

void PrintTo(const GoldenCase &c, std::ostream *os)
{
    *os << c.name;
}

class SqlServerSchemaText : public ::testing::TestWithParam<GoldenCase> {};

// The table name shared by the plain golden cases, so it appears inside each expected text built
// from it.
const QString T = QStringLiteral("HOTEL_DAILY");

std::vector<GoldenCase> goldenCases()
{
    // The comparison covers blanks, tabs and line ends too, so a change of spacing in a builder
    // fails here. Names are quoted by where they stand: A'B] becomes A''B] inside a text literal,
    // but [A'B]]] as an identifier. Where a name is used in both ways, each place needs its own
    // form, otherwise the name would end the literal or the bracket early.
    return {
        {"table_test", sqlserver::userTableTest(T),
         "select * from sysobjects where id = object_id(N'[dbo].[HOTEL_DAILY]') and OBJECTPROPERTY(id, N'IsUserTable') = 1"},
        {"view_test", sqlserver::viewTest(QStringLiteral("QMUH_HESAPISL")),
         "SELECT * FROM sysobjects WHERE XTYPE='V' AND [name]='QMUH_HESAPISL'"},
        {"create_table", sqlserver::createTable(T, QStringLiteral("[ID] INT IDENTITY(1,1) NOT NULL)\r\n ON [PRIMARY] ")),
         "if not exists (select * from sysobjects where id = object_id(N'[dbo].[HOTEL_DAILY]') and "
         "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[HOTEL_DAILY] ( [ID] INT IDENTITY(1,1) NOT NULL)\r\n "
         "ON [PRIMARY] "},
        {"primary_key", sqlserver::addPrimaryKey(T, QStringLiteral("ID")),
         "IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'HOTEL_DAILY') AND name = "
         "N'PK_HOTEL_DAILY')   ALTER TABLE [dbo].[HOTEL_DAILY] WITH NOCHECK ADD CONSTRAINT [PK_HOTEL_DAILY] PRIMARY KEY  "
         "CLUSTERED \t( [ID] )  ON [PRIMARY] ,\tCONSTRAINT [IX_HOTEL_DAILY] UNIQUE  NONCLUSTERED \t(\t\t[ID] \t)  ON "
         "[PRIMARY] "},
        {"add_column", sqlserver::addColumn(QStringLiteral("ACENTA"), QStringLiteral("KONTRATIVAR"), QStringLiteral("BIT DEFAULT 0")),
         "IF NOT EXISTS (SELECT * FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = SYSCOLUMNS.id  WHERE "
         "SYSCOLUMNS.NAME = 'KONTRATIVAR' AND sysobjects.name = 'ACENTA')  ALTER TABLE [ACENTA] ADD [KONTRATIVAR] BIT "
         "DEFAULT 0"},
        {"drop_procedure", sqlserver::dropProcedure(QStringLiteral("SP_X")), " DROP PROCEDURE [dbo].[SP_X]"},
        {"create_procedure", sqlserver::createProcedure(QStringLiteral("SP_X"), QStringLiteral("AS SELECT 1")),
         " CREATE  PROCEDURE [dbo].[SP_X]  \r\nAS SELECT 1"},
        {"drop_view", sqlserver::dropView(QStringLiteral("LOGLISTESI")),
         "IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'LOGLISTESI')) \r DROP VIEW [LOGLISTESI]"},
        {"create_view", sqlserver::createView(QStringLiteral("LOGLISTESI"), QStringLiteral(" SELECT 1 ")),
         " CREATE VIEW [LOGLISTESI] AS \r\n SELECT 1 "},
        {"drop_function", sqlserver::dropFunction(QStringLiteral("FN_X")),
         " IF (SELECT COUNT(*) FROM SYSOBJECTS WHERE name='FN_X')=1 \r DROP FUNCTION [FN_X]"},
        {"create_function", sqlserver::createFunction(QStringLiteral("FN_X"), QStringLiteral("() RETURNS INT AS BEGIN RETURN 1 END")),
         " CREATE FUNCTION [FN_X] \r\n() RETURNS INT AS BEGIN RETURN 1 END"},
        {"protection_off", sqlserver::dropProtection("\tDISABLE"),
         "IF EXISTS(\r  SELECT *\r    FROM sys.triggers\r   WHERE name = N'DBTRG_VIEW_FUNC_SP_DONT_DROP'\r     AND "
         "parent_class_desc = N'DATABASE'\r)\r\tDISABLE TRIGGER [DBTRG_VIEW_FUNC_SP_DONT_DROP] ON DATABASE"},
        {"protection_on", sqlserver::dropProtection("ENABLE"),
         "IF EXISTS(\r  SELECT *\r    FROM sys.triggers\r   WHERE name = N'DBTRG_VIEW_FUNC_SP_DONT_DROP'\r     AND "
         "parent_class_desc = N'DATABASE'\r)\rENABLE TRIGGER [DBTRG_VIEW_FUNC_SP_DONT_DROP] ON DATABASE"},
        // Names sent by the web edition: brackets doubled as identifiers, apostrophes as text.
        {"hostile_table_test", sqlserver::userTableTest(QStringLiteral("X]'; DROP TABLE Y--")),
         "select * from sysobjects where id = object_id(N'[dbo].[X]]''; DROP TABLE Y--]') and "
         "OBJECTPROPERTY(id, N'IsUserTable') = 1"},
        {"hostile_add_column", sqlserver::addColumn(QStringLiteral("T]x"), QStringLiteral("C'] y"), QStringLiteral("BIT")),
         "IF NOT EXISTS (SELECT * FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = SYSCOLUMNS.id  WHERE "
         "SYSCOLUMNS.NAME = 'C''] y' AND sysobjects.name = 'T]x')  ALTER TABLE [T]]x] ADD [C']] y] BIT"},
        {"hostile_primary_key", sqlserver::addPrimaryKey(QStringLiteral("A'B]"), QStringLiteral("K]")),
         "IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'A''B]') AND name = N'PK_A''B]')   "
         "ALTER TABLE [dbo].[A'B]]] WITH NOCHECK ADD CONSTRAINT [PK_A'B]]] PRIMARY KEY  CLUSTERED \t( [K]]] )  ON "
         "[PRIMARY] ,\tCONSTRAINT [IX_A'B]]] UNIQUE  NONCLUSTERED \t(\t\t[K]]] \t)  ON [PRIMARY] "},
    };
}

} // namespace

TEST_P(SqlServerSchemaText, IsExact)
{
    // Both texts were built along with the case, so this needs no program and no connection.
    EXPECT_EQ(GetParam().actual, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SchemaHelpers, SqlServerSchemaText, ::testing::ValuesIn(goldenCases()),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {

QString marker(const QString &section, const QString &key)
{
    // Read straight from the table rather than through the parameter functions, so that the test
    // sees what was stored and not a remembered value.
    auto q = FSDM->DB->Execute(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR = ? AND KEYNAME = ?"),
                               {section, key});
    // A missing row gives a text of its own, which keeps "no record" apart from a stored 0.
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

bool hasRow(TCorvanaDB &db, const QString &sql)
{
    // True when at least one row comes back; a statement that fails throws instead of giving
    // false.
    return db.Execute(sql).next();
}

QStringList indexNames(TCorvanaDB &db, const QString &table)
{
    QStringList out;
    // Sorted by name, so the result can be compared as a list whatever order the indexes were made
    // in.
    QSqlQuery q = db.Execute(QStringLiteral("SELECT name FROM pragma_index_list('%1') ORDER BY name").arg(table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

void showTechnicalErrors(bool on)
{
    // Decides whether a failed schema step is reported to the user or passed over in silence. It
    // is a setting of this computer's parameters, so it must be written after the program has
    // started.
    PCParamYaz(QStringLiteral("Database Islemleri"), QStringLiteral("Teknik Hata Mesajlarini Uyar"),
               on ? QStringLiteral("1") : QStringLiteral("0"));
}

// The opening bracket is added when the statement is built, so the text starts with a column and
// brings its own closing bracket. It mixes the features that need rewriting for SQLite: identity,
// a named default, a collation, computed columns and the storage clause.
const QString kHotelDailyColumns = QStringLiteral(
    "[ID] [int] IDENTITY(1,1) NOT NULL,\r\n"
    "[HOTELID] [int] NOT NULL,\r\n"
    "[DATE] [date] NOT NULL,\r\n"
    "[NOTE] [nvarchar](50) NULL,\r\n"
    "[CODE] [varchar](10) COLLATE Turkish_CI_AS NULL,\r\n"
    "[REVENUE] [decimal](19, 2) NULL,\r\n"
    "[REVENUE_NET] [decimal](19, 2) NULL,\r\n"
    "[NET_RATIO] AS ([REVENUE_NET]/NULLIF([REVENUE],0)) PERSISTED,\r\n"
    "[TOTAL] AS (ISNULL([REVENUE],0)+ISNULL([REVENUE_NET],0)) PERSISTED,\r\n"
    "[LASTUPDATE_DATE] [datetime] NOT NULL CONSTRAINT [DF_HD_LASTUPDATE] DEFAULT (getutcdate()),\r\n"
    "[ISMIGRATE] [bit] NOT NULL DEFAULT ((0))\r\n"
    ")\r\n ON [PRIMARY] ");

} // namespace

TEST(SchemaHelpers, TabloYoksaYaratBuildsTheTableOnceWithItsKeys)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    // Checked first, since an existing table would make the creation below prove nothing.
    EXPECT_FALSE(TabloVarmi(QStringLiteral("HOTEL_DAILY")));
    TabloYoksaYarat(QStringLiteral("HOTEL_DAILY"), QStringLiteral("ID"), kHotelDailyColumns);
    EXPECT_TRUE(TabloVarmi(QStringLiteral("HOTEL_DAILY")));
    // The second call must find both the table and its keys in place and change nothing; an
    // attempt to create them again would raise an error.
    TabloYoksaYarat(QStringLiteral("HOTEL_DAILY"), QStringLiteral("ID"), kHotelDailyColumns);
    EXPECT_TRUE(program.sink().entries().isEmpty());

    // These values feed the computed columns: the ratio is 50 / 200 = 0.25 and the total 200 + 50
    // = 250.
    db.Execute(QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE], CODE, REVENUE, REVENUE_NET) "
                              "VALUES (1, '2024-03-05', 'abc', 200, 50)"));
    // Revenue 0 turns the divisor into NULL, so the ratio becomes NULL instead of a division
    // error.
    db.Execute(QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE], CODE, REVENUE) VALUES (1, '2024-03-06', 'x', 0)"));
    QSqlQuery q = db.Execute(QStringLiteral(
        "SELECT ID, NET_RATIO, TOTAL, ISMIGRATE, LASTUPDATE_DATE FROM HOTEL_DAILY WHERE CODE = 'ABC'"));
    ASSERT_TRUE(q.next()) << "text columns compare case-insensitively";
    EXPECT_EQ(q.value(0).toInt(), 1) << "the identity column numbers the rows";
    // A fraction also shows that the decimal columns are not divided as whole numbers, which would
    // give 0.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 250);
    EXPECT_EQ(q.value(3).toInt(), 0);
    EXPECT_FALSE(q.value(4).isNull());
    EXPECT_TRUE(hasRow(db, QStringLiteral("SELECT 1 FROM HOTEL_DAILY WHERE ID = 2 AND NET_RATIO IS NULL")))
        << "a zero divisor gives NULL";
}

TEST(SchemaHelpers, TabloYoksaYaratAddsMissingKeysToAnExistingTable)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    // Made by hand without any key, as a table from an older installation might be.
    db.Execute(QStringLiteral("CREATE TABLE MISUNVAN (UNVAN NVARCHAR(100))"));
    TabloYoksaYarat(QStringLiteral("MISUNVAN"), QStringLiteral("UNVAN"), QStringLiteral("[UNVAN] [nvarchar](100) NULL)"));
    // Both keys are found as indexes, since SQLite cannot add a primary key to a table that
    // exists.
    EXPECT_EQ(indexNames(db, QStringLiteral("MISUNVAN")), (QStringList{QStringLiteral("IX_MISUNVAN"), QStringLiteral("PK_MISUNVAN")}));
    TabloYoksaYarat(QStringLiteral("MISUNVAN"), QStringLiteral("UNVAN"), QStringLiteral("[UNVAN] [nvarchar](100) NULL)"));
    // Running it again must not add the same keys a second time.
    EXPECT_EQ(indexNames(db, QStringLiteral("MISUNVAN")).size(), 2);
    db.Execute(QStringLiteral("INSERT INTO MISUNVAN VALUES ('Bay')"));
    // The added indexes are unique, so a repeated value is refused from now on.
    EXPECT_THROW(db.Execute(QStringLiteral("INSERT INTO MISUNVAN VALUES ('Bay')")), EDatabaseError);
}

TEST(SchemaHelpers, TabloYoksaYaratIgnoresABrokenScript)
{
    TestProgram program;
    program.start();
    // The doubled comma makes the statement invalid. The failure is passed over without a box, so
    // a caller learns of it by asking for the table.
    TabloYoksaYarat(QStringLiteral("BOZUK"), QStringLiteral("ID"), QStringLiteral("[ID] INT NOT NULL,,)"));
    EXPECT_FALSE(TabloVarmi(QStringLiteral("BOZUK")));
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(SchemaHelpers, ViewVarmiSeesViewsOnly)
{
    TestProgram program;
    program.start();
    program.db().Execute(QStringLiteral("CREATE VIEW V_CONFIG AS SELECT * FROM CONFIG"));
    // The three checks keep the kinds apart: a view is no table and a table is no view, although
    // SQLite lists both in one catalogue.
    EXPECT_TRUE(ViewVarmi(QStringLiteral("V_CONFIG")));
    EXPECT_FALSE(ViewVarmi(QStringLiteral("CONFIG")));
    EXPECT_FALSE(TabloVarmi(QStringLiteral("V_CONFIG")));
}

TEST(SchemaHelpers, AlanYoksaEkleAddsTheColumnOnceAndRecordsIt)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    db.Execute(QStringLiteral("CREATE TABLE ACENTA (ACENTAID INT)"));
    // A row that exists before the column is added, to see the default reach old rows as well.
    db.Execute(QStringLiteral("INSERT INTO ACENTA VALUES (7)"));
    AlanYoksaEkle(QStringLiteral("ACENTA"), QStringLiteral("KONTRATIVAR"), QStringLiteral("BIT DEFAULT 0"));
    // Row 7 was inserted before the column existed and still reads 0, the default given with the
    // type.
    EXPECT_TRUE(hasRow(db, QStringLiteral("SELECT 1 FROM ACENTA WHERE KONTRATIVAR = 0")));
    // The key is made of the table name, the column name and a fixed word, so each column has its
    // own record.
    EXPECT_EQ(marker(QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("ACENTA KONTRATIVAR Eklendi")), QStringLiteral("1"));

    // A column that exists already is only recorded.
    db.Execute(QStringLiteral("ALTER TABLE ACENTA ADD COLUMN WEBAKTARILDI BIT"));
    // Adding a column twice is an error in SQLite, so the routine has to find the existing one
    // before it tries.
    AlanYoksaEkle(QStringLiteral("ACENTA"), QStringLiteral("WEBAKTARILDI"), QStringLiteral("BIT"));
    EXPECT_EQ(marker(QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("ACENTA WEBAKTARILDI Eklendi")), QStringLiteral("1"));
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(SchemaHelpers, AFailedColumnIsNotRecordedAndIsTriedAgain)
{
    TestProgram program;
    program.start();
    const QString section = QStringLiteral("Guncelleme YeniAlanlar");
    AlanYoksaEkle(QStringLiteral("YOKTABLO"), QStringLiteral("WEBAKTARILDI"), QStringLiteral("BIT"));
    EXPECT_TRUE(program.sink().entries().isEmpty()) << "the silent path shows nothing";
    EXPECT_EQ(marker(section, QStringLiteral("YOKTABLO WEBAKTARILDI Eklendi")), QStringLiteral("0"));

    program.db().Execute(QStringLiteral("CREATE TABLE YOKTABLO (ID INT)"));
    // The same call now succeeds because the table exists. Had the failed attempt been recorded as
    // 1, the column would be skipped for good.
    AlanYoksaEkle(QStringLiteral("YOKTABLO"), QStringLiteral("WEBAKTARILDI"), QStringLiteral("BIT"));
    EXPECT_EQ(marker(section, QStringLiteral("YOKTABLO WEBAKTARILDI Eklendi")), QStringLiteral("1"));
    EXPECT_TRUE(hasRow(program.db(), QStringLiteral("SELECT 1 FROM pragma_table_info('YOKTABLO') WHERE name = 'WEBAKTARILDI'")));
}

TEST(SchemaHelpers, TheReportingPathShowsTheErrorAndRecordsNothing)
{
    TestProgram program;
    program.start();
    showTechnicalErrors(true);
    // With technical errors switched on, the same failure that was silent above shows a box and
    // aborts.
    EXPECT_THROW(AlanYoksaEkle(QStringLiteral("YOKTABLO"), QStringLiteral("C"), QStringLiteral("BIT")), SilentAbort);
    ASSERT_EQ(program.sink().errors().size(), 1);
    // The box gives the engine's text first and then the statement, so the reader sees what was
    // tried.
    EXPECT_TRUE(program.sink().errors()[0].startsWith(QStringLiteral("no such table: YOKTABLO ALTER TABLE [YOKTABLO]")));
    EXPECT_EQ(marker(QStringLiteral("Guncelleme YeniAlanlar"), QStringLiteral("YOKTABLO C Eklendi")), QStringLiteral("0"));

    // In file mode the failure is logged and still not recorded.
    ParamYaz(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("0"));
    // No exception is expected here: with the error box off, the failed script returns normally,
    // so the record must depend on the result and not on getting past the call.
    BirKezCalistir(QStringLiteral("1"), QStringLiteral("BOZUK"), QStringLiteral("UPDATE YOKTABLO SET C = 1"));
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("BOZUK 1.Kez Yapildi")), QStringLiteral("0"));
}

TEST(SchemaHelpers, BirKezCalistirRunsEachVersionOnce)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    // The script adds one row per run, so the number of rows tells how often it ran.
    db.Execute(QStringLiteral("CREATE TABLE SAYAC (N INT)"));
    const QString script = QStringLiteral("INSERT INTO SAYAC (N) VALUES (1)");
    BirKezCalistir(QStringLiteral("1"), QStringLiteral("ISMIGRATE"), script);
    BirKezCalistir(QStringLiteral("1"), QStringLiteral("ISMIGRATE"), script);
    // Two calls with the same version leave one row, because the second finds the record of the
    // first.
    EXPECT_EQ(SQLAc(QStringLiteral("SELECT COUNT(*) FROM SAYAC"))->Fields(0).AsInteger(), 1);
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("ISMIGRATE 1.Kez Yapildi")), QStringLiteral("1"));
    // The version is part of the key, "ISMIGRATE 2.Kez Yapildi", so a raised number has no record
    // yet and the script runs once more.
    BirKezCalistir(QStringLiteral("2"), QStringLiteral("ISMIGRATE"), script);
    EXPECT_EQ(SQLAc(QStringLiteral("SELECT COUNT(*) FROM SAYAC"))->Fields(0).AsInteger(), 2);
}

TEST(SchemaHelpers, SQLNesnesiYaratChecksTheProcedureStandInAndRecordsPerVersion)
{
    TestProgram program;
    program.start();
    // The body holds a no-break space after AS, which the routine must accept like an ordinary
    // blank.
    const QString body = QStringLiteral("@A INT\r\nAS\u00a0SELECT @A");
    // SQLite has no stored procedures, so the routine looks for a registered C++ function of that
    // name instead of running the body.
    SQLNesnesiYarat(QStringLiteral("12"), QStringLiteral("SP_YOK_BOYLE"), body, false, true);
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("SP_YOK_BOYLE 12 Olusturuldu")), QStringLiteral("0"))
        << "a procedure with no stand-in is not created and not recorded";
    EXPECT_TRUE(program.sink().entries().isEmpty());

    ProcedureRegistry::add(QStringLiteral("SP_SCHEMA_TEST"), [](TCorvanaDB &db, const ProcedureArgs &args) {
        return db.selectValues({QStringLiteral("A")}, {args.value(0, QStringLiteral("A"))});
    });
    SQLNesnesiYarat(QStringLiteral("12"), QStringLiteral("SP_SCHEMA_TEST"), body, false, true);
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("SP_SCHEMA_TEST 12 Olusturuldu")), QStringLiteral("1"));
    // A new version is checked and recorded under its own key, beside the record of version 12.
    SQLNesnesiYarat(QStringLiteral("13"), QStringLiteral("SP_SCHEMA_TEST"), body, false, true);
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("SP_SCHEMA_TEST 13 Olusturuldu")), QStringLiteral("1"));

    // With errors asked for, a missing stand-in is reported.
    EXPECT_THROW(SQLNesnesiYarat(QStringLiteral("1"), QStringLiteral("SP_YOK_BOYLE"), body, true, true), SilentAbort);
    // One error in all: the silent attempt at the start of the test added none.
    EXPECT_EQ(program.sink().errors().size(), 1);
}

TEST(SchemaHelpers, SQLViewYaratReplacesTheViewForANewVersion)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    // The text is written for SQL Server, with bracketed reserved words and a lock hint, and has
    // to run on SQLite too.
    SQLViewYarat(QStringLiteral("3"), QStringLiteral("LOGLISTESI"),
                 QStringLiteral(" SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,"
                                "DEGISIKLIK FROM [LOG] WITH(NOLOCK) "),
                 false, false);
    EXPECT_TRUE(ViewVarmi(QStringLiteral("LOGLISTESI")));
    // Selecting by the new names shows that the view can be read, which creating it alone does not
    // prove, as SQLite resolves a view's columns when it is used.
    EXPECT_TRUE(db.Execute(QStringLiteral("SELECT KULLANICI, TABLOADI FROM LOGLISTESI")).isActive());
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("LOGLISTESI 3 Olusturuldu")), QStringLiteral("1"));

    SQLViewYarat(QStringLiteral("4"), QStringLiteral("LOGLISTESI"), QStringLiteral(" SELECT LOGID AS NO FROM [LOG] "), false,
                 false);
    // The column NO exists in the second text alone, so this fails if the old view was kept.
    EXPECT_TRUE(db.Execute(QStringLiteral("SELECT NO FROM LOGLISTESI")).isActive());
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(SchemaHelpers, SQLFonksiyonYaratChecksTheConnectionsFunctions)
{
    TestProgram program;
    program.start();
    // As with procedures, the body is not run: the function counts as present when the connection
    // already knows one of that name.
    SQLFonksiyonYarat(QStringLiteral("1"), QStringLiteral("GETUTCDATE"), QStringLiteral("() RETURNS DATETIME"), false, true);
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("GETUTCDATE 1 Olusturuldu")), QStringLiteral("1"));
    SQLFonksiyonYarat(QStringLiteral("1"), QStringLiteral("FN_YOK"), QStringLiteral("() RETURNS INT"), false, true);
    // An unknown function is left unrecorded, so a later start can try it again.
    EXPECT_EQ(marker(QStringLiteral("Guncelleme"), QStringLiteral("FN_YOK 1 Olusturuldu")), QStringLiteral("0"));
}

// A database file chosen as the main database (outside SQL Server mode) is SQLite: the
// helper columns and once-per-version objects the program needs are made there too, so that
// its start-up does not stop at a column it never added.
TEST(SchemaHelpers, OnADatabaseFileTheVersionedRoutinesRunAsOnAServer)
{
    TestProgram program;
    program.start();
    // The start has already recorded its own steps. They are removed so that the count at the end
    // covers just the three calls below.
    program.db().Execute(QStringLiteral("DELETE FROM CONFIG WHERE SECTIONSTR LIKE 'Guncelleme%'"));
    // Parameters are remembered in memory, so deleting the rows is not enough; old records could
    // still be answered from there.
    ParamHafizasiniTemizle();
    program.db().Execute(QStringLiteral("CREATE TABLE ACENTA (ACENTAID INT)"));
    // A global flag, changed for the three calls alone and set back before the checks.
    SQLServerModu = false;
    SQLViewYarat(QStringLiteral("1"), QStringLiteral("V_X"), QStringLiteral("SELECT 1 AS A"), true, true);
    AlanYoksaEkle(QStringLiteral("ACENTA"), QStringLiteral("KONTRATIVAR"), QStringLiteral("BIT"));
    // Sets the column that the line before has just added, so it works only if the order is kept
    // and the column was really made.
    BirKezCalistir(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("UPDATE ACENTA SET KONTRATIVAR = 1"));
    SQLServerModu = true;
    EXPECT_TRUE(ViewVarmi(QStringLiteral("V_X")));
    EXPECT_TRUE(hasRow(program.db(), QStringLiteral("SELECT 1 FROM pragma_table_info('ACENTA') WHERE name = 'KONTRATIVAR'")));
    // The pattern covers both sections, the one for new columns and the one for views and single
    // runs: 1 + 2 = 3 records.
    EXPECT_EQ(SQLAc(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR LIKE 'Guncelleme%'"))->Fields(0).AsInteger(), 3)
        << "each is recorded once it ran";
    EXPECT_TRUE(program.sink().errors().isEmpty()) << program.sink().errors().join('|').toStdString();
}

TEST(SchemaHelpers, DropProtectionHasNoTriggerOnSqlite)
{
    QStringList sent;  // outlives the program, whose handler fills it
    TestProgram program;
    program.start();
    // Hooked in after the start, so the statements of the start-up itself are not collected.
    program.db().OnWillExecute = [&sent](TCorvanaDB &, const QString &sql) { sent << sql; };
    SilmeKorumasiniKapat();
    SilmeKorumasiniAc();
    EXPECT_EQ(sent, QStringList()) << "nothing is sent to a database that has no such trigger";
}

namespace {

// One table body as written for SQL Server and the form SQLite has to receive. The text starts
// after the opening bracket, as the table routine gets it.
struct DdlCase {
    const char *fault;
    const char *tsql;
    const char *sqlite;
};

// SQLite numbers rows by an INTEGER PRIMARY KEY and allows one primary key per table. An identity
// column therefore takes that place, and a key on another column, such as [G], becomes UNIQUE.
// Where the key is already on the identity column itself, plain INTEGER is enough. Decimal and
// money become REAL, because whole amounts would otherwise be stored as integers and 50 / 200
// would give 0.
const DdlCase kDdl[] = {
    {"storage_clause_kept", "[A] INT NULL)\r\n ON [PRIMARY] ", "[A] INT NULL)"},
    {"identity_not_an_autoincrement_key", "[ID] [int] IDENTITY(1,1) NOT NULL, [B] INT)",
     "[ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, [B] INT)"},
    {"identity_key_declared_twice", "ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY)",
     "ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)"},
    {"identity_beside_a_table_key", "ID INT IDENTITY NOT NULL, CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([ID] ASC) "
                                    "WITH (PAD_INDEX = OFF) ON [PRIMARY]) ON [PRIMARY]",
     "ID INTEGER NOT NULL, CONSTRAINT [PK_T] PRIMARY KEY ([ID] ASC))"},
    {"identity_left_unnumbered_beside_a_key_on_another_column",
     "ID INT IDENTITY(1,1) NOT NULL, [G] nvarchar(50) NOT NULL, CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([G] ASC))",
     "ID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, [G] nvarchar(50) COLLATE TURKISH_CI_AS NOT NULL, "
     "CONSTRAINT [PK_T] UNIQUE ([G] ASC))"},
    {"identity_left_unnumbered_beside_a_column_key", "[G] nvarchar(50) NOT NULL PRIMARY KEY, ID INT IDENTITY(1,1))",
     "[G] nvarchar(50) COLLATE TURKISH_CI_AS NOT NULL UNIQUE, ID INTEGER PRIMARY KEY AUTOINCREMENT)"},
    {"text_column_without_turkish_collation", "[AD] [nvarchar](50) NULL, [KOD] varchar(10) COLLATE SQL_Latin1_General_CP1_CI_AS)",
     "[AD] nvarchar(50) COLLATE TURKISH_CI_AS NULL, [KOD] varchar(10) COLLATE TURKISH_CI_AS)"},
    {"persisted_computed_column", "[A] INT, [B] AS ([A]*2) PERSISTED)", "[A] INT, [B] AS ([A]*2) STORED)"},
    {"decimal_divided_as_integers", "[R] [decimal](19, 2) NULL, [M] money)", "[R] REAL NULL, [M] REAL)"},
    {"replication_words_kept", "[G] uniqueidentifier ROWGUIDCOL NOT NULL, [N] INT IDENTITY(1,1) NOT FOR REPLICATION)",
     "[G] uniqueidentifier NOT NULL, [N] INTEGER PRIMARY KEY AUTOINCREMENT)"},
};

void PrintTo(const DdlCase &c, std::ostream *os)
{
    *os << c.fault;
}

class SqliteTableBody : public ::testing::TestWithParam<DdlCase> {};

} // namespace

TEST_P(SqliteTableBody, IsRewritten)
{
    // Runs of blanks are reduced on both sides, so the cases check the words and their order but
    // not the spacing left by removed clauses.
    EXPECT_EQ(rewriteCreateTableBodyForSqlite(QString::fromLatin1(GetParam().tsql)).simplified(),
              QString::fromLatin1(GetParam().sqlite).simplified());
}

INSTANTIATE_TEST_SUITE_P(SchemaHelpers, SqliteTableBody, ::testing::ValuesIn(kDdl),
                         [](const auto &info) { return std::string(info.param.fault); });

TEST(SchemaHelpers, EksikAlanlariEkleAddsTheDataFieldsTheTableLacks)
{
    TestProgram program;
    program.start();
    TCorvanaDB &db = program.db();
    db.Execute(QStringLiteral("CREATE TABLE MESAJ (MESAJID INT, KONU VARCHAR(20))"));
    // This row must survive the changes, and it shows what the new columns hold in old rows.
    db.Execute(QStringLiteral("INSERT INTO MESAJ VALUES (1, 'a')"));
    // The dataset describes the fields the program expects; two of them match the table and the
    // others test one outcome each.
    TDDSet ds;
    ds.eTableName = QStringLiteral("MESAJ");
    ds.AddField(QStringLiteral("MESAJID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("KONU"), TFieldType::ftWideString, 20);
    ds.AddField(QStringLiteral("OKUNDU"), TFieldType::ftBoolean);
    ds.AddField(QStringLiteral("ADET"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("GONDEREN"), TFieldType::ftWideString, 40);
    // Calculated fields are worked out by the program, so the table needs no column for them.
    ds.AddField(QStringLiteral("HESAP"), TFieldType::ftInteger).fieldKind = TFieldKind::fkCalculated;
    // A type with no column type assigned to it, which drives the failure path below.
    ds.AddField(QStringLiteral("ORAN"), TFieldType::ftSingle);
    EXPECT_THROW(ds.Open(), EDatabaseError) << "the design has fields the table lacks";

    // Closed again after the failed open, so that the routine starts from a closed dataset.
    ds.Close();
    // The columns that can be added are added first, then the dataset is opened. ORAN has been
    // left out, so this last open fails just as the first one did.
    EXPECT_THROW(EksikAlanlariEkle(ds), EDatabaseError) << "the final open still misses ORAN";
    // The field is named to the user and the routine goes on with the rest; the message alone does
    // not stop it.
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Bu Alan Tipi Bulunamadı; FieldName :ORAN")});
    QStringList columns;
    // The schema is read from SQLite itself, as the dataset is not open after the failure.
    QSqlQuery q = db.Execute(QStringLiteral("SELECT name, type FROM pragma_table_info('MESAJ')"));
    while (q.next())
        columns << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    // New columns follow the old ones in field order. The text field takes its length from the
    // design, 40, while HESAP and ORAN are absent.
    EXPECT_EQ(columns, (QStringList{QStringLiteral("MESAJID INT"), QStringLiteral("KONU VARCHAR(20)"),
                                    QStringLiteral("OKUNDU BIT"), QStringLiteral("ADET INTEGER"),
                                    QStringLiteral("GONDEREN NVarChar (40)")}))
        << "the calculated field gets no column";
    // Columns are added without a default, so the row that was there before holds NULL.
    EXPECT_TRUE(hasRow(db, QStringLiteral("SELECT 1 FROM MESAJ WHERE GONDEREN IS NULL")));

    // The counterpart without an unknown type: MESAJID exists and TARIH can be added, so the last
    // open succeeds.
    TDDSet fits;
    fits.eTableName = QStringLiteral("MESAJ");
    fits.AddField(QStringLiteral("MESAJID"), TFieldType::ftInteger);
    fits.AddField(QStringLiteral("TARIH"), TFieldType::ftDateTime);
    EksikAlanlariEkle(fits);
    // The dataset was not opened here, so the routine itself left it open, with the one row still
    // in the table.
    EXPECT_TRUE(fits.Active());
    EXPECT_EQ(fits.RecordCount(), 1);
}

TEST(SchemaHelpers, MissingColumnTypesOnBothModes)
{
    // The last argument chooses between the SQL Server names and those of the other mode. The size
    // goes into the text types and is ignored by the types that take none, hence the zeros below.
    EXPECT_EQ(missingColumnType(TFieldType::ftWideString, 30, true), QStringLiteral("NVarChar (30)"));
    EXPECT_EQ(missingColumnType(TFieldType::ftGuid, 38, false), QStringLiteral("Text (38)"));
    EXPECT_EQ(missingColumnType(TFieldType::ftMemo, 0, true), QStringLiteral("NText"));
    // The two memo types part here: the plain one becomes a text column and the wide one an IMAGE
    // column.
    EXPECT_EQ(missingColumnType(TFieldType::ftWideMemo, 0, true), QStringLiteral("IMAGE"));
    // The identity type brings its own NOT NULL and outer blanks, which belong to the expected
    // text.
    EXPECT_EQ(missingColumnType(TFieldType::ftAutoInc, 0, true), QStringLiteral(" INT IDENTITY(1,1) NOT NULL "));
    EXPECT_EQ(missingColumnType(TFieldType::ftAutoInc, 0, false), QStringLiteral("COUNTER"));
    EXPECT_EQ(missingColumnType(TFieldType::ftWord, 0, true), QStringLiteral("INTEGER"));
    EXPECT_EQ(missingColumnType(TFieldType::ftCurrency, 0, true), QStringLiteral("FLOAT"));
    EXPECT_EQ(missingColumnType(TFieldType::ftTime, 0, true), QStringLiteral("DATETIME"));
    EXPECT_EQ(missingColumnType(TFieldType::ftBCD, 0, true), QStringLiteral("DECIMAL(18,2)"));
    // These types yield no value rather than a guess, which is what makes the caller show its
    // message about the field type, as for ORAN above.
    for (TFieldType none : {TFieldType::ftSingle, TFieldType::ftExtended, TFieldType::ftLongWord,
                            TFieldType::ftTimeStamp, TFieldType::ftFMTBcd, TFieldType::ftVariant})
        EXPECT_FALSE(missingColumnType(none, 0, true).has_value());
}
