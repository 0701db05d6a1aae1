/*
 * Checks the report page built from a description of a grid: which bands it gets and in what
 * order, how the columns share the width, and which texts and formats land in them. A test edits
 * the fixture's view or settings, calls build() and reads the report's second page through small
 * lookup helpers. Building also writes back, into the columns' tags and the unset titles of the
 * settings, and a test that builds more than once clears the report in between. The last test
 * needs no page and asks the tool for report values by name.
 */
#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "grid/GridPageSettings.h"
#include "tool/GridReportLayout.h"
#include "tool/ReportToolDM.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;

namespace {

// bound marks a column that has a field. visible stays at its default, which the tests rely on
// being shown.
GridViewColumn column(const QString &field, const QString &caption, int width)
{
    GridViewColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.bound = true;
    return c;
}

// Sorted by top, because the result stands for the order on paper, whatever order page.bands()
// has. The sort works on a copy and is stable, so bands with the same top keep the page's order.
QList<Kind> bandKinds(const ReportPage &page)
{
    QList<Band *> bands = page.bands();
    std::stable_sort(bands.begin(), bands.end(), [](const Band *a, const Band *b) { return a->top() < b->top(); });
    QList<Kind> kinds;
    for (const Band *b : bands)
        kinds << b->kind();
    return kinds;
}

// nth counts from 0 and drops by one at a band of the wanted kind alone, since && stops at another
// kind. With nth 1 the first group header lowers it to 0 and the second is returned. Too few bands
// give nullptr; the band stays the page's own.
Band *bandOf(const ReportPage &page, Kind kind, int nth = 0)
{
    for (Band *b : page.bands())
        if (b->kind() == kind && nth-- == 0)
            return b;
    return nullptr;
}

// i counts the band's objects of whatever type. An index past the end gives a null from value(),
// and the cast then gives null too, as it does for an object that is not a text.
TextObject *textAt(const Band *band, int i)
{
    return dynamic_cast<TextObject *>(band->objects().value(i));
}

// Skips objects that are not texts, so a position in this list can differ from the index textAt
// takes.
QStringList texts(const Band *band)
{
    QStringList out;
    for (ReportObject *o : band->objects())
        if (auto *t = dynamic_cast<TextObject *>(o))
            out << t->text();
    return out;
}

} // namespace

// A grid of three columns (code, name, amount) on the tool's default printout settings.
class GridLayout : public ::testing::Test {
protected:
    // The widths add up to 400, which the scale in the width test is worked from. It is also
    // called by hand to restore the columns between builds.
    void SetUp() override
    {
        view.columns = {column(QStringLiteral("KODU"), QStringLiteral("Kodu"), 100),
                        column(QStringLiteral("ADI"), QStringLiteral("Adı"), 200),
                        column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 100)};
        view.columns[2].fieldType = TFieldType::ftFloat;
        view.columns[2].fieldAlignment = HAlign::Right;
        view.columns[2].alignment = HAlign::Right;
    }

    // The layout object lives just for this call; what it made stays in report, view and settings.
    // Page 0 is the data page, so the printed one is at 1. Don't use the reference after
    // report.clear().
    ReportPage &build(int kind = kLaserLayout)
    {
        GridReportLayout layout(report, kind, view, settings);
        layout.reportCaption = QStringLiteral("Satışlar");
        layout.logoFile = logoFile;
        layout.build();
        return *report.pages().at(1);
    }

    Report report;
    GridViewDescription view;
    GridPageSettings settings = TfReportToolDM::gridLinkDefaults();
    QString logoFile;
};

