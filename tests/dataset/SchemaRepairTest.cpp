/*
 * Checks how a dataset brings a table in line with the fields designed for it, and how it explains
 * errors to the user. The design is compared with the table on opening: missing columns are added
 * and text columns that are too short are widened. The tests compare the recorded SQL Server
 * statements and then inspect the SQLite table they acted on, so both the wording and the effect
 * are covered. The last two tests deal with text instead: a report on bad field values and the
 * translation of messages.
 */
#include "DatasetFixture.h"

#include "dataset/AlterTableTypes.h"
#include "dataset/TDDSet.h"

#include <QPlainTextEdit>
#include <QWidget>

namespace {

class SchemaRepair : public DatasetFixture {
protected:
    void SetUp() override
    {
        DatasetFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE [USER] (USERID INTEGER PRIMARY KEY AUTOINCREMENT, "
                            "ADI NVARCHAR(30) COLLATE TURKISH_CI_AS NOT NULL, ORAN DECIMAL(18,2))"));
        exec(QStringLiteral("CREATE INDEX IX_USER_ADI ON [USER] (ADI)"));
        exec(QStringLiteral("INSERT INTO [USER] (ADI, ORAN) VALUES ('AHMET', 12.34)"));
    }
    // Declares the fields the dataset expects and leaves the table alone. A size of 4 for ORAN is
    // a scale larger than the column's 2, a deliberate mismatch that repair has to ignore.
    void design(TDDSet &ds, int adiSize)
    {
        ds.eTableName = QStringLiteral("USER");
        ds.AddField(QStringLiteral("USERID"), TFieldType::ftAutoInc);
        ds.AddField(QStringLiteral("ADI"), TFieldType::ftWideString, adiSize);
        ds.AddField(QStringLiteral("ORAN"), TFieldType::ftBCD, 4);
    }
};

FieldDef field(TFieldType type, int size = 0)
{
    FieldDef d;
    d.dataType = type;
    d.size = size;
    return d;
}

} // namespace

