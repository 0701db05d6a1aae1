/*
 * Checks the special sheet layouts that ExceleAktar applies when a certain part of the program is
 * open. The ledger layout is brought on by a widget named FMuavin, the trial balance layout by an
 * active q5 query, so each has to exist before the export call. The datasets are plain field lists
 * whose positions matter, since the layouts work by column letter. MuavinBakiyeMetni, tested
 * first, produces the balance texts of the kind the ledger sheet shows.
 */
#include "ExportFixture.h"
#include "XlsxReadBack.h"

#include "sdm/ExcelExport.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QWidget>

// A positive amount is marked (B), a negative one loses its sign and is marked (A), and zero gets
// (-). Two decimals follow a comma, thousands are not grouped, and halves round away from zero:
// -0.125 becomes 0,13 (A).
TEST(MuavinBakiyeMetni, DebitCreditAndNoBalance)
{
    const struct {
        double amount;
        const char *text;
    } cases[] = {{100, "100,00 (B)"}, {-50, "50,00 (A)"}, {0, "0,00 (-)"}, {1234.5, "1234,50 (B)"}, {-0.125, "0,13 (A)"}};
    for (const auto &c : cases)
        EXPECT_EQ(MuavinBakiyeMetni(c.amount), QString::fromLatin1(c.text)) << c.amount;
}

