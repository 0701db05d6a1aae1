/*
 * Checks service functions around the data module: conditions built from comma lists, balances
 * over a dataset or straight from a table, and exchange rates by day and type. The filter test
 * only compares text, while the others start a TestProgram and create the small tables they read.
 * Dataset balances must leave the caller's dataset as they found it, open or closed and on the
 * same row, and they turn to zero while sdm->DeletingItems is set. A rate lookup falls back to 1
 * when no usable rate is stored, but a failed read throws.
 */
#include "TestProgram.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "sdm/Balances.h"
#include "sdm/BranchFilters.h"
#include "sdm/ExchangeRates.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"
#include "text/Formats.h"

#include <gtest/gtest.h>

TEST(BranchFilters, ConditionsFromCommaLists)
{
    struct Row {
        const char *fault;
        QString actual;
        const char *expected;
    };
    // The LIKE patterns keep the commas around an item so that only whole items match: '%,A,%'
    // finds A in ',A,B,' but not in ',AB,'. Where no branch is named the result is 1=1, which can
    // still be joined to other conditions with AND, while an empty item list gives an empty text.
    const Row rows[] = {
        {"outer_commas_are_dropped", SubeFiltresi(QStringLiteral(",M01,M02,")),
         " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('M01','M02') )) "},
        {"a_lone_comma_means_every_branch", SubeFiltresi(QStringLiteral(",")), " 1=1 "},
        {"blanks_mean_every_branch", SubeFiltresi(QStringLiteral("   ")), " 1=1 "},
        {"a_quote_in_a_code_is_doubled", SubeFiltresi(QStringLiteral("O'1")),
         " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('O''1') )) "},
        {"each_item_or_an_empty_column", VirgulListesiFiltresi(QStringLiteral("A,B"), QStringLiteral("DEPTLER")),
         "(DEPTLER LIKE '%,A,%') OR (DEPTLER LIKE '%,B,%') OR  ISNULL(DEPTLER,'')=''"},
        {"an_empty_list_is_no_condition", VirgulListesiFiltresi(QString(), QStringLiteral("DEPTLER")), ""},
        {"a_quote_in_an_item_is_doubled", VirgulListesiFiltresi(QStringLiteral(",X'Y,"), QStringLiteral("F")),
         "(F LIKE '%,X''Y,%') OR  ISNULL(F,'')=''"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.actual, QString::fromUtf8(row.expected)) << row.fault;
}

namespace {

class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sdm = &program.start();
        sdm->DB->Execute(QStringLiteral("CREATE TABLE HAREKET (ID INT, BORC FLOAT, ALACAK FLOAT, DeptTur VARCHAR(1))"));
        // Debits add up to 150 and credits to 25, so the balance is 125. The NULL debit in the
        // third row checks that a missing amount counts as 0.
        sdm->DB->Execute(QStringLiteral("INSERT INTO HAREKET VALUES (1, 100, 0, 'A'), (2, 50, 20, 'B'), (3, NULL, 5, 'B')"));
        rows.setConnection(sdm->DB);
        // The fixed order makes record number 2 the row with ID 2, which the position checks rely
        // on.
        rows.setCommandText(QStringLiteral("SELECT * FROM HAREKET ORDER BY ID"));
    }

    TestProgram program;
    TFSDM *sdm = nullptr;
    // Declared after program, so it is destroyed first, while the connection it uses still exists.
    DataSet rows;
};

} // namespace

TEST_F(BalanceTest, DatasetBalancesKeepThePositionAndTheOpenState)
{
    EXPECT_DOUBLE_EQ(BakiyeHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 125);
    EXPECT_FALSE(rows.Active()) << "a closed dataset is closed again";
    EXPECT_DOUBLE_EQ(BakiyeHesapla(rows, QStringLiteral("BORC"), QString()), 150) << "no credit field";
    // The 100 of the A row is left out: 50 of debit from the B rows less 25 of credit gives 25.
    EXPECT_DOUBLE_EQ(BorcHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 25)
        << "rows of kind A add no debit";

    rows.Open();
    // Moves off the first row, so that a function which merely rewinds the dataset would be
    // noticed.
    rows.setRecNo(2);
    EXPECT_EQ(BABHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
              QStringLiteral("Borç :150,00 TL  Alacak :25,00 TL  Bakiye :125,00 TL"));
    EXPECT_TRUE(rows.Active());
    EXPECT_EQ(rows.RecNo(), 2) << "the current row is kept";
    EXPECT_EQ(BorcHesapla2(rows, QStringLiteral("BORC"), QString()), QStringLiteral("Bakiye : 150,00 TL"));
    // The field does not exist, so the calculation breaks off with an exception; the position has
    // to be restored on that way out too.
    EXPECT_THROW(BakiyeHesapla(rows, QStringLiteral("YOK"), QString()), EDatabaseError);
    EXPECT_EQ(rows.RecNo(), 2) << "the position comes back after an error";
}

