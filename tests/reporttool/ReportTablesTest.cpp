/*
 * Checks the two report tables in the setup database: the creation statement, creation as a whole
 * or not at all, the key and the numbering, and the upgrade of an older table. The base fixture
 * has already made the tables, so tests that need another starting point first drop them or delete
 * the database file. Reports are saved through the designer and the stored rows are then read back
 * with plain SQL.
 */
#include "ReportSite.h"

#include "db/DbError.h"
#include "sdm/CompanyDatabase.h"
#include "setup/TableDefinitions.h"
#include "tool/ReportGuid.h"

#include <QFile>

namespace {

QStringList columnsOf(TCorvanaDB &db, const QString &table)
{
    QStringList out;
    QSqlQuery q = db.Execute(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class ReportTables : public ReportSite {};

TEST_F(ReportTables, TheSqlServerStatementIsTheGoldenText)
{
    // The folder macro and the file name are joined as adjacent string literals when compiling.
    // The file is opened without text mode, so its line ends count in the comparison.
    QFile golden(QStringLiteral(CORVANA_REPORTTOOL_GOLDEN "/DBBakim.sql"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(RaporTablolariCumlesi(QStringLiteral("VESNOSETUP")), QString::fromUtf8(golden.readAll()));
}

TEST_F(ReportTables, MaintenanceCreatesBothTablesOrNeither)
{
    sdm->DBSetup->Execute(QStringLiteral("DROP TABLE RT_REPORTS"));
    sdm->DBSetup->Execute(QStringLiteral("DROP TABLE RT_USERRIGHTS"));
    // The company database is passed in, yet the tables are looked for in the setup database.
    TCvnReportDesigner::DBBakim(*sdm->DB);
    QStringList reportColumns = columnsOf(*sdm->DBSetup, QStringLiteral("RT_REPORTS"));
    EXPECT_EQ(reportColumns.size(), 46);
    // Positions count from zero, so REPORTID is the fifteenth of the 46 columns.
    EXPECT_EQ(reportColumns.indexOf(QStringLiteral("REPORTID")), 14);
    EXPECT_EQ(reportColumns.last(), QStringLiteral("RPRNAME"));
    EXPECT_EQ(columnsOf(*sdm->DBSetup, QStringLiteral("RT_USERRIGHTS")),
              (QStringList{QStringLiteral("RT_USERRIGHTSID"), QStringLiteral("USERCODE"), QStringLiteral("RIGHTS"),
                           QStringLiteral("REPORTID")}));
    EXPECT_THROW(TCvnReportDesigner::DBBakim(*sdm->DB), EDatabaseError) << "the tables exist";

    // With RT_REPORTS still there, creation fails. The check after it makes sure RT_USERRIGHTS was
    // not left behind by the failed run.
    sdm->DBSetup->Execute(QStringLiteral("DROP TABLE RT_USERRIGHTS"));
    EXPECT_THROW(TCvnReportDesigner::DBBakim(*sdm->DB), EDatabaseError);
    EXPECT_TRUE(columnsOf(*sdm->DBSetup, QStringLiteral("RT_USERRIGHTS")).isEmpty())
        << "one table existing, the other is not created either";
}

TEST_F(ReportTables, TheKeysHoldAndReportsAreNumbered)
{
    auto a = newReport();
    a->SaveReport();
    auto b = newReport();
    b->SaveReport();
    const int first = siteValue(QStringLiteral("REPORTID"), a->ReportId()).toInt();
    EXPECT_EQ(siteValue(QStringLiteral("REPORTID"), b->ReportId()).toInt(), first + 1);
    // ReportGuidText has to give the same spelling as the stored key, or the insert would not
    // collide with the saved row.
    EXPECT_THROW(sdm->DBSetup->Execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID) VALUES (?)"), {ReportGuidText(a->ReportId())}),
                 EDatabaseError)
        << "the GUID is the key";
    EXPECT_THROW(sdm->DBSetup->Execute(QStringLiteral("INSERT INTO RT_REPORTS (TITLE) VALUES ('x')")), EDatabaseError)
        << "a row without a GUID is refused";
}

TEST_F(ReportTables, ANewSetupDatabaseStoresReportsWithTheirNumbers)
{
    // The connection is closed before its file is deleted, so that it does not stay on the old
    // database.
    sdm->DBSetup->Close();
    QFile::remove(program.path(QStringLiteral("DB/VESNOSETUP.sqlite")));
    // Emptied so that an entry found afterwards comes from creating the database.
    program.sink().clear();
    KurulumVeritabaniYarat();
    EXPECT_TRUE(program.sink().entries().isEmpty()) << program.sink().messages().join('|').toStdString();
    auto d = newReport();
    d->SaveReport();
    EXPECT_EQ(siteValue(QStringLiteral("REPORTID"), d->ReportId()).toInt(), 1);
    // Compares the created RT_ tables with their definitions by number of columns.
    for (const TabloTanimi &t : KurulumTablolari()) {
        if (t.ad.startsWith(QLatin1String("RT_"))) {
            EXPECT_EQ(columnsOf(*sdm->DBSetup, t.ad).size(), t.alanlar.size()) << t.ad.toStdString();
        }
    }
}

TEST_F(ReportTables, AnOlderReportTableGetsItsNumbersAndKeepsItsRows)
{
    sdm->DBSetup->Execute(QStringLiteral("DROP TABLE RT_REPORTS"));
    // An older shape of the table: it has no REPORTID and carries an extra column, ESKI, that the
    // upgrade must keep.
    sdm->DBSetup->Execute(QStringLiteral("CREATE TABLE RT_REPORTS (GUID NVARCHAR(50) NOT NULL PRIMARY KEY, TITLE NVARCHAR(100), "
                                         "SQL NTEXT, MODULEID INT, ESKI INT)"));
    // The GUID ending in B goes in before the one ending in A. Numbering by insertion gives İkinci
    // 1 and Birinci 2; numbering by key would swap them.
    sdm->DBSetup->Execute(QStringLiteral("INSERT INTO RT_REPORTS (GUID, TITLE, SQL, MODULEID, ESKI) VALUES "
                                         "('{00000000-0000-0000-0000-00000000000B}', 'İkinci', 'SELECT 2', 1, 9), "
                                         "('{00000000-0000-0000-0000-00000000000A}', 'Birinci', 'SELECT 1', 1, 9)"));
    RaporTablolariniHazirla(*sdm->DBSetup);
    EXPECT_EQ(scalar(*sdm->DBSetup, QStringLiteral("SELECT GROUP_CONCAT(REPORTID || TITLE, ',') FROM "
                                                   "(SELECT REPORTID, TITLE FROM RT_REPORTS ORDER BY REPORTID)"))
                  .toString(),
              QStringLiteral("1İkinci,2Birinci"))
        << "the rows are numbered in their order";
    // Two rows of 9 each make 18, so neither value was lost.
    EXPECT_EQ(scalar(*sdm->DBSetup, QStringLiteral("SELECT SUM(ESKI) FROM RT_REPORTS")).toInt(), 18)
        << "a column of the site's own is kept with its values";
    TCvnReportDesigner d;
    d.setCnnList(sdm->DB);
    d.LoadReport(QStringLiteral("{00000000-0000-0000-0000-00000000000A}"), true);
    EXPECT_EQ(d.ReportSqlText(), QStringLiteral("SELECT 1\r\n"));
    // Preparing the tables again must be harmless: the row count stays at two.
    RaporTablolariniHazirla(*sdm->DBSetup);
    EXPECT_EQ(scalar(*sdm->DBSetup, QStringLiteral("SELECT COUNT(*) FROM RT_REPORTS")).toInt(), 2);
}
