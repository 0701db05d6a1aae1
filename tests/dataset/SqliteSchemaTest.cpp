/*
 * Pins down how SQL Server schema statements and catalog questions are carried over to SQLite.
 * Some tests call pure text functions and compare strings, while the SqliteSchema tests run real
 * statements through the fixture's database and read the result back. The two meet in ALTER
 * COLUMN: the text functions parse the statement and rewrite the CREATE TABLE text, and the
 * fixture test shows what must survive when the table is rebuilt. Catalog answers are expected in
 * SQL Server's own spelling, so code that compares them need not know which database is in use.
 */
#include "DatasetFixture.h"

#include "db/ProcedureRegistry.h"
#include "db/SqlServerDialect.h"
#include "db/SqliteAlterColumn.h"
#include "db/SqliteDialect.h"
#include "db/TableCatalog.h"

// The replacement works on the text of the CREATE TABLE statement, so what stands around the type
// (COLLATE, NOT NULL, DEFAULT, other columns) must come back character for character. Column names
// match without regard to case: "adi" finds ADI, and the statement keeps its own spelling of the
// name.
TEST(SqliteAlterColumn, ReplacesOnlyTheNamedColumnsType)
{
    struct Case {
        const char *name;
        QString create;
        QString column;
        QString type;
        QString expected;
    };
    // The comma in DECIMAL(18,2) lies inside parentheses and must not end the column; otherwise
    // the search for ADI would start in the middle of ORAN. A column without a type gets one
    // inserted after its name, and an unknown column gives an empty string instead of the
    // unchanged statement.
    const QList<Case> cases{
        {"keeps_constraints", QStringLiteral("CREATE TABLE [T] (ID INT PRIMARY KEY, ADI VARCHAR(30) COLLATE X NOT NULL)"),
         QStringLiteral("adi"), QStringLiteral("nvarchar(50)"),
         QStringLiteral("CREATE TABLE [T] (ID INT PRIMARY KEY, ADI nvarchar(50) COLLATE X NOT NULL)")},
        {"bracketed_name_and_decimal_commas",
         QStringLiteral("CREATE TABLE T ([ORAN] DECIMAL(18,2) DEFAULT (0), [ADI] TEXT)"), QStringLiteral("ADI"),
         QStringLiteral("NVARCHAR(10)"), QStringLiteral("CREATE TABLE T ([ORAN] DECIMAL(18,2) DEFAULT (0), [ADI] NVARCHAR(10))")},
        {"untyped_column", QStringLiteral("CREATE TABLE T (A, B)"), QStringLiteral("B"), QStringLiteral("INT"),
         QStringLiteral("CREATE TABLE T (A, B INT)")},
        {"missing_column", QStringLiteral("CREATE TABLE T (A INT)"), QStringLiteral("B"), QStringLiteral("INT"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceColumnType(c.create, c.column, c.type), c.expected);
    }
    QString table, column, type;
    // Brackets are taken off the names, and the trailing blank does not become part of the type.
    // ADD is refused further down, so the parser does not claim other ALTER TABLE forms.
    ASSERT_TRUE(parseAlterColumn(QStringLiteral("ALTER TABLE [USER] ALTER COLUMN [ADI] nvarchar(50) "), &table, &column, &type));
    EXPECT_EQ(table, QStringLiteral("USER"));
    EXPECT_EQ(column, QStringLiteral("ADI"));
    EXPECT_EQ(type, QStringLiteral("nvarchar(50)"));
    EXPECT_FALSE(parseAlterColumn(QStringLiteral("ALTER TABLE T ADD X INT"), &table, &column, &type));
}

class SqliteSchema : public DatasetFixture {};

TEST_F(SqliteSchema, AlterColumnRebuildsTheTableWithItsRowsIndexesAndTriggers)
{
    // ADET defaults to 1 while the trigger below writes 2, so the value of a row inserted later
    // tells whether the trigger ran.
    exec(QStringLiteral("CREATE TABLE NOTLAR (ID INTEGER PRIMARY KEY AUTOINCREMENT, METIN NTEXT COLLATE TURKISH_CI_AS, "
                        "ADET INT DEFAULT 1)"));
    exec(QStringLiteral("CREATE INDEX IX_NOT ON NOTLAR (ADET)"));
    exec(QStringLiteral("CREATE TRIGGER TR_NOT AFTER INSERT ON NOTLAR BEGIN UPDATE NOTLAR SET ADET = 2 WHERE ID = NEW.ID; END"));
    exec(QStringLiteral("CREATE VIEW V_NOT AS SELECT METIN FROM NOTLAR"));
    exec(QStringLiteral("INSERT INTO NOTLAR (METIN) VALUES ('ılık')"));
    // SQLite has no ALTER COLUMN that changes a type, so the statement has to become a rebuild of
    // the table. An index or trigger goes away with a dropped table and must be created again.
    exec(QStringLiteral("ALTER TABLE [NOTLAR] ALTER COLUMN [METIN] NVARCHAR(MAX)"));
    // NVARCHAR(MAX) arrives as plain NVARCHAR: the MAX length is not carried into the SQLite type.
    EXPECT_EQ(scalar(QStringLiteral("SELECT type FROM pragma_table_info('NOTLAR') WHERE name = 'METIN'")).toString(),
              QStringLiteral("NVARCHAR"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT METIN FROM V_NOT")).toString(), QStringLiteral("ılık"));
    exec(QStringLiteral("INSERT INTO NOTLAR (METIN) VALUES ('x')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADET FROM NOTLAR WHERE METIN = 'x'")).toInt(), 2) << "the trigger is back";
    // The first row had ID 1, so the row inserted after the rebuild must get 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ID) FROM NOTLAR")).toInt(), 2) << "the row ids go on";
    EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name = 'IX_NOT'")), 1);
    // Under Turkish rules the capital of dotless ı is I, so 'ILIK' equals the stored 'ılık' only
    // if TURKISH_CI_AS is still on the rebuilt column.
    EXPECT_EQ(count(QStringLiteral("NOTLAR"), QStringLiteral("METIN = 'ILIK'")), 1) << "the collation stays";
    // An unknown column and an unknown table both raise an error instead of passing silently.
    EXPECT_THROW(exec(QStringLiteral("ALTER TABLE NOTLAR ALTER COLUMN YOK INT")), EDatabaseError);
    EXPECT_THROW(exec(QStringLiteral("ALTER TABLE YOK ALTER COLUMN A INT")), EDatabaseError);
}

TEST_F(SqliteSchema, CatalogAnswersLikeSqlServers)
{
    exec(QStringLiteral("CREATE TABLE CARI (CARIID INTEGER PRIMARY KEY AUTOINCREMENT, KODU VARCHAR(10) NOT NULL, "
                        "TIP VARCHAR(5) DEFAULT ('A'), DURUM INT DEFAULT 1, TARIH DATETIME DEFAULT CURRENT_TIMESTAMP, "
                        "TOPLAM INT GENERATED ALWAYS AS (DURUM * 2))"));
    // The key names DOVIZ first although TARIH is the first column, so a reader that lists key
    // columns in table order would fail the check below.
    exec(QStringLiteral("CREATE TABLE KUR (TARIH DATE, DOVIZ VARCHAR(3), KUR FLOAT, PRIMARY KEY (DOVIZ, TARIH))"));
    const TableSchema cari = TableCatalog::read(db(), QStringLiteral("[CARI]"));
    ASSERT_EQ(cari.columns.size(), 6);
    EXPECT_EQ(cari.identityColumn(), QStringLiteral("CARIID"));
    EXPECT_EQ(cari.primaryKey(), QStringList({QStringLiteral("CARIID")}));
    EXPECT_EQ(cari.columns[1].type.size, 10);
    EXPECT_FALSE(cari.columns[1].nullable);
    // Defaults are given back the way SQL Server stores them: text as N'...' in one pair of
    // parentheses, numbers in two pairs, and CURRENT_TIMESTAMP as getdate(). So ('A') reads (N'A')
    // and 1 reads ((1)).
    EXPECT_EQ(cari.columns[2].defaultText, QStringLiteral("(N'A')"));
    EXPECT_EQ(cari.columns[3].defaultText, QStringLiteral("((1))"));
    EXPECT_EQ(cari.columns[4].defaultText, QStringLiteral("(getdate())"));
    EXPECT_TRUE(cari.columns[5].computed);
    const TableSchema kur = TableCatalog::read(db(), QStringLiteral("KUR"));
    EXPECT_EQ(kur.primaryKey(), QStringList({QStringLiteral("DOVIZ"), QStringLiteral("TARIH")})) << "in key order";
    EXPECT_TRUE(kur.identityColumn().isEmpty());
    // Reading an unknown table does not throw; the caller has to ask exists().
    EXPECT_FALSE(TableCatalog::read(db(), QStringLiteral("YOK")).exists());
}

TEST(TableName, PartsAndQuoting)
{
    struct Case {
        const char *text;
        const char *database;
        const char *table;
        const char *quoted;
    };
    // The owner is dropped when no database is named, and an empty owner between two dots becomes
    // dbo. A dot inside brackets belongs to the name, so [A.B] stays one part.
    const QList<Case> cases{
        {"USER", "", "USER", "[USER]"},
        {"[USER]", "", "USER", "[USER]"},
        {"dbo.USER", "", "USER", "[USER]"},
        {"VESNOSETUP.dbo.LANGDICT", "VESNOSETUP", "LANGDICT", "[VESNOSETUP].[dbo].[LANGDICT]"},
        {"VESNOSETUP..LANGDICT", "VESNOSETUP", "LANGDICT", "[VESNOSETUP].[dbo].[LANGDICT]"},
        {"[A.B]", "", "A.B", "[A.B]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const TableName n = TableName::parse(QString::fromLatin1(c.text));
        EXPECT_EQ(n.database, QString::fromLatin1(c.database));
        EXPECT_EQ(n.table, QString::fromLatin1(c.table));
        EXPECT_EQ(n.quoted(), QString::fromLatin1(c.quoted));
    }
}

TEST(DialectTexts, SqlServerFormsOfTheDatasetsCatalogQuestions)
{
    const SqlServerDialect d;
    // The whole text is compared, carriage returns and spacing included. The quote in O'T must be
    // doubled in both places where the name is put into a literal.
    EXPECT_EQ(d.columnDefaultsSql(QStringLiteral("O'T")),
              QStringLiteral("SELECT  \r COLUMN_NAME\r,COLUMN_DEFAULT           --default           \r"
                             ",IS_NULLABLE              --is nullable       \r"
                             ",NUMERIC_PRECISION        --number of digits (binary or decimal depending on radix)  \r"
                             ",NUMERIC_PRECISION_RADIX  --decimal places   \r"
                             ",NUMERIC_SCALE            --number of digits to right of decimal point  \r"
                             ",COLUMNPROPERTY(OBJECT_ID('O''T'),COLUMN_NAME,'Iscomputed') AS ISCOMPUTED --is computed  \r"
                             " from INFORMATION_SCHEMA.columns where TABLE_name='O''T'"));
    EXPECT_EQ(d.columnTypeNameSql(QStringLiteral("USER"), QStringLiteral("ADI")),
              QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = 'USER' AND COLUMN_NAME = 'ADI'"));
    // The identity is read in the same batch as the INSERT because SCOPE_IDENTITY() is limited to
    // the current scope. SET NOCOUNT ON keeps the INSERT's row count from coming before the result
    // of the SELECT.
    EXPECT_EQ(d.insertReturningIdentitySql(QStringLiteral("INSERT INTO [T] ([A]) VALUES (?)"), QStringLiteral("ID")),
              QStringLiteral("SET NOCOUNT ON; INSERT INTO [T] ([A]) VALUES (?); SELECT SCOPE_IDENTITY()"));
    EXPECT_TRUE(d.columnCatalogSql(QStringLiteral("VESNOSETUP"), QStringLiteral("O'T"))
                    .contains(QLatin1String("OBJECT_ID(N'[VESNOSETUP].[dbo].[O''T]')")));
    const SqliteDialect s;
    // An identity column is reduced to INTEGER, losing IDENTITY and NOT NULL. A text type keeps
    // its spelling and gains the Turkish collation.
    EXPECT_EQ(s.addColumnType(QStringLiteral(" INT IDENTITY(1,1) NOT NULL ")), QStringLiteral("INTEGER"));
    EXPECT_EQ(s.addColumnType(QStringLiteral("NVarChar (10)")), QStringLiteral("NVarChar (10) COLLATE TURKISH_CI_AS"));
    EXPECT_EQ(s.catalogDefaultText(QStringLiteral("'O''NEIL'")), QStringLiteral("(N'O''NEIL')"));
}

TEST(ProcedureBatch, TheOutputParameterBatchIsRecognised)
{
    QString name;
    ProcedureArgs args;
    // The output variable is left out of the positional arguments, so the call yields two values
    // and not three.
    ASSERT_TRUE(ProcedureRegistry::parseOutputBatch(
        QStringLiteral("DECLARE @ID INT\rEXEC SPREADID2 'MESAJ','MESAJID', @ID OUTPUT\rSELECT @ID"), &name, &args));
    EXPECT_EQ(name, QStringLiteral("SPREADID2"));
    EXPECT_EQ(args.positional, QVariantList({QStringLiteral("MESAJ"), QStringLiteral("MESAJID")}));
    // Lower-case keywords, CRLF line ends, an owner before the procedure name and a closing
    // semicolon are accepted too.
    EXPECT_TRUE(ProcedureRegistry::parseOutputBatch(
        QStringLiteral("declare @X int\r\nexec dbo.P 1, @X output\nselect @X;"), &name, &args));
    EXPECT_FALSE(ProcedureRegistry::parseOutputBatch(
        QStringLiteral("DECLARE @ID INT\rEXEC P 'A', @ID OUTPUT\rSELECT @OTHER"), &name, &args))
        << "the selected variable must be the output one";
    EXPECT_FALSE(ProcedureRegistry::parseOutputBatch(QStringLiteral("SELECT 1"), &name, &args));
}