TEST_F(GridLayout, BandsFollowTheGroupingOneBelowTheOther)
{
    struct Row {
        const char *name;
        QList<int> grouped;
    };
    // {1, 0} groups by ADI first and KODU second, the reverse of the column order, so the check on
    // the outermost group can tell grouping order from column order.
    for (const Row &row : {Row{"no_grouping", {}}, Row{"one_grouped_column", {1}}, Row{"two_grouped_columns", {1, 0}}}) {
        SCOPED_TRACE(row.name);
        // build() returns the page at index 1, which has to be the one made in this pass.
        report.clear();
        SetUp();
        view.groupedColumns = row.grouped;
        view.columns[2].groupFooter = {SummaryKind::Sum, QString()};
        const ReportPage &page = build();
        // Two grouped columns give ten bands: title, page header, two group headers, data, footer,
        // two group footers, summary and page footer.
        QList<Kind> expected{Kind::ReportTitle, Kind::PageHeader};
        for (int i = 0; i < row.grouped.size(); ++i)
            expected << Kind::GroupHeader;
        expected << Kind::MasterData << Kind::Footer;
        for (int i = 0; i < row.grouped.size(); ++i)
            expected << Kind::GroupFooter;
        expected << Kind::ReportSummary << Kind::PageFooter;
        EXPECT_EQ(bandKinds(page), expected);
        EXPECT_EQ(report.pages().at(0)->name(), QStringLiteral("Data"));
        EXPECT_TRUE(report.pages().at(0)->isDataPage());
        EXPECT_EQ(bandOf(page, Kind::MasterData)->name(), QStringLiteral("MasterData1"));
        EXPECT_EQ(bandOf(page, Kind::MasterData)->dataSetName(), QStringLiteral("MasterDataSet"));
        if (row.grouped.size() == 2) {
            EXPECT_EQ(bandOf(page, Kind::GroupHeader, 0)->condition(), QStringLiteral("MasterDataSet.\"ADI\""))
                << "the first grouped column is the outermost";
            EXPECT_EQ(textAt(bandOf(page, Kind::GroupHeader, 1), 0)->text(),
                      QStringLiteral("Kodu : [MasterDataSet.\"KODU\"]"));
            // The whole list is one text, so the columns without a group summary add none to the
            // band.
            EXPECT_EQ(texts(bandOf(page, Kind::GroupFooter, 1)),
                      QStringList{QStringLiteral("[SUM(<MasterDataSet.\"TUTAR\">,MasterData1)]")});
        }
    }
}

TEST_F(GridLayout, ColumnsShareThePrintableWidthAndTheirCaptionsStandInside)
{
    GridViewColumn loose = column(QStringLiteral("YOK"), QStringLiteral("Yok"), 300);
    loose.bound = false;
    GridViewColumn hidden = column(QStringLiteral("GIZLI"), QStringLiteral("Gizli"), 300);
    hidden.visible = false;
    // The columns now stand as KODU, YOK, GIZLI, ADI, TUTAR, which is why ADI is at 3 and TUTAR at
    // 4 below.
    view.columns.insert(1, loose);
    view.columns.insert(2, hidden);
    view.columns[4].footer = {SummaryKind::Count, QString()};
    const ReportPage &page = build();

    // A4 landscape less 8 mm margins is 28.1 cm, 1062 units; 400 units of grid width.
    EXPECT_EQ(CmToPixels(28.1), 1062);
    // The two extra columns of 300 take no part in the sum, or it would be 1000. The scale is
    // 2.655, so the lefts are 0, 265.5 and 796.5, and the widths 265.5, 531 and 265.5 fill the
    // 1062 units.
    const double scale = 1062.0 / 400;
    const Band *data = bandOf(page, Kind::MasterData);
    ASSERT_EQ(data->objects().size(), 3) << "no text for a column without a field or a hidden one";
    const QList<double> lefts{0, 100 * scale, 300 * scale};
    const QList<double> widths{100 * scale, 200 * scale, 100 * scale};
    const QStringList fields{QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR")};
    const Band *header = bandOf(page, Kind::PageHeader);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TextObject *cell = textAt(data, i);
        EXPECT_EQ(cell->text(), QStringLiteral("[MasterDataSet.\"%1\"]").arg(fields[i]));
        EXPECT_NEAR(cell->left(), lefts[i], 1e-9);
        EXPECT_NEAR(cell->width(), widths[i], 1e-9);
        const TextObject *caption = textAt(header, 2 + i);   // after the header's left and centre texts
        // The captions' bottom lines are kept apart by small gaps: the first runs from 0 to 263.5,
        // and the second starts at 267.5 instead of 265.5.
        EXPECT_NEAR(caption->left(), i == 0 ? lefts[i] : lefts[i] + 2, 1e-9);
        EXPECT_NEAR(caption->width(), i == 2 ? widths[i] : widths[i] - 2, 1e-9);
        EXPECT_EQ(caption->frame().lines, int(FrameBottom));
    }
    EXPECT_EQ(view.columns[0].tag, 0);
    // 265.5 becomes 265, and 796.5 below becomes 796. The tags are written into the fixture's own
    // view by the build.
    EXPECT_EQ(view.columns[3].tag, 265) << "each column's left, its fraction dropped, is its tag";
    EXPECT_EQ(view.columns[4].tag, 796);
    // A count names the data band alone, where a sum also names its field.
    EXPECT_EQ(texts(bandOf(page, Kind::Footer)).value(0), QStringLiteral("[COUNT(MasterData1)]"));
    EXPECT_EQ(textAt(data, 2)->hAlign(), HAlign::Right);
}

