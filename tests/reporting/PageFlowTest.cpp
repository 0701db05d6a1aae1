/*
 * Checks how prepared bands are spread over pages: page breaks, repeated headers, stretching,
 * cutting, forced new pages and the page count. Each test adds bands to the fixture's page, most
 * often after shrinking the paper so that a few rows fill it, then prepares the report and
 * compares the texts and rectangles of the resulting pages. The expected pages follow from the
 * seven sales of the fixture and the band heights, so changing either moves the breaks. A design
 * can be altered and prepared again within one test, as each preparation starts from the report as
 * it then stands.
 */
#include "PreparationTestSupport.h"

#include "engine/TextLayout.h"

using namespace report;

namespace {

// A page whose printable area is the given number of report units high.
void setPrintableHeight(ReportPage *page, double units)
{
    // The 20 mm are the fixture's top and bottom margins of 10 mm each. For 300 units the
    // printable part is 300 / 96 * 25.4 = 79.375 mm and the sheet 99.375 mm high.
    page->setPaperDimensions(210, 20 + units / kUnitsPerInch * kMillimetresPerInch);
}

} // namespace

using PageFlow = SalesReport;

// Of 300 units the page header, column header and footer take 20 each, which leaves 240 for rows
// of 50: four fit, and the other three go to the second page.
TEST_F(PageFlow, ABandThatDoesNotFitMovesOnAfterThePageFooterAndTheColumnHeaderComesAgain)
{
    setPrintableHeight(page, 300);
    band(Kind::PageHeader, 20, QStringLiteral("Başlık [Page#]"));
    Band *header = band(Kind::ColumnHeader, 20, QStringLiteral("Adı"));
    header->setReprintOnNewPage(true);
    band(Kind::MasterData, 50, QStringLiteral("[frDB.\"ADI\"]"));
    band(Kind::PageFooter, 20, QStringLiteral("Alt [Page#]"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 2u);
    EXPECT_EQ(textsOf(prepared->pages[0]), QStringList({"Başlık 1", "Adı", "Ali", "Veli", "Ayşe", "Can", "Alt 1"}));
    EXPECT_EQ(textsOf(prepared->pages[1]), QStringList({"Başlık 2", "Adı", "Deniz", "Ece", "Fatma", "Alt 2"}));
    // The footer is expected at the bottom edge of the printable area on both pages, although the
    // second has room left after its three rows.
    const double footerTop = top() + 300 - 20;
    for (const PreparedPage &p : prepared->pages) {
        for (const PageItem &item : p.items) {
            if (item.text.startsWith(QLatin1String("Alt"))) {
                EXPECT_NEAR(item.rect.top(), footerTop, 1e-6);
            } else {
                EXPECT_LE(item.rect.bottom(), footerTop + 1e-6) << item.text.toStdString();
            }
        }
        EXPECT_NEAR(itemWithText(p, QStringLiteral("Adı"))->rect.top(), top() + 20, 1e-6);
    }

    // Without the flag the column header prints once, above the first row.
    header->setReprintOnNewPage(false);
    // The same design is prepared afresh, so the only difference from the first result is the
    // flag.
    const auto once = prepare();
    ASSERT_TRUE(once);
    EXPECT_EQ(textsOf(once->pages[1]), QStringList({"Başlık 2", "Deniz", "Ece", "Fatma", "Alt 2"}));
}

// The first page holds the title and two rows, 20 + 2 * 40 = 100 of 120 units. Later pages lose 40
// to header and footer and again take two rows, so seven rows need 2 + 2 + 2 + 1, four pages.
TEST_F(PageFlow, PageHeaderAndFooterLeaveTheFirstPageWhenFlagged)
{
    setPrintableHeight(page, 120);
    band(Kind::ReportTitle, 20, QStringLiteral("Başlık"));
    band(Kind::PageHeader, 20, QStringLiteral("Üst"))->setPrintOnFirstPage(false);
    band(Kind::MasterData, 40, QStringLiteral("[frDB.\"ADI\"]"));
    band(Kind::PageFooter, 20, QStringLiteral("Alt"))->setPrintOnFirstPage(false);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 4u);
    EXPECT_EQ(textsOf(prepared->pages[0]), QStringList({"Başlık", "Ali", "Veli"}));
    EXPECT_EQ(textsOf(prepared->pages[1]), QStringList({"Üst", "Ayşe", "Can", "Alt"}));
    EXPECT_EQ(textsOf(prepared->pages[3]), QStringList({"Üst", "Fatma", "Alt"}));
}