TEST_F(BalanceTest, WhileDetailRowsAreDeletedBalancesAreZero)
{
    // Set by hand to imitate a running detail delete. The numeric function then gives 0 and the
    // text function an empty string, whatever the rows hold.
    sdm->DeletingItems = true;
    EXPECT_DOUBLE_EQ(BakiyeHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 0);
    EXPECT_EQ(BABHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")), QString());
    sdm->DeletingItems = false;
}

TEST_F(BalanceTest, TableBalancesBySumAndTheirSideMark)
{
    EXPECT_DOUBLE_EQ(SQLBakiyeHesapla(QStringLiteral("HAREKET"), QStringLiteral("BORC"), QStringLiteral("ALACAK"), {}), 125);
    // The only row selected has a NULL debit, so the SQL sum is itself NULL and not 0.
    EXPECT_DOUBLE_EQ(SQLBakiyeHesapla(QStringLiteral("HAREKET"), QStringLiteral("BORC"), {}, QStringLiteral("WHERE ID=3")), 0)
        << "a NULL sum counts 0";
    // Credit rises to 1384.5 against a debit of 150. The balance of -1234.5 is shown without its
    // sign and marked (A); row 2 alone gives 50 less 20, a positive 30 marked (B).
    sdm->DB->Execute(QStringLiteral("INSERT INTO HAREKET VALUES (4, 0, 1359.5, 'B')"));
    EXPECT_EQ(SQLBakiyeHesaplaBA(QStringLiteral("HAREKET"), QStringLiteral("BORC"), QStringLiteral("ALACAK"), {}),
              QStringLiteral("1.234,50 (A)"));
    EXPECT_EQ(SQLBakiyeHesaplaBA(QStringLiteral("HAREKET"), QStringLiteral("BORC"), QStringLiteral("ALACAK"),
                                 QStringLiteral("WHERE ID=2")),
              QStringLiteral("30,00 (B)"));
    // Using the same column on both sides forces a balance of exactly 0, which carries no side
    // mark but keeps the blank after the amount.
    EXPECT_EQ(SQLBakiyeHesaplaBA(QStringLiteral("HAREKET"), QStringLiteral("BORC"), QStringLiteral("BORC"), {}),
              QStringLiteral("0,00 "));
    EXPECT_FALSE(sdm->q5->Active()) << "the shared query is closed afterwards";
}

TEST(ExchangeRates, RateColumnDateAndFallbacks)
{
    TestProgram program;
    TFSDM &sdm = program.start();
    sdm.DB->Execute(QStringLiteral("CREATE TABLE DOVIZISL (TARIH DATETIME, KODU VARCHAR(5), KUR1 FLOAT, KUR2 FLOAT, "
                                   "KUR3 FLOAT, KUR4 FLOAT, MBDOVSATIS FLOAT, MBEFALIS FLOAT, MBEFSATIS FLOAT)"));
    const QDate day(2024, 3, 5);
    // Every rate differs, so the returned number tells which column was read. The last column is 0
    // for the case of a rate that was never filled in.
    sdm.DB->Execute(QStringLiteral("INSERT INTO DOVIZISL VALUES (%1, 'USD', 31.1, 31.2, 31.3, 31.4, 31.5, 31.6, 0)")
                        .arg(SQLTarih(day.startOfDay())));
    ParamYaz(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR2"));
    struct Row {
        const char *fault;
        const char *currency;
        const char *type;
        QDate date;
        double rate;
    };
    // The lower-case kur5 shows that the type is matched without regard to case. XYZ goes to KUR2
    // because of the setting written above, and KUR7 reaches the column holding 0, where the
    // fallback of 1 applies.
    const Row rows[] = {
        {"empty_type_reads_KUR3", "USD", "", day, 31.3},
        {"KUR5_reads_MBDOVSATIS", "USD", "kur5", day, 31.5},
        {"an_unknown_type_reads_the_standard_type", "USD", "XYZ", day, 31.2},
        {"a_day_without_a_rate_row_gives_1", "USD", "KUR1", day.addDays(1), 1},
        {"a_zero_rate_gives_1", "USD", "KUR7", day, 1},
        {"no_currency_gives_1", "", "KUR1", day, 1},
    };
    for (const Row &row : rows)
        EXPECT_DOUBLE_EQ(KurGetir(QString::fromUtf8(row.currency), QString::fromUtf8(row.type), row.date), row.rate)
            << row.fault;

    // Without the table the read itself fails, unlike a day that merely has no row, so the
    // fallback of 1 must not hide it.
    sdm.DB->Execute(QStringLiteral("DROP TABLE DOVIZISL"));
    try {
        KurGetir(QStringLiteral("USD"), QStringLiteral("KUR1"), day);
        ADD_FAILURE() << "a failed read must not give a rate";
    } catch (const EDatabaseError &e) {
        // Only the beginning is compared, with currency, type and date filled in; what follows is
        // the database's own error text.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Döviz kuru okunamadı (USD, KUR1, 05.03.2024) : ")))
            << e.message().toStdString();
    }
}