TEST_F(GridLayout, WithoutAShownColumnThatHasAFieldOrAWidthTheBandsStandEmpty)
{
    // The widths' sum divided the printable width: nothing to share made the scale infinite.
    for (const char *name : {"no_column_with_a_field", "no_column_with_a_width"}) {
        SCOPED_TRACE(name);
        report.clear();
        for (GridViewColumn &c : view.columns) {
            if (QLatin1String(name) == QLatin1String("no_column_with_a_field"))
                c.bound = false;
            else
                c.width = 0;
        }
        const ReportPage &page = build();
        // The six bands are those of a page without grouping: title, page header, data, footer,
        // summary and page footer. They are made even when no column fills them.
        EXPECT_EQ(bandKinds(page).size(), 6);
        EXPECT_TRUE(bandOf(page, Kind::MasterData)->objects().isEmpty());
        EXPECT_EQ(bandOf(page, Kind::PageHeader)->objects().size(), 2) << "only the header's own texts";
    }
}

TEST_F(GridLayout, PageSettingsGiveThePageTheMarginBandsAndTheTitles)
{
    // 12.7 tells cutting from rounding, which would give 13.
    settings.marginLeft = 12.7;
    settings.landscape = false;
    // These are the printout's own page words; in the footer band they have to come out as [Page#]
    // and [TotalPages#].
    settings.footerTexts[0] = QStringLiteral("Sayfa [Sayfa #] / [Toplam Sayfalar]");
    const ReportPage &page = build();
    EXPECT_EQ(page.orientation(), Orientation::Portrait);
    EXPECT_EQ(page.leftMargin(), 12) << "whole millimetres";
    EXPECT_EQ(page.rightMargin(), 8);
    for (Kind kind : {Kind::PageHeader, Kind::ReportSummary, Kind::PageFooter})
        EXPECT_DOUBLE_EQ(bandOf(page, kind)->height(), 31.5);

    // The build fills this title in the settings themselves, not just on the page, so a later
    // printout from the same settings has it too.
    EXPECT_EQ(settings.headerTexts[2], QStringLiteral("[Date] [Time]")) << "the printout keeps the filled title";
    EXPECT_EQ(settings.footerTexts[2], QStringLiteral("Sayfa : [Page#]/[TotalPages#]"));
    // The centre text is empty but still has its object, so the right one stays third.
    EXPECT_EQ(texts(bandOf(page, Kind::PageFooter)),
              (QStringList{QStringLiteral("Sayfa [Page#] / [TotalPages#]"), QString(),
                           QStringLiteral("Sayfa : [Page#]/[TotalPages#]")}))
        << "the printout's page words become the report's";
    const QStringList title = texts(bandOf(page, Kind::ReportTitle));
    EXPECT_EQ(title, (QStringList{QStringLiteral("[FirmaUnvanı]"), QStringLiteral("[Date] [Time]"),
                                  QStringLiteral("Satışlar"), QStringLiteral("[ReportFilterText]")}));
    EXPECT_EQ(texts(bandOf(page, Kind::ReportSummary)), QStringList{QStringLiteral("Listelenen [MasterData1.Dataset.RecordCount]")});

    // The second build starts from an empty report, so that build() returns the new page. The
    // settings keep what the first one filled in.
    report.clear();
    settings.headerTexts[2] = QStringLiteral("Özel");
    EXPECT_EQ(texts(bandOf(build(), Kind::ReportTitle)).value(1), QStringLiteral("Özel")) << "a given title stays";
}