TEST_F(PageFlow, AStretchingTextGrowsItsBandAndTheBandsBelowMoveDown)
{
    const QString longText = QStringLiteral("Bu satış kaydının açıklaması bir satıra sığmayacak kadar uzundur ve alt satırlara taşar.");
    Band *data = band(Kind::MasterData, 20);
    data->setStretch(true);
    // Only the row with ID 1 gets the long text; the others show the short name. That puts a grown
    // band directly above one of normal height.
    TextObject *note = addText(data, QStringLiteral("[IIF(frDB.\"ID\" = 1, '%1', frDB.\"ADI\")]").arg(longText), 0, 120);
    note->setStretchMode(StretchMode::Stretch);
    TextObject *side = addText(data, QStringLiteral("[frDB.\"ID\"]"), 200, 40);
    side->setStretchMode(StretchMode::MaxHeight);

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    const PreparedPage &p = prepared->pages[0];
    const PageItem *first = itemWithText(p, longText);
    const PageItem *second = itemWithText(p, QStringLiteral("Veli"));
    ASSERT_TRUE(first && second);
    // Measured with the layout function itself rather than a fixed number, so the expectation
    // follows the font in use.
    const double grown = textBoxHeight(longText, note->font(), 120, true);
    EXPECT_GT(grown, 3 * 12);  // several lines of a 10-point font
    EXPECT_DOUBLE_EQ(first->rect.height(), grown);
    // Rows follow each other without a gap, so the second starts exactly where the grown first one
    // ends.
    EXPECT_DOUBLE_EQ(second->rect.top(), first->rect.top() + grown);
    EXPECT_DOUBLE_EQ(second->rect.height(), 20);
    // The object that stretches to the band's height follows it.
    EXPECT_DOUBLE_EQ(itemWithText(p, QStringLiteral("1"))->rect.height(), grown);

    // A band that does not stretch keeps its height, and so do its objects.
    data->setStretch(false);
    const auto fixed = prepare();
    ASSERT_TRUE(fixed);
    EXPECT_DOUBLE_EQ(itemWithText(fixed->pages[0], longText)->rect.height(), 20);
    EXPECT_DOUBLE_EQ(itemWithText(fixed->pages[0], QStringLiteral("Veli"))->rect.top(), top() + 20);
}