TEST_F(ExportTest, WhileTheLedgerIsOpenItsSheetGetsRunningBalancesFormatsAndHiddenGroups)
{
    // The widget is neither shown nor filled; its existence under this object name is enough to
    // count as an open ledger.
    QWidget ledger;
    ledger.setObjectName(QStringLiteral("FMuavin"));
    RaporKosullari = QStringLiteral("Hesap: 120.01 ");
    // Set to 0 so the local currency columns stay visible, which the check on column 8 further
    // down depends on.
    PCParamYaz(QStringLiteral("Excele Aktarım"), QStringLiteral("Muavin Defterde YTL Kolonları gizle"), QStringLiteral("0"));

    // Columns A to R as the ledger form lays them out: E the date, F the voucher number,
    // H/I debit and credit, K/L in foreign currency, O/P quantities.
    QList<FieldSpec> fields;
    // Index 7 is column H, so H to R are numeric and A to G are text. E, index 4, is changed to a
    // date afterwards.
    for (int i = 0; i < 18; ++i)
        fields << FieldSpec{QStringLiteral("F%1").arg(i + 1), i >= 7 ? TFieldType::ftFloat : TFieldType::ftWideString};
    fields[4].type = TFieldType::ftDate;
    // Both rows start as 18 nulls and get only the values the test needs. The cells left null take
    // part in the balances as zero.
    QVariantList first(18);
    QVariantList second(18);
    first[4] = QDate(2024, 1, 5);
    first[7] = 100.0;
    first[8] = 0.0;
    second[4] = QDate(2024, 1, 6);
    second[7] = 0.0;
    second[8] = 150.0;
    second[10] = 20.0;
    auto ds = dataSet(fields, {first, second});

    XlsxReadBack book(ExceleAktar(*ds, QStringLiteral("Muavin")));
    // Cleared straight after the export and before the first ASSERT, so an early exit cannot leave
    // the conditions in this global for other tests.
    RaporKosullari.clear();
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();

    // J runs from row to row as debit minus credit: 100 - 0 gives 100,00 (B), then 100 + 0 - 150 =
    // -50 gives 50,00 (A). The total row J8 shows that closing balance again.
    EXPECT_EQ(book.text(QStringLiteral("J6")), QStringLiteral("100,00 (B)"));
    EXPECT_EQ(book.text(QStringLiteral("J7")), QStringLiteral("50,00 (A)"));
    EXPECT_EQ(book.text(QStringLiteral("J8")), QStringLiteral("50,00 (A)"));
    EXPECT_EQ(book.style(QStringLiteral("J7")).align, QStringLiteral("right"));
    // M does the same for K and L: nothing in the first row, then 20 - 0, which the total in M8
    // repeats. Q8 is zero because no quantities were given.
    EXPECT_EQ(book.text(QStringLiteral("M6")), QStringLiteral("0,00 (-)"));
    EXPECT_EQ(book.text(QStringLiteral("M8")), QStringLiteral("20,00 (B)"));
    EXPECT_EQ(book.text(QStringLiteral("Q8")), QStringLiteral("0,00 (-)"));

    // The first four columns hidden, the heading repeated in E with the conditions.
    for (int column = 1; column <= 4; ++column)
        EXPECT_TRUE(book.column(column).hidden) << column;
    // Columns A to D are hidden, so a heading left in A alone would not be seen.
    EXPECT_EQ(book.text(QStringLiteral("E1")), QStringLiteral("Corvana"));
    EXPECT_EQ(book.text(QStringLiteral("E2")), QStringLiteral("Deniz Otel"));
    EXPECT_EQ(book.text(QStringLiteral("E4")), QStringLiteral("Hesap: 120.01 "));

    // Formats: the Turkish date pattern in the workbook's codes, amounts, voucher numbers.
    EXPECT_EQ(book.style(QStringLiteral("E6")).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(book.style(QStringLiteral("H6")).numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(book.style(QStringLiteral("F6")).numberFormat, QStringLiteral("0000000"));
    EXPECT_EQ(book.style(QStringLiteral("A6")).align, QStringLiteral("left"));

    // Widths and the groups hidden by their settings (local currency shown here).
    // (The file keeps a width with the cell padding added.)
    EXPECT_NEAR(book.column(8).width, 14, 0.75);
    EXPECT_NEAR(book.column(10).width, 15, 0.75);
    EXPECT_LT(book.column(19).width, 0.2);
    EXPECT_FALSE(book.column(8).hidden);
    // K to R are hidden but still filled, as the texts read from M and Q above show. Hiding a
    // group must not skip its calculation.
    for (int column = 11; column <= 18; ++column)
        EXPECT_TRUE(book.column(column).hidden) << column;
}

TEST_F(ExportTest, WhileTheTrialBalanceQueryIsOpenItsRowsAndTotalsAreLaidOut)
{
    // The names are picked so that each total finds a different mix of fields: both TBORC and
    // KTBORC, TALACAK without a K twin, TBORCB likewise, and KTALACAKB with no plain twin.
    FSDM->q5->setCommandText(
        QStringLiteral("SELECT 500 AS TBORC, 400 AS TALACAK, 300 AS TBORCB, 900 AS KTBORC, 200 AS KTALACAKB"));
    FSDM->q5->Open();
    auto ds = dataSet({{QStringLiteral("HESAP")},
                       {QStringLiteral("ADI")},
                       {QStringLiteral("X")},
                       {QStringLiteral("BORC"), TFieldType::ftFloat},
                       {QStringLiteral("ALACAK"), TFieldType::ftFloat}},
                      {{QStringLiteral("1"), QStringLiteral("Dönen Varlıklar"), {}, 10.0, 5.0},
                       {QStringLiteral("100"), QStringLiteral("Kasa"), {}, 10.0, 5.0},
                       {QStringLiteral("100.01"), QStringLiteral("Merkez Kasa"), {}, 10.0, 5.0}});

    XlsxReadBack book(ExceleAktar(*ds, QStringLiteral("Mizan")));
    // Closed before the ASSERT, so the query that brings on this layout does not stay open if the
    // test ends early.
    FSDM->q5->Close();
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();

    // Accounts 1 and 100 are bold in both code and name, while 100.01 in row 8 is not.
    EXPECT_TRUE(book.style(QStringLiteral("A6")).bold);
    EXPECT_TRUE(book.style(QStringLiteral("B7")).bold);
    EXPECT_FALSE(book.style(QStringLiteral("A8")).bold);
    EXPECT_FALSE(book.style(QStringLiteral("B8")).bold);

    // Totals under the data: the K fields where the query has them, else the plain ones.
    EXPECT_EQ(book.number(QStringLiteral("D9")), 900);
    EXPECT_EQ(book.number(QStringLiteral("E9")), 400);
    EXPECT_EQ(book.number(QStringLiteral("F9")), 300);
    EXPECT_EQ(book.number(QStringLiteral("G9")), 200);
    EXPECT_EQ(book.style(QStringLiteral("D7")).align, QStringLiteral("right"));
    EXPECT_EQ(book.style(QStringLiteral("D7")).numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(book.style(QStringLiteral("C7")).align, QStringLiteral("left"));
}
