/*
 * Builds the default report design in code: a set of styles, a data page and one portrait page
 * with its bands and texts. The existing content of the report is cleared first, so callers load
 * or build their own design afterwards. The small helpers create a band or text, place it and
 * return it for further settings.
 */
#include "hosts/VarsayilanTasarim.h"

#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Variable.h"

namespace {

using namespace report;

const QString kArial = QStringLiteral("Arial");

Band *bant(ReportPage &page, Kind kind, const QString &name, double top, double height)
{
    Band *band = page.addBand(kind);
    band->setName(name);
    band->setTop(top);
    band->setHeight(height);
    // The width is read from the page at this moment, so the paper size and margins have to be set
    // before the first band.
    band->setWidth(page.printableWidth());
    return band;
}

TextObject *memo(Band &band, const QString &name, const QString &text, double left, double top, double width,
                 double height)
{
    auto *m = band.add<TextObject>(Kind::Text);
    m->setName(name);
    m->setGeometry(left, top, width, height);
    m->setText(text);
    return m;
}

// A rule along the top of the band.
void ustCizgi(TextObject &m)
{
    m.setFrame({FrameTop, 1, Qt::black});
}

void stilEkle(Report &fr, const QString &name, const FontDef &font, const QColor &fill = {}, int frame = 0)
{
    Style *s = fr.addStyle(name);
    s->setFont(font);
    // A default QColor is invalid, so a style without a fill argument keeps the fill it was
    // created with. A frame of 0 likewise sets none.
    if (fill.isValid())
        s->setFill(fill);
    if (frame)
        s->setFrame({frame, 1, Qt::black});
}

} // namespace

void VarsayilanTasarimiKur(Report &fr)
{
    fr.clear();
    fr.addDataSetName(QStringLiteral("frDB"));
    // Font sizes of the styles are the designer's pixels (16 and 13) in points.
    stilEkle(fr, QStringLiteral("Title"), {kArial, 12, FontBold, Qt::white}, Qt::gray);
    // At 96 pixels an inch, 13 pixels are 9.75 points, written here as 10; 16 pixels are exactly
    // 12.
    stilEkle(fr, QStringLiteral("Header"), {kArial, 10, FontBold, QColor(128, 0, 0)});
    stilEkle(fr, QStringLiteral("Group header"), {kArial, 10, FontBold, Qt::black});
    stilEkle(fr, QStringLiteral("Data"), {kArial, 10, 0, Qt::black});
    stilEkle(fr, QStringLiteral("Group footer"), {kArial, 10, FontBold, Qt::black});
    stilEkle(fr, QStringLiteral("Header line"), {kArial, 10, 0, Qt::black}, {}, FrameBottom);

    fr.addPage(Kind::DataPage)->setName(QStringLiteral("Data"));
    ReportPage *page = fr.addPage();
    page->setName(QStringLiteral("Page1"));
    page->setPaperSize(9);
    page->setOrientation(Orientation::Portrait);
    page->setMargins(10, 10, 10, 10);
    // Taken after size, orientation and margins, on which it depends; the full-width texts below
    // use it.
    const double width = page->printableWidth();

    // The band's 62 units hold the title from 0 to 26 and a second row from 28, whose taller text
    // ends at 60. The band tops further down leave gaps: this one ends at 62 and the next starts
    // at 80.
    Band *title = bant(*page, Kind::ReportTitle, QStringLiteral("ReportTitle1"), 0, 62);
    TextObject *baslik = memo(*title, QStringLiteral("Memo1"), QStringLiteral("Report"), 0, 0, width, 26);
    baslik->setStyleName(QStringLiteral("Title"));
    // The font and fill repeat the values of the "Title" style, so a change of the look has to be
    // made in both places.
    baslik->setFont({kArial, 12, FontBold, Qt::white});
    baslik->setFill(Qt::gray);
    baslik->setHAlign(HAlign::Center);
    baslik->setVAlign(VAlign::Center);
    TextObject *unvan = memo(*title, QStringLiteral("Unvan1"), QString(), 0, 28, 400, 32);
    unvan->setFont({kArial, 8, 0, Qt::black});
    unvan->setWordWrap(false);
    unvan->setDisplayFormat({FormatKind::Text, QString(), QStringLiteral(","), QString()});
    // Starting 200 before the right edge with a width of 200, the text ends exactly at the edge.
    TextObject *tarih = memo(*title, QStringLiteral("Memo5"), QStringLiteral("[Date] [Time]"), width - 200, 28, 200, 20);
    tarih->setFont({kArial, 8, 0, Qt::black});
    tarih->setHAlign(HAlign::Right);

    Band *pageHeader = bant(*page, Kind::PageHeader, QStringLiteral("PageHeader1"), 80, 20);
    memo(*pageHeader, QStringLiteral("Kosullar"), QString(), 0, 0, width, 18)->setFont({kArial, 8, 0, Qt::black});

    bant(*page, Kind::ColumnHeader, QStringLiteral("Header1"), 110, 20);

    Band *groupHeader = bant(*page, Kind::GroupHeader, QStringLiteral("GroupHeader1"), 150, 22);
    TextObject *gmemo = memo(*groupHeader, QStringLiteral("GMemo"), QString(), 0, 2, width, 18);
    gmemo->setStyleName(QStringLiteral("Group header"));
    gmemo->setFont({kArial, 10, FontBold, Qt::black});

    Band *data = bant(*page, Kind::MasterData, QStringLiteral("MasterData1"), 190, 19);
    // The name has to match link 1 of the host, "frDB", for the band to run over the caller's
    // records.
    data->setDataSetName(QStringLiteral("frDB"));
    TextObject *satir = memo(*data, QStringLiteral("Memo4"), QString(), 0, 0, width, 19);
    satir->setHideZeros(true);
    Highlight cizgili;
    cizgili.active = true;
    cizgili.condition = QStringLiteral("<Line#> mod 2");
    cizgili.font = {kArial, 10, 0, Qt::red};
    satir->setHighlight(cizgili);

    Band *groupFooter = bant(*page, Kind::GroupFooter, QStringLiteral("GroupFooter1"), 230, 20);
    // An empty text 1 unit high with just a top frame draws the rule; the footer and page footer
    // below do the same.
    ustCizgi(*memo(*groupFooter, QStringLiteral("Memo2"), QString(), 0, 0, width, 1));

    Band *footer = bant(*page, Kind::Footer, QStringLiteral("Footer1"), 270, 20);
    ustCizgi(*memo(*footer, QStringLiteral("Memo3"), QString(), 0, 0, width, 1));

    Band *pageFooter = bant(*page, Kind::PageFooter, QStringLiteral("PageFooter1"), 330, 22);
    ustCizgi(*memo(*pageFooter, QStringLiteral("Memo34"), QString(), 0, 0, width, 1));
    // Takes the last 100 units of the width, while "Yetkili" takes the first 300, so the two do
    // not overlap on a page wider than 400.
    TextObject *sayfa = memo(*pageFooter, QStringLiteral("Memo36"), QStringLiteral(" [Page#]"), width - 100, 3, 100, 18);
    sayfa->setHAlign(HAlign::Right);
    sayfa->setFont({kArial, 8, 0, Qt::black});
    memo(*pageFooter, QStringLiteral("Yetkili"), QString(), 0, 3, 300, 18)->setFont({kArial, 8, 0, Qt::black});
}
