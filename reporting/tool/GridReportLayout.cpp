/*
 * Builds a banded report from the description of a grid and the page settings of its printout.
 * build runs the steps in a fixed order, each placing its band at the running top m_y and then
 * moving m_y on. Later steps lean on earlier ones: the page must exist before any band, the data
 * step puts its captions into the page header, and the group footers reuse the columns, total
 * width and left positions that the data step worked out. The helpers at the top write the
 * report's expressions and set fonts and colours. Both the view and the settings are written to
 * along the way.
 */
#include "tool/GridReportLayout.h"

#include "engine/Band.h"
#include "engine/DotMatrix.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Units.h"
#include "grid/GridPageSettings.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>

using namespace report;

namespace {

const QString kDataSet = QStringLiteral("MasterDataSet");
const QString kDateAndTime = QStringLiteral("[Date] [Time]");
const QString kPageOfPages = QStringLiteral("Sayfa : [Page#]/[TotalPages#]");

// A length of the printout's settings in thousandths of a millimetre, as the printer has it.
int thousandths(double mm)
{
    // Rounds to the nearest whole, so a product that falls a hair short of an integer is not cut
    // down by the integer divisions the callers apply.
    return int(std::lround(mm * 1000));
}

// The field of the report's dataset as an expression: MasterDataSet."F".
QString fieldReference(const QString &field)
{
    return kDataSet + QStringLiteral(".\"") + field + QLatin1Char('"');
}

// A text of the grid printout's page header or footer as the layout writes it: the
// printout's words for the page, the page count and the moment of printing become the
// report's own.
QString pageText(QString text)
{
    static const std::pair<const char *, const char *> words[] = {
        {"[Sayfa #]", "[Page#]"},         {"[Page #]", "[Page#]"},       {"[Toplam Sayfalar]", "[TotalPages#]"},
        {"[Total Pages]", "[TotalPages#]"}, {"[Tarih Yazdırma]", "[Date]"}, {"[Date Printed]", "[Date]"},
        {"[Saat Yazdırma]", "[Time]"},    {"[Time Printed]", "[Time]"},
    };
    // The replacements contain none of the words searched for, so a text already in the report's
    // form, such as "[Page#]", passes through unchanged. A text with none of the words does too.
    for (const auto &[grid, report] : words)
        text.replace(QString::fromUtf8(grid), QString::fromUtf8(report), Qt::CaseInsensitive);
    return text;
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Adds bold to the font's other styles, which stay set.
void makeBold(TextObject *t)
{
    FontDef f = t->font();
    f.style |= FontBold;
    t->setFont(f);
}

// Clears every style, not bold alone.
void makeRegular(TextObject *t)
{
    FontDef f = t->font();
    f.style = 0;
    t->setFont(f);
}

void setSize(TextObject *t, double size)
{
    FontDef f = t->font();
    f.size = size;
    t->setFont(f);
}

// A look of the grid: its colour and its font (the font's style and colour included).
void applyLook(TextObject *t, const std::optional<GridViewLook> &look)
{
    // Without a look the text keeps what it has. With one, the whole font is replaced, including a
    // size or style set before, which is why callers set the size after this call. An invalid
    // colour leaves the fill alone.
    if (!look)
        return;
    if (look->colour.isValid())
        t->setFill(look->colour);
    t->setFont(look->font);
}

// Writes the aggregate the report evaluates over the data band. For a sum of field AMOUNT over
// MasterData1 it gives [SUM(<MasterDataSet."AMOUNT">,MasterData1)]. A count takes the band alone,
// since it counts rows and not values, and None gives an empty text.
QString summaryText(SummaryKind kind, const QString &field, const QString &dataBand)
{
    const QString value = QLatin1Char('<') + fieldReference(field) + QLatin1Char('>');
    switch (kind) {
    case SummaryKind::Sum:
        return QStringLiteral("[SUM(%1,%2)]").arg(value, dataBand);
    case SummaryKind::Min:
        return QStringLiteral("[MIN(%1,%2)]").arg(value, dataBand);
    case SummaryKind::Max:
        return QStringLiteral("[MAX(%1,%2)]").arg(value, dataBand);
    case SummaryKind::Count:
        return QStringLiteral("[COUNT(%1)]").arg(dataBand);
    case SummaryKind::Average:
        return QStringLiteral("[AVG(%1,%2)]").arg(value, dataBand);
    case SummaryKind::None:
        break;
    }
    return {};
}

} // namespace

int CmToPixels(double cm)
{
    // The cast drops the fraction: 21 cm is 793.7 units and gives 793.
    return int(kUnitsPerInch / 2.54 * cm);
}

GridReportLayout::GridReportLayout(Report &frx, int AFRReportType, GridViewDescription &view, GridPageSettings &page)
    : m_frx(frx), m_kind(AFRReportType), m_view(view), m_settings(page)
{
}

// The order matters, as the steps pass their results on through m_page, m_pageHeader,
// m_masterData, m_laidOut and m_total. A grouped column without a field is skipped in both group
// loops, so headers and footers stay equal in number.
void GridReportLayout::build()
{
    m_y = 0;
    CreateDesignPages();
    AddReportTitleBand();
    AddPageHeaderBand();
    for (int g : m_view.groupedColumns)
        if (m_view.columns.at(g).bound)
            AddGroupHeaderBand(m_view.columns.at(g));
    AddDataBands();
    // The engine pairs group footers with their headers from the innermost out.
    for (auto g = m_view.groupedColumns.crbegin(); g != m_view.groupedColumns.crend(); ++g)
        if (m_view.columns.at(*g).bound)
            AddGroupFooterBand();
    AddReportSummaryBand();
    AddPageFooterBand();
}

double GridReportLayout::fullWidth() const
{
    // The margins are in millimetres, and a millimetre is about 3.78 units, so the factor of four
    // takes off slightly more than the margins. With paper 210 mm wide and margins of 10 mm the
    // result is about 713.7, where printableWidth gives 718.
    return millimetresToUnits(m_page->paperWidth()) - 4 * (m_page->leftMargin() + m_page->rightMargin());
}

int GridReportLayout::printableWidth() const
{
    // A dot-matrix page prints whole characters: the room of its last column stays on it.
    if (dotMatrix())
        return int(characterGrid(*m_page).width());
    // The division by ten turns millimetres into centimetres: 210 less two margins of 10 is 190
    // mm, so 19 cm and 718 units.
    return CmToPixels((m_page->paperWidth() - m_page->leftMargin() - m_page->rightMargin()) / 10);
}

double GridReportLayout::marginBandHeight(double marginMm)
{
    // The integer division drops what is below a tenth of a millimetre before halving: 12.77 mm
    // becomes 12770, then 127, then 63.5.
    return double(thousandths(marginMm) / 100) / 2;
}

// Places the band at m_y but does not move m_y on; each caller does that with its own step,
// otherwise the next band would start at the same top.
Band *GridReportLayout::addBand(Kind kind, double height)
{
    Band *band = m_page->addBand(kind);
    band->setTop(m_y);
    band->setHeight(height);
    return band;
}

// The common start for the layout's texts: no word wrap, and size 8 except on a dot-matrix page,
// where the object keeps its own font size. Callers change the look afterwards.
TextObject *GridReportLayout::AddMemoView(Band *band)
{
    auto *memo = band->add<TextObject>(dotMatrix() ? Kind::DotMatrixText : Kind::Text);
    if (!dotMatrix())
        setSize(memo, 8);
    memo->setWordWrap(false);
    return memo;
}

PictureObject *GridReportLayout::AddPictureView(Band *band)
{
    return band->add<PictureObject>(Kind::Picture);
}

void GridReportLayout::CreateDesignPages()
{
    m_frx.addPage(Kind::DataPage)->setName(QStringLiteral("Data"));
    m_page = m_frx.addPage(dotMatrix() ? Kind::DotMatrixPage : Kind::ReportPage);
    m_page->setOrientation(m_settings.landscape ? Orientation::Landscape : Orientation::Portrait);
    // Margins are cut to whole millimetres, not rounded: 12.7 becomes 12. The width calculations
    // read them back from the page, so they have to be set before a band is laid out.
    const auto whole = [](double mm) { return double(thousandths(mm) / 1000); };
    m_page->setMargins(whole(m_settings.marginLeft), whole(m_settings.marginTop), whole(m_settings.marginRight),
                       whole(m_settings.marginBottom));
}

void GridReportLayout::AddReportTitleBand()
{
    Band *band = addBand(Kind::ReportTitle, 50);
    band->setStretch(true);
    double x = 0;
    // A missing logo file is no error and leads to the firm's title instead; a file that exists
    // but cannot be loaded stops the build.
    if (!logoFile.isEmpty() && QFileInfo(logoFile).isFile()) {
        PictureObject *logo = AddPictureView(band);
        if (!logo->loadPicture(logoFile))
            throw ReportError(QStringLiteral("The picture %1 cannot be read.").arg(logoFile));
        // The size comes from decoding the picture's own data, and one pixel is taken as one
        // report unit.
        const QSize size = QImage::fromData(logo->picture()).size();
        logo->setGeometry(0, 0, size.width(), size.height());
        band->setHeight(band->height() + size.height());
        // Despite its name this is the caption's top, two units below the logo. A logo 120 high
        // makes the band 170 high and puts the caption at 122; without a logo the caption starts
        // at 0.
        x = size.height() + 2;
    } else {
        TextObject *firm = AddMemoView(band);
        firm->setText(QStringLiteral("[FirmaUnvanı]"));
        firm->setGeometry(0, 49, fullWidth(), 20);
        firm->setAlign(BandAlign::Center);
        firm->setHAlign(HAlign::Left);
        makeRegular(firm);
        firm->setStretchMode(StretchMode::Stretch);
        band->setHeight(band->height() + firm->height());
    }

    TextObject *right = AddMemoView(band);
    // Read before AddPageHeaderBand fills a blank right text in the settings, so the same default
    // has to be chosen here.
    const QString rightTitle = m_settings.headerTexts[2];
    right->setText(blank(rightTitle) ? kDateAndTime : pageText(rightTitle));
    // Takes the band's height after the logo or the firm's title has enlarged it, so the text
    // covers the full band.
    right->setGeometry(0, 0, fullWidth(), band->height());
    right->setHAlign(HAlign::Right);
    makeBold(right);

    TextObject *caption = AddMemoView(band);
    caption->setText(reportCaption);
    caption->setGeometry(0, x, fullWidth(), 32);
    caption->setAutoWidth(true);
    caption->setAlign(BandAlign::Center);
    caption->setHAlign(HAlign::Center);
    caption->setVAlign(VAlign::Center);
    // The look comes first because it replaces the font; bold and size 16 then hold whatever the
    // grid's style says.
    applyLook(caption, m_view.styles.background);
    makeBold(caption);
    setSize(caption, 16);

    TextObject *filter = AddMemoView(band);
    filter->setText(QStringLiteral("[ReportFilterText]"));
    filter->setGeometry(0, 27, fullWidth(), 20);
    filter->setAlign(BandAlign::Width);
    filter->setHAlign(HAlign::Left);
    makeRegular(filter);
    filter->setStretchMode(StretchMode::Stretch);

    m_y += bandGap();
}

// The texts share one rectangle across the band and are told apart only by their alignment.
// `count` must not exceed three, the number of alignments and texts.
void GridReportLayout::addPageTexts(Band *band, const std::array<QString, 3> &texts, int count)
{
    const HAlign aligns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
    for (int i = 0; i < count; ++i) {
        TextObject *title = AddMemoView(band);
        title->setText(pageText(texts[size_t(i)]));
        title->setGeometry(0, 0, fullWidth(), band->height());
        title->setHAlign(aligns[i]);
        makeBold(title);
    }
}

void GridReportLayout::AddPageHeaderBand()
{
    // The default is written into the caller's settings and so remains there after the build.
    if (blank(m_settings.headerTexts[2]))
        m_settings.headerTexts[2] = kDateAndTime;
    m_pageHeader = addBand(Kind::PageHeader, marginBandHeight(m_settings.headerMargin));
    m_pageHeader->setStretch(true);
    addPageTexts(m_pageHeader, m_settings.headerTexts, 2);   // the right one stands in the title
    // Only the whole part of the height counts: a margin of 12.7 mm gives a band of 63.5, and m_y
    // moves by 63 plus the gap.
    m_y += std::trunc(m_pageHeader->height()) + bandGap();
}

// The band's condition is the field itself, so a new group starts when its value changes. The text
// shows caption and value, as in City : [MasterDataSet."CITY"]. The size is set again at the end
// because the group look may bring its own.
void GridReportLayout::AddGroupHeaderBand(const GridViewColumn &column)
{
    Band *band = addBand(Kind::GroupHeader, dotMatrix() ? 40 : 30);
    band->setCondition(fieldReference(column.fieldName));
    TextObject *text = AddMemoView(band);
    text->setText(QStringLiteral("%1 : [%2]").arg(column.caption, fieldReference(column.fieldName)));
    text->setGeometry(0, 2, millimetresToUnits(m_page->paperWidth()) / 2, band->height() - 8);
    text->setHAlign(HAlign::Left);
    text->setVAlign(VAlign::Center);
    makeBold(text);
    applyLook(text, m_view.styles.group);
    setSize(text, 8);
    m_y += dotMatrix() ? 50 : 30;
}

// Only date and currency columns get a format; others keep the default one. For currency, ",0.00"
// is widened to "#,##0.00", and a format already written that way does not match and stays. Data
// texts also fix the comma as decimal and the point as thousand separator, while summaries leave
// both unset.
DisplayFormat GridReportLayout::displayFormat(const GridViewColumn &column, bool withSeparators) const
{
    DisplayFormat format;
    if (column.editor == GridEditorKind::Date) {
        format.kind = FormatKind::DateTime;
        format.format = column.displayFormat;
    } else if (column.editor == GridEditorKind::Currency) {
        format.kind = FormatKind::Numeric;
        format.format = QString(column.displayFormat).replace(QStringLiteral(",0.00"), QStringLiteral("#,##0.00"));
        if (withSeparators) {
            format.decimalSeparator = QStringLiteral(",");
            format.thousandSeparator = QStringLiteral(".");
        }
    }
    return format;
}

void GridReportLayout::addSummary(Band *band, const GridViewColumn &column, const SummarySetting &summary,
                                  const QString &dataBand, double left, double width, bool toBottom)
{
    TextObject *text = AddMemoView(band);
    text->setText(summaryText(summary.kind, column.fieldName, dataBand));
    // At the bottom means the last 20 units: in the dot-matrix footer, 40 high, the text starts at
    // 20.
    text->setGeometry(left, toBottom ? band->height() - 20 : 0, width, 20);
    text->setHAlign(column.fieldAlignment);
    text->setDisplayFormat(displayFormat(column, false));
    makeBold(text);
    text->setFrame({FrameTop, 1, Qt::black});
    // The kind of band decides the look, so one method serves both the footer and the group
    // footers.
    applyLook(text, band->kind() == Kind::Footer ? m_view.styles.footer : m_view.styles.groupFooterSummary);
    setSize(text, 8);
}

// Works in two passes: the first collects the visible columns with a field and sums their widths,
// the second scales them to the printable width. With 718 units and widths of 100 and 300 the
// scale is 1.795, so the columns become 179.5 and 538.5 wide.
void GridReportLayout::AddDataBands()
{
    m_masterData = addBand(Kind::MasterData, 20);
    m_masterData->setDataSetName(kDataSet);
    m_y += 23;
    Band *footer = addBand(Kind::Footer, dotMatrix() ? 40 : 20);
    footer->add<LineObject>(Kind::Line)->setAlign(BandAlign::Client);

    m_laidOut.clear();
    m_total = 0;
    for (int i = 0; i < m_view.columns.size(); ++i) {
        const GridViewColumn &c = m_view.columns.at(i);
        if (c.visible && c.bound) {
            m_laidOut << i;
            m_total += c.width;
        }
    }
    // Without a shown column that has a field (or with no width among them) there is no
    // text per column; the bands stay.
    if (m_total <= 0)
        m_laidOut.clear();
    // An empty list would mean dividing by a total that may be zero, so the scale is then 0 and
    // the loop below does not run.
    const double scale = m_laidOut.isEmpty() ? 0 : printableWidth() / m_total;
    double left = 0;
    for (int n = 0; n < m_laidOut.size(); ++n) {
        GridViewColumn &c = m_view.columns[m_laidOut.at(n)];
        const double width = c.width * scale;

        TextObject *caption = AddMemoView(m_pageHeader);
        caption->setText(c.caption);
        // Captions after the first start two units in, which leaves a gap between the bottom lines
        // of neighbours.
        caption->setGeometry(n > 0 ? left + 2 : left, 0, n + 1 < m_laidOut.size() ? width - 2 : width, 20);
        caption->setHAlign(HAlign::Left);
        caption->setVAlign(VAlign::Center);
        makeBold(caption);
        caption->setFrame({FrameBottom, 1, Qt::black});
        applyLook(caption, m_view.styles.header);
        setSize(caption, 8);
        // Kept for AddGroupFooterBand, which places its summaries by it; the fraction is dropped,
        // so 179.5 is stored as 179.
        c.tag = int(left);

        TextObject *data = AddMemoView(m_masterData);
        data->setText(QLatin1Char('[') + fieldReference(c.fieldName) + QLatin1Char(']'));
        data->setGeometry(left, 0, width, 20);
        // The even look is a highlight whose condition is tested per printed line. It carries a
        // full font of its own, so size 8 has to be set on it as well.
        if (const auto &even = m_view.styles.contentEven) {
            Highlight h;
            h.active = true;
            h.condition = QStringLiteral("<Line> mod 2 = 0");
            h.font = even->font;
            h.font.size = 8;
            h.fill = even->colour;
            data->setHighlight(h);
        }
        data->setHAlign(c.alignment);
        data->setVAlign(VAlign::Center);
        data->setDisplayFormat(displayFormat(c, true));
        // The basic look is the odd one, or the general content look when there is none; the
        // highlight above then covers the even lines.
        applyLook(data, m_view.styles.contentOdd ? m_view.styles.contentOdd : m_view.styles.content);
        setSize(data, 8);

        if (c.footer.kind != SummaryKind::None)
            addSummary(footer, c, c.footer, m_masterData->name(), left, width, dotMatrix());
        left += width;
    }
    m_y += 23;
}

// Needs AddDataBands to have run, as it reads m_laidOut, m_total and the tags. It takes no column
// because each grouping level gets the same summaries.
void GridReportLayout::AddGroupFooterBand()
{
    Band *band = addBand(Kind::GroupFooter, 20);
    m_y += 23;
    for (int i : m_laidOut) {
        const GridViewColumn &c = m_view.columns.at(i);
        if (c.groupFooter.kind == SummaryKind::None)
            continue;
        // The same scale as in AddDataBands. The total cannot be zero here, since the list is
        // emptied in that case and the loop has nothing to visit.
        const double width = double(printableWidth()) / m_total * c.width;
        addSummary(band, c, c.groupFooter, m_masterData->name(), c.tag, width, false);
    }
}

void GridReportLayout::AddReportSummaryBand()
{
    Band *band = addBand(Kind::ReportSummary, marginBandHeight(m_settings.footerMargin));
    band->setStretch(true);
    TextObject *count = AddMemoView(band);
    // The band's actual name goes into the expression, so the text does not depend on a fixed
    // name.
    count->setText(QStringLiteral("Listelenen [%1.Dataset.RecordCount]").arg(m_masterData->name()));
    count->setGeometry(0, 0, fullWidth(), band->height());
    count->setHAlign(HAlign::Left);
    makeBold(count);
    m_y += std::trunc(band->height()) + bandGap();
}

void GridReportLayout::AddPageFooterBand()
{
    // The default already uses the report's own words, so the replacement in addPageTexts leaves
    // it as it is.
    if (blank(m_settings.footerTexts[2]))
        m_settings.footerTexts[2] = kPageOfPages;
    Band *band = addBand(Kind::PageFooter, marginBandHeight(m_settings.footerMargin));
    band->setStretch(true);
    addPageTexts(band, m_settings.footerTexts, 3);
    m_y += std::trunc(band->height()) + bandGap();
}