TEST_F(GridLayout, EditorsGiveTheirDisplayFormats)
{
    // A reference into the view, so these changes reach the layout when build() hands the view
    // over.
    GridViewColumn &money = view.columns[2];
    money.editor = GridEditorKind::Currency;
    money.displayFormat = QStringLiteral(",0.00 TL;-,0.00 TL");
    money.footer = {SummaryKind::Sum, QString()};
    view.columns[0].editor = GridEditorKind::Date;
    view.columns[0].displayFormat = QStringLiteral("dd.mm.yyyy");
    const ReportPage &page = build();
    const DisplayFormat cell = textAt(bandOf(page, Kind::MasterData), 2)->displayFormat();
    EXPECT_EQ(cell.kind, FormatKind::Numeric);
    // The short grouping form ,0.00 is widened to #,##0.00 in both the positive and the negative
    // section, and the TL text is kept.
    EXPECT_EQ(cell.format, QStringLiteral("#,##0.00 TL;-#,##0.00 TL"));
    // With these separators 1234.5 prints as 1.234,50 TL.
    EXPECT_EQ(cell.decimalSeparator, QStringLiteral(","));
    EXPECT_EQ(cell.thousandSeparator, QStringLiteral("."));
    // Index 1 because the summary is the footer's second object, although it is the first of its
    // texts.
    const DisplayFormat sum = textAt(bandOf(page, Kind::Footer), 1)->displayFormat();
    EXPECT_EQ(sum.format, cell.format);
    EXPECT_TRUE(sum.decimalSeparator.isEmpty()) << "a summary takes the program's separators";
    const DisplayFormat date = textAt(bandOf(page, Kind::MasterData), 0)->displayFormat();
    EXPECT_EQ(date.kind, FormatKind::DateTime);
    EXPECT_EQ(date.format, QStringLiteral("dd.mm.yyyy"));
}

TEST_F(GridLayout, TheDotMatrixKindUsesCharacterTextsAndTallerBands)
{
    // One grouped column is needed for the page to have a group header to measure.
    view.groupedColumns = {0};
    view.columns[2].footer = {SummaryKind::Sum, QString()};
    const ReportPage &page = build(kDotMatrixLayout);
    EXPECT_TRUE(page.isDotMatrix());
    EXPECT_EQ(bandOf(page, Kind::MasterData)->objects().value(0)->kind(), Kind::DotMatrixText);
    EXPECT_DOUBLE_EQ(bandOf(page, Kind::GroupHeader)->height(), 40);
    const Band *footer = bandOf(page, Kind::Footer);
    EXPECT_DOUBLE_EQ(footer->height(), 40);
    // textAt finds it because a dot-matrix text is a TextObject as well. The top of 20 puts it in
    // the lower half of the 40-unit band.
    EXPECT_DOUBLE_EQ(textAt(footer, 1)->top(), 20) << "a summary stands at the footer's bottom";
}

TEST_F(GridLayout, ALogoTakesTheFirmsPlaceAtTheTitlesTop)
{
    // The folder is deleted when dir goes out of scope, so the build has to happen while it is
    // alive.
    QTemporaryDir dir;
    logoFile = dir.filePath(QStringLiteral("logo.jpg"));
    QImage image(120, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(logoFile, "JPG"));
    const Band *title = bandOf(build(), Kind::ReportTitle);
    // The picture takes the first place among the title's objects, where the firm's text stands
    // without a logo. The date text and the caption therefore keep the indexes 1 and 2.
    auto *logo = dynamic_cast<PictureObject *>(title->objects().value(0));
    ASSERT_NE(logo, nullptr);
    EXPECT_DOUBLE_EQ(logo->width(), 120);
    EXPECT_DOUBLE_EQ(title->height(), 90);
    EXPECT_FALSE(texts(title).contains(QStringLiteral("[FirmaUnvanı]")));
    // The image is 40 pixels high and the caption starts 2 units further down, at 42.
    EXPECT_DOUBLE_EQ(textAt(title, 2)->top(), 42) << "the caption below the logo";
}

TEST(ReportToolValues, TheFilterTextAndTheFirmsTitleAreEmpty)
{
    struct Row {
        const char *name;
        bool answered;
    };
    // Upper and lower case are alike for the plain letters, but the dotless ı has to be there as
    // it is: FIRMAUNVANı is answered and FIRMAUNVANI is not.
    for (const auto &[name, answered] : {Row{"ReportFilterText", true}, Row{"REPORTFILTERTEXT", true},
                                         Row{"FirmaUnvanı", true}, Row{"FIRMAUNVANı", true}, Row{"FIRMAUNVANI", false},
                                         Row{"Firma", false}}) {
        SCOPED_TRACE(name);
        // Starts as 1 so that an answer which left the value alone would not pass for an empty
        // string.
        QVariant value = 1;
        // The names hold a letter outside ASCII, so they are read as UTF-8.
        EXPECT_EQ(TfReportToolDM::frxGetValue(QString::fromUtf8(name), &value), answered);
        if (answered)
            EXPECT_EQ(value, QVariant(QString()));
    }
}
