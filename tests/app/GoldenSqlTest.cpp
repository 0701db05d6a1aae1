// The SQL Server text of the migration procedure and of the schema and preparation steps.
#include "migration/MigrationProcedure.h"
#include "migration/MigrationSchema.h"
#include "migration/TableCopy.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Reads one expected statement from the golden folder and decodes it as UTF-8. The file is opened
// without text mode, so line endings are compared as they are stored: a golden file saved with
// other line endings fails the test although the SQL looks the same.
QString golden(const char *name)
{
    // The folder macro has to expand to a string literal, because it is joined to the slash at
    // compile time.
    QFile f(QStringLiteral(CORVANA_GOLDEN_DIR "/") + QLatin1String(name));
    // A file that can't be opened is reported by name without ending the test; the empty text that
    // is then returned makes the comparison fail too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(GoldenSql, TheMigrationProcedureAndItsCall)
{
    EXPECT_EQ(migrationProcedureBody(), golden("SP_LUMORIX_MIGRATE.sql"));
    // The order of the question marks is the order in which values have to be bound: page size,
    // page, table, key, condition.
    EXPECT_EQ(migrationPageCall(), QStringLiteral("EXEC SP_LUMORIX_MIGRATE @PAGESIZE = ?, @PAGE = ?, @TABLENAME = ?, "
                                                  "@PRIMARYKEY = ?, @WHERECOND = ? WITH RECOMPILE"));
    // The log variant carries the values themselves. The page number stands bare, the texts stand
    // in quotes, and quotes inside the condition are doubled, so '2024-01-01' becomes
    // ''2024-01-01'' within the outer pair. The uneven runs of spaces belong to the expected text.
    EXPECT_EQ(migrationPageCallLogText(QStringLiteral("300"), 2, QStringLiteral("ACENTA"), QStringLiteral("ACENTAID"),
                                       QStringLiteral(" AND TARIH > '2024-01-01'")),
              QStringLiteral("EXEC SP_LUMORIX_MIGRATE  @PAGESIZE = '300',  @PAGE = 2,             @TABLENAME = 'ACENTA',"
                             "    @PRIMARYKEY = 'ACENTAID',    @WHERECOND = ' AND TARIH > ''2024-01-01''' "
                             "WITH RECOMPILE  "));
}

TEST(GoldenSql, HotelDaily)
{
    EXPECT_EQ(hotelDailyColumnsSqlServer(), golden("HOTEL_DAILY.columns.sql"));
    // This builder is given its condition with doubled quotes, while the delete and insert
    // builders below get single ones.
    EXPECT_EQ(hotelDailyUpdateSql(DbEngine::SqlServer, QStringLiteral(" AND DATE >= ''2024-01-01''")),
              golden("HOTEL_DAILY.update.sql"));
    // A second guard beside the golden file: adding or dropping a persisted column means changing
    // this count as well as the file.
    EXPECT_EQ(hotelDailyColumnsSqlServer().count(QStringLiteral(" PERSISTED")), 44);
    EXPECT_EQ(lastUpdateDateDefaultSql(), QStringLiteral("ALTER TABLE [dbo].[HOTEL_DAILY] ADD CONSTRAINT "
                                                         "[DF_HOTEL_DAILY_LASTUPDATE_DATE] DEFAULT (getutcdate()) FOR "
                                                         "[LASTUPDATE_DATE]"));
    EXPECT_EQ(isMigrateDefaultSql(), QStringLiteral("ALTER TABLE [dbo].[HOTEL_DAILY] ADD CONSTRAINT "
                                                    "[DF_HOTEL_DAILY_ISMIGRATE] DEFAULT ((0)) FOR [ISMIGRATE]"));
    // The leading 1=1 lets a condition that starts with AND be appended as it is, and an empty one
    // would still leave a valid clause.
    EXPECT_EQ(hotelDailyDeleteSql(QStringLiteral(" AND DATE >= '2024-01-01'")),
              QStringLiteral("DELETE FROM HOTEL_DAILY WHERE (1=1  AND DATE >= '2024-01-01'\r\n)"));
    // The rows come from GYRAP, where the date column is TARIH, so the DATE of the caller's
    // condition has to be rewritten to TARIH. The delete above keeps DATE, as it filters
    // HOTEL_DAILY itself.
    EXPECT_EQ(hotelDailyInsertSql(QStringLiteral(" AND DATE >= '2024-01-01'")),
              QStringLiteral("INSERT INTO HOTEL_DAILY (HOTELID, [DATE]) SELECT 1, TARIH FROM GYRAP WHERE (1=1  AND "
                             "TARIH >= '2024-01-01'\r\n)"));
}

TEST(GoldenSql, StartupAndPreparationStatements)
{
    EXPECT_EQ(kontratiVarUpdateSql(),
              QStringLiteral("UPDATE ACENTA SET KONTRATIVAR = 1 WHERE ACENTAID IN (SELECT ACENTAID FROM ACENTA_FIYAT)"));
    EXPECT_EQ(misUnvanCreateSql(DbEngine::SqlServer), QStringLiteral("CREATE TABLE [MISUNVAN] ([UNVAN] NVARCHAR(100) NULL)"));
    // DISTINCT removes repeats within one run, and NOT EXISTS skips titles stored by an earlier
    // run, so the statement can be repeated without adding a title twice.
    EXPECT_EQ(misUnvanFillSql(),
              QStringLiteral("INSERT INTO MISUNVAN (UNVAN) SELECT DISTINCT M.KUNVAN FROM MISAFIR M WITH (NOLOCK) WHERE "
                             "M.KUNVAN IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MISUNVAN U WHERE U.UNVAN = M.KUNVAN) "
                             "ORDER BY M.KUNVAN"));
    // SELECT INTO creates the target table, so this has to run before the index and key statements
    // below. The cast gives the all-NULL flag column a BIT type.
    EXPECT_EQ(qmuhCopySql(DbEngine::SqlServer),
              QStringLiteral("SELECT FISISLEMID, TARIH, HESAPKODU, BORC, ALACAK, DBORC, DALACAK, ACIKLAMA, KUR, VADE, "
                             "FISID, HESAPID, ALTCARIID, DOVIZ, MASMERID, PROJEID, CAST(NULL AS BIT) AS WEBAKTARILDI "
                             "INTO [dbo].[QMUH_HESAPISL_AKTAR] FROM [dbo].[QMUH_HESAPISL]"));
    EXPECT_EQ(qmuhIndexSql(DbEngine::SqlServer),
              QStringLiteral("CREATE NONCLUSTERED INDEX [IX_FISISLEMID] ON [dbo].[QMUH_HESAPISL_AKTAR] ([FISISLEMID] "
                             "ASC) INCLUDE ([TARIH], [FISID], [HESAPID])"));
    EXPECT_EQ(qmuhKeySql(DbEngine::SqlServer),
              QStringLiteral("ALTER TABLE [dbo].[QMUH_HESAPISL_AKTAR] ADD [ID] INT IDENTITY(1,1) NOT NULL PRIMARY KEY"));
    // Wrapping the column in ISNULL catches both NULL and empty names with one comparison; a name
    // that is already filled stays.
    EXPECT_EQ(acentaTitleSql(), QStringLiteral("UPDATE ACENTA SET UNVANI = KODU WHERE ISNULL(UNVANI, '') = ''"));
    EXPECT_EQ(odaTipNameSql(), QStringLiteral("UPDATE ODATIP SET ODATIPADI = ODATIP WHERE ISNULL(ODATIPADI, '') = ''"));
    EXPECT_EQ(pansiyonTipNameSql(), QStringLiteral("UPDATE PANTIPI SET ACIKLAMA = PANTIPI WHERE ISNULL(ACIKLAMA, '') = ''"));
    // An empty database name leaves the source table without a database prefix.
    EXPECT_EQ(selectIntoSql(QString(), QStringLiteral("ACENTA"), QStringLiteral("ACENTA_RATE_CODE"),
                            acentaRateCodeCondition()),
              QStringLiteral("SELECT * INTO [ACENTA_RATE_CODE] FROM [ACENTA] WHERE ACENTAID = FACENTASTDID OR "
                             "KONTRATIVAR = 1"));
    // SELECT * copies the flags of ACENTA along with its rows, so the copy needs them cleared
    // separately.
    EXPECT_EQ(acentaRateCodeClearFlagsSql(), QStringLiteral("UPDATE ACENTA_RATE_CODE SET WEBAKTARILDI = NULL"));
}

TEST(GoldenSql, NamesFromTheTableListAreBracketQuoted)
{
    // A closing bracket is what ends a bracketed name. Left single, it would let the rest of this
    // text run as statements of its own; doubled, it stays part of the name.
    const QString hostile = QStringLiteral("X]; DROP TABLE CONFIG; --");
    EXPECT_EQ(resetUnconfirmedFlagsSql(hostile),
              QStringLiteral("UPDATE [X]]; DROP TABLE CONFIG; --] SET WEBAKTARILDI = NULL WHERE WEBAKTARILDI = 0"));
    EXPECT_EQ(ntextToNvarcharSql(hostile, QStringLiteral("A]B")),
              QStringLiteral("ALTER TABLE [X]]; DROP TABLE CONFIG; --] ALTER COLUMN [A]]B] NVARCHAR(MAX)"));
    // Here the table name is compared as a string value, not used as an identifier, so it is the
    // single quote that gets doubled.
    EXPECT_EQ(ntextColumnsSql(DbEngine::SqlServer, QStringLiteral("O'Hara")),
              QStringLiteral("SELECT C.name FROM syscolumns C INNER JOIN sysobjects O ON O.id = C.id WHERE O.name = "
                             "'O''Hara' AND O.xtype = 'U' AND C.xtype = 99"));
    // With a database name the source becomes a three-part name with the schema left empty, and an
    // empty condition drops the WHERE altogether.
    EXPECT_EQ(selectIntoSql(QStringLiteral("KIBO]DB"), hostile, hostile, QString()),
              QStringLiteral("SELECT * INTO [X]]; DROP TABLE CONFIG; --] FROM [KIBO]]DB]..[X]]; DROP TABLE CONFIG; --]"));
    // Each doubled quote is halved once: ''O''''Brien'' becomes 'O''Brien', which is still a valid
    // literal.
    EXPECT_EQ(singleQuotes(QStringLiteral(" AND TARIH > ''2024-01-01'' AND AD = ''O''''Brien''")),
              QStringLiteral(" AND TARIH > '2024-01-01' AND AD = 'O''Brien'"));
}