// The summary of 500 units cannot fit under the title, so it moves to a fresh page. There it still
// exceeds the 200 - 20 = 180 units above the footer and is clipped at that height instead of
// running on to a third page.
TEST_F(PageFlow, ABandTallerThanAPageStartsAPageAndIsCutAtItsEnd)
{
    setPrintableHeight(page, 200);
    band(Kind::ReportTitle, 20, QStringLiteral("Başlık"));
    Band *summary = band(Kind::ReportSummary, 500, QStringLiteral("Uzun"));
    // 400 lies well below the cut at 180, so this text must end up outside the visible part.
    addText(summary, QStringLiteral("Görünmez"))->setTop(400);
    band(Kind::PageFooter, 20, QStringLiteral("Alt"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 2u);
    EXPECT_EQ(textsOf(prepared->pages[0]), QStringList({"Başlık", "Alt"}));
    const PreparedPage &second = prepared->pages[1];
    const PageItem *tall = itemWithText(second, QStringLiteral("Uzun"));
    ASSERT_TRUE(tall);
    EXPECT_NEAR(tall->rect.top(), top(), 1e-6);
    EXPECT_NEAR(tall->clip.top(), top(), 1e-6);
    EXPECT_NEAR(tall->clip.bottom(), top() + 200 - 20, 1e-6);
    // What lies below the cut is clipped away entirely.
    const PageItem *below = itemWithText(second, QStringLiteral("Görünmez"));
    ASSERT_TRUE(below);
    // The item stays in the page's list; it is the clip rectangle, which does not meet the item's
    // own, that hides it.
    EXPECT_FALSE(below->clip.intersects(below->rect));
}

// The first group stays below the title. Breaking before it as well would leave a page with
// nothing but the title.
TEST_F(PageFlow, AGroupThatStartsANewPageDoesSoFromItsSecondGroupOn)
{
    band(Kind::ReportTitle, 20, QStringLiteral("Başlık"));
    band(Kind::GroupHeader, 20, QStringLiteral("[frDB.\"BOLGE\"]"))->setCondition(QStringLiteral("frDB.\"BOLGE\""));
    // Takes the group header just added, so this has to come before the next band is created.
    page->bands().last()->setStartNewPage(true);
    band(Kind::MasterData, 20, QStringLiteral("[frDB.\"ADI\"]"));

    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    ASSERT_EQ(prepared->pages.size(), 2u);
    EXPECT_EQ(textsOf(prepared->pages[0]), QStringList({"Başlık", "Ege", "Ali", "Veli", "Ayşe"}));
    EXPECT_EQ(textsOf(prepared->pages[1]), QStringList({"Marmara", "Can", "Deniz", "Ece", "Fatma"}));
}

// With 100 units of height and a footer of 20, two rows of 40 fit on a page, so seven rows make
// four pages. The number of rows walked tells whether the data was read once (7) or twice (14).
TEST_F(PageFlow, TotalPagesShowsTheFinalCountOnEveryPageAndOnlyAReportThatNeedsItIsPreparedTwice)
{
    setPrintableHeight(page, 100);
    band(Kind::MasterData, 40, QStringLiteral("[frDB.\"ADI\"]"));
    Band *footer = band(Kind::PageFooter, 20, QStringLiteral("Sayfa : [Page#]/[TotalPages#]"));

    const struct {
        const char *name;
        QString lastText;  // of the footer, which a second text may join
        int rowsWalked;
    } cases[] = {
        {"the count alone waits for the end", {}, 7},
        {"a count inside a condition needs a second pass", QStringLiteral("[IIF(<Page#> = <TotalPages#>, 'son', '')]"), 14},
    };
    // The order of the cases matters: the text added for the second stays in the footer, so the
    // case without it has to run first.
    for (const auto &c : cases) {
        if (!c.lastText.isEmpty())
            addText(footer, c.lastText, 400, 100);
        ReportPreparation preparation(report);
        int rows = 0;
        // Keeps the last row count reported. It goes on counting through a second pass, which is
        // how 14 can show up for seven rows.
        preparation.onProgress = [&](int r, int) { rows = r; };
        ASSERT_EQ(preparation.run(), PreparationOutcome::Finished) << preparation.errorText().toStdString();
        const auto prepared = preparation.result();
        ASSERT_EQ(prepared->pages.size(), 4u) << c.name;
        for (int i = 0; i < 4; ++i) {
            const QStringList texts = textsOf(prepared->pages[size_t(i)]);
            EXPECT_TRUE(texts.contains(QStringLiteral("Sayfa : %1/4").arg(i + 1))) << c.name << " " << i;
            if (!c.lastText.isEmpty()) {
                // The condition holds where page number and count are equal, so only the fourth
                // page, index 3, may show the word.
                EXPECT_EQ(texts.contains(QStringLiteral("son")), i == 3) << c.name << " " << i;
            }
        }
        EXPECT_EQ(rows, c.rowsWalked) << c.name;
    }
}
