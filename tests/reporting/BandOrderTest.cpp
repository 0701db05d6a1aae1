/*
 * Checks the order in which bands print, where they land on the page, how line counters and group
 * footers follow the data, and how objects align within a band. The tests add bands through
 * band(), prepare the report and compare its texts in print order, some also item positions and
 * outline entries. The MasterDetail fixture adds a second dataset and runs one design through
 * three ways of linking detail rows to their master row.
 */
#include "PreparationTestSupport.h"

#include "db/TDataSource.h"
#include "engine/DataSetLink.h"

using namespace report;

using BandOrder = SalesReport;

// At a change of region the inner group closes before the outer one, and the new outer header
// opens before the inner: "Manisa bitti", "Ege bitti", "Marmara", "- Bursa". The footers print
// once the next row has been reached, yet must show the values of the group they close.
TEST_F(BandOrder, GroupChangesCloseAndOpenBandsInOrderAndFootersShowTheirOwnGroup)
{
    Band *title = band(Kind::ReportTitle, 30, QStringLiteral("Başlık"));
    band(Kind::PageHeader, 20, QStringLiteral("Sayfa başı"));
    band(Kind::ColumnHeader, 20, QStringLiteral("Adı"));
    band(Kind::GroupHeader, 20, QStringLiteral("[frDB.\"BOLGE\"]"))->setCondition(QStringLiteral("frDB.\"BOLGE\""));
    // This condition is written with angle brackets and the one above without; both forms must
    // name a field.
    band(Kind::GroupHeader, 20, QStringLiteral("- [frDB.\"SEHIR\"]"))->setCondition(QStringLiteral("<frDB.\"SEHIR\">"));
    band(Kind::MasterData, 18, QStringLiteral("[frDB.\"ADI\"]"));
    // Footers are added from the inside out, the reverse of the headers: the first one pairs with
    // the last group header.
    band(Kind::GroupFooter, 20, QStringLiteral("[frDB.\"SEHIR\"] bitti"));
    band(Kind::GroupFooter, 20, QStringLiteral("[frDB.\"BOLGE\"] bitti"));
    band(Kind::Footer, 20, QStringLiteral("Son"));
    band(Kind::ReportSummary, 20, QStringLiteral("Özet"));
    Band *pageFooter = band(Kind::PageFooter, 25, QStringLiteral("Sayfa sonu"));
    // Bands are ordered by their place in the design, not by the order they were added in.
    pageFooter->setTop(900);
    title->setTop(-10);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 1u);
    EXPECT_EQ(textsOf(*prepared),
              QStringList({"Başlık", "Sayfa başı", "Adı", "Ege", "- İzmir", "Ali", "Veli", "İzmir bitti", "- Manisa", "Ayşe",
                           "Manisa bitti", "Ege bitti", "Marmara", "- Bursa", "Can", "Bursa bitti", "- İstanbul", "Deniz",
                           "Ece", "Fatma", "İstanbul bitti", "Marmara bitti", "Son", "Özet", "Sayfa sonu"}));

    // Bands follow one another down the page; the page footer stands at its bottom.
    const PreparedPage &p = prepared->pages[0];
    // Tops are the sums of the heights above: title 30, page header 20 and column header 20 put
    // "Ege" at 70; the two group headers put Ali at 110, and rows of 18 follow. The page footer is
    // measured from the bottom instead: 297 mm less the 10 mm margin, less its own 25 units.
    const struct {
        const char *text;
        double top;
    } places[] = {
        {"Başlık", top()},
        {"Sayfa başı", top() + 30},
        {"Adı", top() + 50},
        {"Ege", top() + 70},
        {"Ali", top() + 110},
        {"Veli", top() + 128},
        {"İzmir bitti", top() + 146},
        {"Sayfa sonu", millimetresToUnits(297 - 10) - 25},
    };
    for (const auto &place : places) {
        const PageItem *item = itemWithText(p, QString::fromUtf8(place.text));
        ASSERT_TRUE(item) << place.text;
        EXPECT_NEAR(item->rect.top(), place.top, 1e-6) << place.text;
        EXPECT_NEAR(item->rect.left(), millimetresToUnits(10), 1e-6) << place.text;
    }

    // The outline lists the groups, inner ones one level down.
    QStringList outline;
    // The level is written as that many blanks, so " - İzmir" is the text "- İzmir" at level 1.
    // The number after @ is the page, counted from 0.
    for (const OutlineEntry &e : prepared->outline)
        outline << QStringLiteral("%1%2@%3").arg(QString(e.level, QLatin1Char(' ')), e.text).arg(e.page);
    EXPECT_EQ(outline, QStringList({"Ege@0", " - İzmir@0", " - Manisa@0", "Marmara@0", " - Bursa@0", " - İstanbul@0"}));
    // An outline entry keeps the top of its group's header, here the same 70 units as in the table
    // above.
    EXPECT_NEAR(prepared->outline[0].top, top() + 70, 1e-6);
}

