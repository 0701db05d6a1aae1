/*
 * Builds small report designs over the sales rows, prepares them and compares the resulting items
 * with expected texts, fonts and fills. Each test adds its bands and objects first, then calls
 * prepare() once and reads the pages it gives back. Totals are checked either against SQL run on
 * the same table or against sums written out by hand.
 */
#include "PreparationTestSupport.h"

#include <QSqlQuery>

using namespace report;

using Aggregates = SalesReport;

namespace {

// The decimal point is set here because QString::number in the overload below writes one too; with
// the program's decimal comma the two sides would differ.
DisplayFormat twoDecimals()
{
    return {FormatKind::Numeric, QStringLiteral("0.00"), QStringLiteral("."), QString()};
}

QString twoDecimals(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toDouble(), 'f', 2);
}

} // namespace

TEST_F(Aggregates, GroupFooterDataFooterAndSummaryTotalsEqualTheDatabasesOwn)
{
    const char *functions[] = {"SUM", "MIN", "MAX", "AVG"};
    // Label, four totals and count stand side by side at 0, 100, 180, 260, 340 and 420, so a band
    // yields six texts in the order of the SQL columns below.
    auto addTotals = [&](Band *b, const QString &label) {
        addText(b, label, 0, 100);
        double left = 100;
        for (const char *f : functions) {
            addText(b, QStringLiteral("[%1(<frDB.\"TUTAR\">, MasterData1)]").arg(QLatin1String(f)), left, 80)
                ->setDisplayFormat(twoDecimals());
            left += 80;
        }
        addText(b, QStringLiteral("[COUNT(MasterData1)]"), left, 40);
    };
    band(Kind::GroupHeader, 20)->setCondition(QStringLiteral("frDB.\"BOLGE\""));
    // The group header and this band hold no text, so textsOf() returns only what the three total
    // bands print.
    band(Kind::MasterData, 18);
    addTotals(band(Kind::GroupFooter, 20), QStringLiteral("[frDB.\"BOLGE\"]"));
    addTotals(band(Kind::Footer, 20), QStringLiteral("Alt"));
    addTotals(band(Kind::ReportSummary, 20), QStringLiteral("Rapor"));

    QStringList expected;
    auto addRows = [&](const QString &sql) {
        QSqlQuery q = db.Execute(sql);
        while (q.next()) {
            expected << q.value(0).toString();
            for (int i = 1; i <= 4; ++i)
                expected << twoDecimals(q.value(i));
            expected << q.value(5).toString();
        }
    };
    const QString columns = QStringLiteral("SUM(TUTAR), MIN(TUTAR), MAX(TUTAR), AVG(TUTAR), COUNT(*) FROM SATIS");
    // The order matters: the regions sorted as the groups print, then the footer's row, then the
    // summary's, so that the whole list can be compared at once.
    addRows(QStringLiteral("SELECT BOLGE, %1 GROUP BY BOLGE ORDER BY BOLGE").arg(columns));
    addRows(QStringLiteral("SELECT 'Alt', %1").arg(columns));
    addRows(QStringLiteral("SELECT 'Rapor', %1").arg(columns));
    // Two regions, the footer and the summary make four rows of a label, four totals and a count.
    // A failed or empty query stops the test here.
    ASSERT_EQ(expected.size(), 4 * 6);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(textsOf(*prepared), expected);
}