// Runs without the fixture because the mapping needs no database. The size counts for the two
// string types alone: a decimal of scale 4 still becomes DECIMAL(18,2). An empty result means that
// the kind has no column type.
TEST(AlterTableTypes, KindToColumnTypeOnBothEngines)
{
    struct Case {
        TFieldType type;
        int size;
        const char *sqlServer;
        const char *jet;
    };
    const QList<Case> cases{
        {TFieldType::ftGuid, 38, "uniqueidentifier", "uniqueidentifier"},
        {TFieldType::ftString, 10, "NVarChar (10)", "Text (10)"},
        {TFieldType::ftWideString, 50, "NVarChar (50)", "Text (50)"},
        {TFieldType::ftMemo, 0, "NText", "Text"},
        {TFieldType::ftWideMemo, 0, "NText", "Text"},
        {TFieldType::ftBlob, 0, "IMAGE", "Text"},
        {TFieldType::ftGraphic, 0, "IMAGE", "Text"},
        {TFieldType::ftAutoInc, 0, " INT IDENTITY(1,1) NOT NULL ", "COUNTER"},
        {TFieldType::ftSmallint, 0, "SMALLINT", "SMALLINT"},
        {TFieldType::ftWord, 0, "INTEGER", "INTEGER"},
        {TFieldType::ftInteger, 0, "INTEGER", "INTEGER"},
        {TFieldType::ftLargeint, 0, "BIGINT", "BIGINT"},
        {TFieldType::ftCurrency, 0, "FLOAT", "FLOAT"},
        {TFieldType::ftDate, 0, "DATETIME", "DATETIME"},
        {TFieldType::ftBoolean, 0, "BIT", "BIT"},
        {TFieldType::ftBCD, 2, "DECIMAL(18,2)", "DECIMAL(18,2)"},
        {TFieldType::ftFMTBcd, 4, "DECIMAL(18,2)", "DECIMAL(18,2)"},
        {TFieldType::ftLongWord, 0, "", ""},
        {TFieldType::ftVariant, 0, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(fieldTypeName(c.type).toStdString());
        EXPECT_EQ(alterTableColumnType(field(c.type, c.size), false), QString::fromLatin1(c.sqlServer));
        EXPECT_EQ(alterTableColumnType(field(c.type, c.size), true), QString::fromLatin1(c.jet));
    }
}

// One pass over four missing columns, of which DEGER cannot be created. It is reported and
// skipped, so TOPLAM after it is still added, and the columns that were added stay even though the
// call ends in an exception.
TEST_F(SchemaRepair, OpenFixAddsTheColumnsTheTableLacks)
{
    TDDSet ds;
    design(ds, 30);
    ds.AddField(QStringLiteral("SUBEID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("KODU"), TFieldType::ftString, 10);
    ds.AddField(QStringLiteral("DEGER"), TFieldType::ftVariant);
    FieldDef &computed = ds.AddField(QStringLiteral("TOPLAM"), TFieldType::ftFloat);
    // The tag changes the meaning of defaultExpression: it becomes the formula of a computed
    // column instead of a default, and the field's type does not appear in the statement.
    computed.tag = kComputedColumnTag;
    computed.defaultExpression = QStringLiteral("(ORAN * 2)");
    record();
    EXPECT_THROW(ds.OpenFix(), EDatabaseError) << "DEGER is still missing, so the final open fails";
    EXPECT_EQ(writes(), QStringList({QStringLiteral("ALTER TABLE [USER] ADD  [SUBEID] INTEGER"),
                                     QStringLiteral("ALTER TABLE [USER] ADD  [KODU] NVarChar (10) COLLATE TURKISH_CI_AS"),
                                     QStringLiteral("ALTER TABLE [USER] ADD  [TOPLAM] AS (ORAN * 2)")}));
    EXPECT_EQ(program.sink().messages(), QStringList({QStringLiteral("Bu Alan Tipi Bulunamadı; Field Name :DEGER")}));
    EXPECT_FALSE(ds.Active());

    TDDSet repaired;
    design(repaired, 30);
    repaired.AddField(QStringLiteral("SUBEID"), TFieldType::ftInteger);
    repaired.AddField(QStringLiteral("BUYUK"), TFieldType::ftLargeint);
    // The result is false although the dataset ends up open, because BUYUK had to be added on the
    // way. Callers have to ask Active() whether it is open.
    EXPECT_FALSE(repaired.OpenFix());
    EXPECT_TRUE(repaired.Active());
    EXPECT_EQ(repaired.RecordCount(), 1);
}

TEST_F(SchemaRepair, OpenFixOpensAndWidensTextColumnsOnly)
{
    TDDSet ds;
    design(ds, 50);
    record();
    EXPECT_TRUE(ds.OpenFix());
    EXPECT_TRUE(ds.Active());
    // The statement mentions neither collation nor NOT NULL. SQLite has no ALTER COLUMN, so the
    // change is carried out in another way there, and the checks below make sure that the
    // collation, the constraint, the data and the index survive it.
    EXPECT_EQ(writes(), QStringList({QStringLiteral("ALTER TABLE [USER] ALTER COLUMN [ADI] nvarchar(50) ")}))
        << "the decimal whose scale (4) exceeds the column's (2) is left alone";
    const QString create = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'USER'")).toString();
    EXPECT_TRUE(create.contains(QLatin1String("ADI nvarchar(50) COLLATE TURKISH_CI_AS NOT NULL"))) << create.toStdString();
    EXPECT_TRUE(create.contains(QLatin1String("ORAN DECIMAL(18,2)")));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ORAN FROM [USER]")).toDouble(), 12.34) << "the fraction survives";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'IX_USER_ADI'")).toInt(), 1);

    record();
    EXPECT_FALSE(ds.OpenFix()) << "an open dataset is left alone";
    EXPECT_TRUE(writes().isEmpty());

    TDDSet narrower;
    // The column is 50 wide by now, so a design of 20 is narrower. Shrinking it could cut off
    // stored text.
    design(narrower, 20);
    record();
    EXPECT_TRUE(narrower.OpenFix());
    EXPECT_TRUE(writes().isEmpty()) << "a narrower design changes nothing";
}