// Can is the first row of its region and the fourth of the band, hence "1/4". The count in the
// group footer covers its own group: 3, then 4, not 7.
TEST_F(BandOrder, LineRestartsWithEachGroupAndLineNumberRunsThroughTheBand)
{
    band(Kind::GroupHeader, 20)->setCondition(QStringLiteral("frDB.\"BOLGE\""));
    band(Kind::MasterData, 18, QStringLiteral("[Line]/[Line#] [frDB.\"ADI\"]"));
    band(Kind::GroupFooter, 20, QStringLiteral("[COUNT(MasterData1)] satır"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(textsOf(*prepared), QStringList({"1/1 Ali", "2/2 Veli", "3/3 Ayşe", "3 satır", "1/4 Can", "2/5 Deniz",
                                               "3/6 Ece", "4/7 Fatma", "4 satır"}));
}

TEST_F(BandOrder, AnEmptyDatasetPrintsTitleHeadersFootersAndSummary)
{
    // The condition is false for every row, so the dataset opens with its fields but without
    // records. The group and data bands then print nothing.
    sales.setCommandText(QStringLiteral("SELECT * FROM SATIS WHERE 1 = 0"));
    band(Kind::ReportTitle, 20, QStringLiteral("Başlık"));
    band(Kind::ColumnHeader, 20, QStringLiteral("Adı"));
    band(Kind::GroupHeader, 20, QStringLiteral("Grup [frDB.\"BOLGE\"]"))->setCondition(QStringLiteral("frDB.\"BOLGE\""));
    band(Kind::MasterData, 18, QStringLiteral("[frDB.\"ADI\"]"));
    band(Kind::GroupFooter, 20, QStringLiteral("Grup sonu"));
    band(Kind::Footer, 20, QStringLiteral("Alt: [COUNT(MasterData1)] [SUM(<frDB.\"TUTAR\">, MasterData1)]"));
    Band *summary = band(Kind::ReportSummary, 20);
    // Over no rows COUNT and SUM give 0, whereas MIN, MAX and AVG have no value and show nothing.
    const char *aggregates[] = {"COUNT(MasterData1)", "SUM(<frDB.\"TUTAR\">, MasterData1)", "MIN(<frDB.\"TUTAR\">, MasterData1)",
                                "MAX(<frDB.\"TUTAR\">, MasterData1)", "AVG(<frDB.\"TUTAR\">, MasterData1)"};
    // Both %1 are replaced by the expression: once as a plain label, once in brackets to be
    // evaluated. The closing full stop makes an empty result visible, as in "=.".
    for (const char *a : aggregates)
        addText(summary, QStringLiteral("%1=[%1].").arg(QString::fromUtf8(a)));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(textsOf(*prepared),
              QStringList({"Başlık", "Adı", "Alt: 0 0", "COUNT(MasterData1)=0.", "SUM(<frDB.\"TUTAR\">, MasterData1)=0.",
                           "MIN(<frDB.\"TUTAR\">, MasterData1)=.", "MAX(<frDB.\"TUTAR\">, MasterData1)=.",
                           "AVG(<frDB.\"TUTAR\">, MasterData1)=."}));
}

// Regions as masters, their sales as details, linked in each of the ways a report knows.
class MasterDetail : public SalesReport, public ::testing::WithParamInterface<const char *> {
protected:
    // The base fixture is set up first, as its db and report are used here.
    void SetUp() override
    {
        SalesReport::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE BOLGELER (KOD NVARCHAR(20), AD NVARCHAR(40))"));
        // Karadeniz has no sales; it is the master row that must print without detail bands.
        db.Execute(QStringLiteral("INSERT INTO BOLGELER VALUES ('Ege', 'Ege Bölgesi'), ('Karadeniz', 'Karadeniz Bölgesi'), "
                                  "('Marmara', 'Marmara Bölgesi')"));
        regions.setConnection(&db);
        regions.setCommandText(QStringLiteral("SELECT * FROM BOLGELER ORDER BY KOD"));
        // The name the other tests use for the sales stands for the regions here, so the master
        // band reads BOLGELER.
        report.bindDataSet(QStringLiteral("frDB"), &regions);
    }

    DataSet regions;
    DataSet details;
    // Only the "detail dataset" case uses it. Being declared last, it is destroyed before the two
    // datasets it connects.
    TDataSource regionSource;
};

// Each linking way sets up the dataset behind "Satislar" differently, while bands and expected
// texts are shared: all three must give the same report.
TEST_P(MasterDetail, DetailRowsPrintUnderTheirMasterRow)
{
    const QString linking = QString::fromLatin1(GetParam());
    if (linking == QLatin1String("design query")) {
        // The design's query stands in for what the host bound under its name, for the run only.
        report.bindDataSet(QStringLiteral("Satislar"), &details, false);
        // The query in the design has no connection of its own; the report's database supplies it.
        // In this case details gets neither connection nor command text, so the rows can come from
        // the query only.
        report.setDatabase(&db);
        auto *q = static_cast<QueryObject *>(report.addPage(Kind::DataPage)->addObject(Kind::Query));
        q->setUserName(QStringLiteral("Satislar"));
        q->setSql(QStringLiteral("SELECT * FROM SATIS WHERE BOLGE = :BOLGE ORDER BY ID"));
        q->setMasterName(QStringLiteral("frDB"));
        // The pair reads master field, then query parameter: the region's KOD fills :BOLGE above.
        q->setMasterFields(QStringLiteral("KOD=BOLGE"));
    } else if (linking == QLatin1String("field lists")) {
        details.setConnection(&db);
        // The statement selects all sales; here the link, through the KOD and BOLGE field lists,
        // narrows them to the current region.
        details.setCommandText(QStringLiteral("SELECT * FROM SATIS ORDER BY ID"));
        report.bindDataSet(QStringLiteral("Satislar"), &details)
            ->follow(report.findLink(QStringLiteral("frDB")), {QStringLiteral("KOD")}, {QStringLiteral("BOLGE")});
    } else {
        // Here the dataset does the linking itself: its parameter :KOD bears the name of the
        // master field and is filled through the data source.
        regionSource.setDataSet(&regions);
        details.setConnection(&db);
        details.setCommandText(QStringLiteral("SELECT * FROM SATIS WHERE BOLGE = :KOD ORDER BY ID"));
        details.setDataSource(&regionSource);
        report.bindDataSet(QStringLiteral("Satislar"), &details);
    }
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"AD\"]"));
    // Standing between master and detail band, this header belongs to the details and prints again
    // under each region that has sales.
    band(Kind::ColumnHeader, 20, QStringLiteral("Satışlar"));
    // Line# starts again at 1 under each master row, as the expected list shows with Ali 1 and Can
    // 1.
    Band *detail = band(Kind::DetailData, 18, QStringLiteral("  [Satislar.\"ADI\"] [Line#]"));
    detail->setDataSetName(QStringLiteral("Satislar"));
    // The first footer after the detail band closes the details of one region; the second closes
    // the master band and prints once, after the last region.
    band(Kind::Footer, 20, QStringLiteral("  [COUNT(DetailData1)] satış"));
    band(Kind::Footer, 20, QStringLiteral("[COUNT(MasterData1)] bölge"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    // After the run the name leads to the host's dataset again, also in the case where the
    // design's query took its place.
    EXPECT_EQ(report.findLink(QStringLiteral("Satislar"))->dataSet(), &details);
    // A master row without details prints no detail header or footer.
    EXPECT_EQ(textsOf(*prepared),
              QStringList({"Ege Bölgesi", "Satışlar", "  Ali 1", "  Veli 2", "  Ayşe 3", "  3 satış", "Karadeniz Bölgesi",
                           "Marmara Bölgesi", "Satışlar", "  Can 1", "  Deniz 2", "  Ece 3", "  Fatma 4", "  4 satış",
                           "3 bölge"}));
}

// The names must match the comparisons in the test body. "detail dataset" has none and takes the
// final else, as would a misspelt name.
INSTANTIATE_TEST_SUITE_P(Linking, MasterDetail, ::testing::Values("design query", "field lists", "detail dataset"));

// Left, Right and Center move the box sideways and keep its top of 5; Width stretches it across,
// Client fills the band, and Bottom rests it on the lower edge: 40 - 20 = 20.
TEST_F(BandOrder, ObjectsAlignInTheirBand)
{
    Band *b = band(Kind::ReportTitle, 40);
    const struct {
        BandAlign align;
        QRectF expected;  // relative to the band, whose width is the page's printable width
    } cases[] = {
        {BandAlign::None, {10, 5, 100, 20}},
        {BandAlign::Left, {0, 5, 100, 20}},
        {BandAlign::Right, {page->printableWidth() - 100, 5, 100, 20}},
        {BandAlign::Center, {(page->printableWidth() - 100) / 2, 5, 100, 20}},
        {BandAlign::Width, {0, 5, page->printableWidth(), 20}},
        {BandAlign::Client, {0, 0, page->printableWidth(), 40}},
        {BandAlign::Bottom, {10, 20, 100, 20}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each text is its case's index, by which the second loop finds the item again.
        TextObject *t = addText(b, QString::number(i));
        t->setGeometry(10, 5, 100, 20);
        t->setAlign(cases[i].align);
    }
    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PageItem *item = itemWithText(prepared->pages[0], QString::number(i));
        ASSERT_TRUE(item);
        // Prepared items are placed on the page, not in the band, so the expected box is moved by
        // the 10 mm left margin and the band's top.
        EXPECT_EQ(item->rect, cases[i].expected.translated(millimetresToUnits(10), top())) << i;
    }
}