TEST_F(Aggregates, APageFooterTotalsTheRowsPrintedOnItsPage)
{
    // Three rows fit on a page: the fourth moves on, and counts on the page it prints on. The
    // last row has no amount: it prints nothing, counts, and totals nothing.
    page->setPaperDimensions(210, 10 + 10 + 5 * 20 / 96.0 * 25.4);
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"TUTAR\"]"));
    // The paper leaves 5 * 20 = 100 units between its margins; this footer takes 40 of them, which
    // leaves 60 for three rows of 20.
    Band *footer = band(Kind::PageFooter, 40, QStringLiteral("[Page#]: [SUM(<frDB.\"TUTAR\">, MasterData1)] / [COUNT(MasterData1)]"));
    // The same sum stands twice in one footer, here after plain text and 20 units lower, and both
    // must show the same total.
    addText(footer, QStringLiteral("Bitti: [SUM(<frDB.\"TUTAR\">, MasterData1)]"), 300, 200)->setTop(20);
    band(Kind::ReportSummary, 20, QStringLiteral("Toplam [SUM(<frDB.\"TUTAR\">, MasterData1)]"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    // The footer's totals start again on each page: 100.5 + 0 + 250 = 350.5, then 75.25 + 300 + 20
    // = 395.25, then 0 for the row without an amount. The summary's runs over all pages: 350.5 +
    // 395.25 = 745.75.
    const QStringList expected[] = {
        {"100,5", "0", "250", "1: 350,5 / 3", "Bitti: 350,5"},
        {"75,25", "300", "20", "2: 395,25 / 3", "Bitti: 395,25"},
        {"Toplam 745,75", "3: 0 / 1", "Bitti: 0"},
    };
    ASSERT_EQ(prepared->pages.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(textsOf(prepared->pages[i]), expected[i]) << i;
}

TEST_F(Aggregates, HiddenZerosShowNothingAndOtherValuesTheirDisplayFormat)
{
    Band *data = band(Kind::MasterData, 18);
    addText(data, QStringLiteral("[frDB.\"TUTAR\"]"), 0, 80)->setHideZeros(true);
    // The angle brackets stand outside the square ones and print as plain text, so a hidden zero
    // leaves "<>" here, while the first object leaves nothing.
    TextObject *formatted = addText(data, QStringLiteral("<[frDB.\"TUTAR\"]>"), 100, 80);
    formatted->setDisplayFormat({FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
    formatted->setHideZeros(true);
    // The control: without setHideZeros the zero row prints "0".
    addText(data, QStringLiteral("[frDB.\"TUTAR\"]"), 200, 80);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    const QStringList texts = textsOf(*prepared);
    // The text object that shows nothing but the hidden zero leaves no text behind, and so does
    // one that shows a missing amount.
    EXPECT_EQ(texts, QStringList({"100,5", "<100,50>", "100,5", "<>", "0", "250", "<250,00>", "250", "75,25", "<75,25>", "75,25",
                                  "300", "<300,00>", "300", "20", "<20,00>", "20", "<>"}));
}

TEST_F(Aggregates, AHighlightChangesFontAndFillWhileItsConditionHolds)
{
    Band *data = band(Kind::MasterData, 18);
    TextObject *t = addText(data, QStringLiteral("[frDB.\"ADI\"]"));
    t->setFont({QStringLiteral("Arial"), 8, 0, Qt::black});
    // The condition holds for the even rows, Veli, Can and Ece, which turn bold red Tahoma on
    // yellow.
    t->setHighlight({true, QStringLiteral("<Line#> mod 2 = 0"), {QStringLiteral("Tahoma"), 8, FontBold, Qt::red},
                     QColor(Qt::yellow)});
    TextObject *plain = addText(data, QStringLiteral("[frDB.\"ADET\"]"), 300, 50);
    // Only Deniz with 4 and Fatma with 5 pass the condition. The invalid QColor() means no fill,
    // so their text turns blue without a box.
    plain->setHighlight({true, QStringLiteral("frDB.\"ADET\" > 3"), {QStringLiteral("Arial"), 8, 0, Qt::blue}, QColor()});

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    QStringList seen;
    for (const PageItem &item : prepared->pages[0].items) {
        if (item.kind == ItemKind::Box) {
            // A fill is an item of its own and comes before the text it lies under, which is why
            // "box:" precedes the name in the expected list.
            seen << QStringLiteral("box:") + item.fill.name();
            continue;
        }
        const FontDef &f = prepared->fonts[item.font];
        seen << QStringLiteral("%1:%2:%3").arg(item.text, f.name, f.color.name());
    }
    EXPECT_EQ(seen, QStringList({"Ali:Arial:#000000", "2:Arial:#000000", "box:#ffff00", "Veli:Tahoma:#ff0000", "1:Arial:#000000",
                                 "Ayşe:Arial:#000000", "3:Arial:#000000", "box:#ffff00", "Can:Tahoma:#ff0000",
                                 "1:Arial:#000000", "Deniz:Arial:#000000", "4:Arial:#0000ff", "box:#ffff00",
                                 "Ece:Tahoma:#ff0000", "2:Arial:#000000", "Fatma:Arial:#000000", "5:Arial:#0000ff"}));
}