// The values are checked while the row is still being edited, without posting. A line is written
// for each field whose value does not fit, so ORAN, which is valid, is absent from the report.
TEST_F(SchemaRepair, CheckForInvalidDataExplainsEachBadValue)
{
    QWidget mainForm;
    // The dataset is given no pointer to the form or the memo, so these object names are what the
    // report has to find its way by.
    mainForm.setObjectName(QStringLiteral("FMain"));
    auto *memo = new QPlainTextEdit(&mainForm);
    memo->setObjectName(QStringLiteral("mmoSQL"));
    exec(QStringLiteral("CREATE TABLE KART (KOD VARCHAR(5), ADET INT, ORAN FLOAT)"));
    exec(QStringLiteral("INSERT INTO KART VALUES ('ABC', 1, 1.5)"));
    TDDSet ds;
    ds.setObjectName(QStringLiteral("tKart"));
    ds.eTableName = QStringLiteral("KART");
    ds.Open();
    ds.Edit();
    // Seven characters in a field of five, hence the "2" in the expected line.
    ds.FieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("ABCDEFG"));
    ds.FieldByName(QStringLiteral("ADET")).setValue(QStringLiteral("on iki"));
    ds.CheckForInvalidData();
    EXPECT_EQ(memo->toPlainText(),
              QStringLiteral("çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*\n"
                             "tKartKOD (ftString) size(5) : ABCDEFG - 2 karakter fazla girilmiş\n"
                             "tKartADET (ftInteger) size(0) : on iki\n"
                             "çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */"));
}

// Looks a message up by its upper-case form and, when it is unknown, enters it with itself as the
// translation, so a translator finds it waiting. The dataset has no table and is not opened for
// this.
TEST_F(SchemaRepair, DDSetExcStrEntersUnknownSentencesForTranslation)
{
    exec(QStringLiteral("CREATE TABLE LANGSENT (LANGSENTID INT PRIMARY KEY, LANGSENT VARCHAR(500), FORMNAME VARCHAR(50), "
                        "COMPNAME VARCHAR(50))"));
    exec(QStringLiteral("CREATE TABLE LANGSENTD (LANGSENTDID INTEGER PRIMARY KEY AUTOINCREMENT, LANGSENTID INT, "
                        "LANGCODE VARCHAR(3), TRANSLATION VARCHAR(500))"));
    TDDSet ds;
    db().eUserLang = QStringLiteral("tr");
    record();
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayıt bulunamadı")), QStringLiteral("Kayıt bulunamadı"));
    EXPECT_TRUE(statements.isEmpty()) << "a Turkish user's message touches no table";

    db().eUserLang = QStringLiteral("EN");
    // The dotted i becomes a plain I, not the Turkish İ, so the stored key does not depend on
    // Turkish casing rules.
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayit yok")), QStringLiteral("KAYIT YOK"));
    EXPECT_EQ(count(QStringLiteral("LANGSENT"), QStringLiteral("LANGSENT = 'KAYIT YOK'")), 1);
    EXPECT_EQ(count(QStringLiteral("LANGSENTD"), QStringLiteral("LANGCODE = 'EN' AND TRANSLATION = 'KAYIT YOK'")), 1);
    exec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION = 'No record'"));
    // The sentence is now known, so the edited translation comes back and neither table gains a
    // row.
    EXPECT_EQ(ds.DDSetExcStr(QStringLiteral("Kayit yok")), QStringLiteral("No record"));
    EXPECT_EQ(count(QStringLiteral("LANGSENT")), 1);
    EXPECT_EQ(count(QStringLiteral("LANGSENTD")), 1);

    exec(QStringLiteral("DROP TABLE LANGSENTD"));
    EXPECT_THROW(ds.DDSetExcStr(QStringLiteral("Kayit yok")), EDatabaseError) << "no fallback without the tables";
}
