/*
 * Tests the report model on its own, without a database or a preparation. The tests build small
 * reports in memory and check naming and lookup, sheet sizes, variables, the property and kind
 * tables and what clearing keeps. Names are looked up without regard to case throughout, so
 * several checks ask for a name in a different case from the one it was given.
 */
#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"
#include "engine/Variable.h"
#include "engine/Vocabulary.h"

#include <gtest/gtest.h>

using namespace report;

TEST(ReportModel, NewObjectsGetTheFirstFreeNameOfTheirKindInTheWholeReport)
{
    Report r;
    ReportPage *data = r.addPage(Kind::DataPage);
    ReportPage *page = r.addPage();
    EXPECT_EQ(data->name(), QStringLiteral("Data"));
    EXPECT_EQ(page->name(), QStringLiteral("Page1"));
    Band *title = page->addBand(Kind::ReportTitle);
    Band *master = page->addBand(Kind::MasterData);
    EXPECT_EQ(master->name(), QStringLiteral("MasterData1"));
    EXPECT_EQ(page->addBand(Kind::MasterData)->name(), QStringLiteral("MasterData2"));
    // The name comes from the kind's own base word, which for a column header is Header.
    EXPECT_EQ(page->addBand(Kind::ColumnHeader)->name(), QStringLiteral("Header1"));
    // Names are unique across bands, compared without regard to case.
    title->add<TextObject>(Kind::Text)->setName(QStringLiteral("memo1"));
    EXPECT_EQ(master->add<TextObject>(Kind::Text)->name(), QStringLiteral("Memo2"));
    EXPECT_EQ(title->add<TextObject>(Kind::Text)->name(), QStringLiteral("Memo3"));
    EXPECT_EQ(r.find<TextObject>(QStringLiteral("MEMO1")), title->objects().first());
    // Lookup also goes by type: Memo2 exists, but it is a text and not a band, so the result is
    // null.
    EXPECT_EQ(r.find<Band>(QStringLiteral("Memo2")), nullptr);
    EXPECT_EQ(r.find<TextObject>(QStringLiteral("Memo2"))->band(), master);
}

TEST(ReportModel, PaperCodesAndOrientationSetTheSheet)
{
    Report r;
    ReportPage *page = r.addPage();
    EXPECT_EQ(page->paperSize(), 9);
    EXPECT_EQ(page->paperWidth(), 210);
    page->setPaperSize(11);
    EXPECT_EQ(page->paperWidth(), 148);
    EXPECT_EQ(page->paperHeight(), 210);
    page->setOrientation(Orientation::Landscape);
    EXPECT_EQ(page->paperWidth(), 210);
    EXPECT_EQ(page->paperHeight(), 148);
    // The orientation set before still applies, so the sheet comes out 297 wide and not 210. The
    // custom code that follows keeps the size the page already has.
    page->setPaperSize(9);  // landscape A4
    EXPECT_EQ(page->paperWidth(), 297);
    page->setPaperSize(ReportPage::kCustomPaper);
    EXPECT_EQ(page->paperWidth(), 297);
    page->setMargins(10, 5, 10, 5);
    // The first and third margins come off the width, 297 - 20 = 277 mm, the second and fourth off
    // the height, 210 - 10 = 200 mm.
    EXPECT_DOUBLE_EQ(page->printableWidth(), millimetresToUnits(277));
    EXPECT_DOUBLE_EQ(page->printableHeight(), millimetresToUnits(200));
    EXPECT_NEAR(millimetresToUnits(25.4), 96.0, 1e-9);
}

// An expression is unquoted only when it is one literal as a whole, with doubled quotes inside
// turned into single ones. 'a' + 'b' begins and ends with a quote too, but is two literals and
// stays as written.
TEST(ReportModel, AVariablesTextIsItsQuotedLiteralUnquoted)
{
    Report r;
    const struct {
        const char *expression;
        const char *text;
    } cases[] = {
        {"'SELECT * FROM F WHERE T=''A'''", "SELECT * FROM F WHERE T='A'"},
        {"ID;KOD", "ID;KOD"},
        {"''", ""},
        {"'a' + 'b'", "'a' + 'b'"},
    };
    for (const auto &c : cases) {
        r.setVariable(QStringLiteral("V"), QString::fromUtf8(c.expression));
        EXPECT_EQ(r.variableText(QStringLiteral("v")), QString::fromUtf8(c.text)) << c.expression;
    }
    // Setting V again in each case replaced its value instead of adding a variable.
    EXPECT_EQ(r.variables().size(), 1);
    EXPECT_TRUE(r.variableText(QStringLiteral("YOK")).isEmpty());
}

TEST(ReportModel, EveryPropertyHasADefaultInItsOwnForm)
{
    // Walks the enum by number, so a newly added property is covered without touching the test.
    // Formatting the parsed default must give back the text it was declared with.
    for (int p = 0; p < int(Prop::Count); ++p) {
        const PropertyInfo &info = vocabulary::propertyInfo(Prop(p));
        EXPECT_TRUE(vocabulary::defaultValue(Prop(p)).isValid()) << info.attribute;
        EXPECT_EQ(vocabulary::formatValue(info, vocabulary::defaultValue(Prop(p))), QString::fromLatin1(info.defaultText))
            << info.attribute;
    }
    // Starts at 1, leaving out the kind numbered 0. The way from kind to element name and back
    // only works if no two of these kinds share a name.
    for (int k = 1; k < int(Kind::Count); ++k)
        EXPECT_EQ(vocabulary::kindOfElement(QString::fromLatin1(vocabulary::kindInfo(Kind(k)).element)), Kind(k));
}

TEST(ReportModel, ClearingLeavesAnEmptyDesignButKeepsTheRunsBindings)
{
    Report r;
    r.addPage()->addBand(Kind::MasterData);
    // A null dataset is enough here, as only the binding is examined. The final false is the
    // setting that opensDataSet() reports, and it has to survive clear() along with the name.
    r.bindDataSet(QStringLiteral("frDB"), nullptr, false);
    r.clear();
    EXPECT_TRUE(r.pages().isEmpty());
    EXPECT_NE(r.findLink(QStringLiteral("FRDB")), nullptr);
    EXPECT_FALSE(r.findLink(QStringLiteral("frDB"))->opensDataSet());
}
