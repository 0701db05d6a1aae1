/*
 * Checks the rows offered for a dot-matrix page's characters and lines per inch, and how
 * applyValue takes or refuses a value for them, with no editor or window involved.
 */
#include "designer/PropertyRows.h"

#include "engine/Report.h"
#include "engine/ReportPage.h"

#include <gtest/gtest.h>

using namespace report;

// A dot-matrix page's pitch is edited like its margins: under "Sayfa", refused when negative.
TEST(DotMatrixPageRows, ThePitchHasItsRowsAndANegativeOneIsRefused)
{
    QStringList pageRows;
    for (const PropertyRow &row : propertyRows(Kind::DotMatrixPage))
        if (row.category == QStringLiteral("Sayfa"))
            pageRows << row.caption;
    EXPECT_TRUE(pageRows.contains(QStringLiteral("İnçte Karakter"))) << pageRows.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pageRows.contains(QStringLiteral("İnçte Satır")));
    for (const PropertyRow &row : propertyRows(Kind::ReportPage))
        EXPECT_NE(row.prop, Prop::CharactersPerInch) << "a printed page has no pitch";

    Report report;
    ReportPage *page = report.addPage(Kind::DotMatrixPage);
    // applyValue returns the reason for a refusal as text, so an empty result means that the value
    // was set.
    EXPECT_TRUE(applyValue(*page, Prop::CharactersPerInch, QStringLiteral("12")).isEmpty());
    EXPECT_EQ(page->charactersPerInch(), 12);
    // "-6" is refused with a text, and the page keeps the 6 lines per inch it started with.
    EXPECT_FALSE(applyValue(*page, Prop::LinesPerInch, QStringLiteral("-6")).isEmpty());
    EXPECT_EQ(page->linesPerInch(), 6) << "the refused value changed nothing";
}
