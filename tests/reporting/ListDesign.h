/*
 * Turns a small description of a list (dataset name, caption, grouped fields, columns) into one
 * report page through the engine's own calls. A caller fills a ListDesign, with column() for its
 * entries, and passes it to buildListDesign together with the report. The function only names the
 * dataset, so the caller has to bind one under that name before the report can be prepared. Bands
 * are created from top to bottom, and the totals follow the rows because their expressions need
 * the name of the data band.
 */
#pragma once

#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"

#include <QStringList>

#include <vector>

// A list report as the suite lays one out from a grid: the caption in the title, column
// captions in the page header, one group header and footer per grouped field (the first
// outermost), the rows, group totals, report totals and a page footer with the page count.
struct ListColumn {
    QString field;
    QString caption;
    double width = 100;
    bool summed = false;
    report::HAlign align = report::HAlign::Left;
    report::DisplayFormat format;
};

inline ListColumn column(const QString &field, const QString &caption, double width, bool summed = false,
                         report::HAlign align = report::HAlign::Left, const report::DisplayFormat &format = {})
{
    // Members are filled by position, so this order must follow the order of the fields in
    // ListColumn.
    return {field, caption, width, summed, align, format};
}

struct ListDesign {
    QString dataSet = QStringLiteral("MasterDataSet");
    QString caption = QStringLiteral("Liste");
    QStringList groupFields;
    std::vector<ListColumn> columns;
    report::Orientation orientation = report::Orientation::Landscape;
};

inline void buildListDesign(report::Report &r, const ListDesign &d)
{
    using namespace report;
    ReportPage *page = r.addPage();
    page->setOrientation(d.orientation);
    page->setMargins(8, 8, 8, 8);
    const double width = page->printableWidth();
    // Gives an expression such as <MasterDataSet."ADI">. Texts wrap it in square brackets; a group
    // condition takes it bare.
    const auto field = [&](const QString &name) { return QStringLiteral("<%1.\"%2\">").arg(d.dataSet, name); };
    const auto text = [](Band *band, const QString &t, double left, double w, int style = 0) {
        auto *memo = band->add<TextObject>(Kind::Text);
        memo->setGeometry(left, 0, w, band->height());
        memo->setText(t);
        memo->setFont({QStringLiteral("Arial"), 8, style, Qt::black});
        memo->setWordWrap(false);
        memo->setVAlign(VAlign::Center);
        return memo;
    };
    double y = 0;
    // The height is set before the band is handed out because text() sizes its memo from
    // band->height(). y leaves 3 units between bands: title at 0, page header at 36 + 3 = 39, the
    // next band at 39 + 22 + 3 = 64.
    const auto addBand = [&](Kind kind, double height) {
        Band *band = page->addBand(kind);
        band->setTop(y);
        band->setHeight(height);
        y += height + 3;
        return band;
    };
    Band *title = addBand(Kind::ReportTitle, 36);
    TextObject *caption = text(title, d.caption, 0, width, FontBold);
    caption->setFont({QStringLiteral("Arial"), 16, FontBold, Qt::black});
    caption->setHAlign(HAlign::Center);
    Band *header = addBand(Kind::PageHeader, 22);
    double left = 0;
    for (const ListColumn &c : d.columns) {
        TextObject *t = text(header, c.caption, left, c.width, FontBold);
        t->setHAlign(c.align);
        t->setFrame({FrameBottom, 1, Qt::black});
        left += c.width;
    }
    for (const QString &g : d.groupFields) {
        Band *band = addBand(Kind::GroupHeader, 22);
        band->setCondition(field(g));
        text(band, QStringLiteral("%1 : [%2]").arg(g, field(g)), 0, width / 2, FontBold);
    }
    Band *data = addBand(Kind::MasterData, 18);
    data->setDataSetName(d.dataSet);
    left = 0;
    for (const ListColumn &c : d.columns) {
        TextObject *t = text(data, QStringLiteral("[%1]").arg(field(c.field)), left, c.width);
        t->setHAlign(c.align);
        t->setDisplayFormat(c.format);
        left += c.width;
    }
    // Needs at least one column, since the label takes the width of the first. The offset also
    // moves on past columns without a sum, so with widths 300, 100 and 200 a total of the third
    // column stands at 400, under its rows.
    const auto addTotals = [&](Kind kind, const QString &label) {
        Band *band = addBand(kind, 20);
        text(band, label, 0, d.columns.front().width, FontBold);
        double at = 0;
        for (const ListColumn &c : d.columns) {
            if (c.summed) {
                // The band name ties the sum to the rows, as in
                // [SUM(<MasterDataSet."TUTAR">,MasterData1)].
                TextObject *t = text(band, QStringLiteral("[SUM(%1,%2)]").arg(field(c.field), data->name()), at, c.width, FontBold);
                t->setHAlign(c.align);
                t->setDisplayFormat(c.format);
                t->setFrame({FrameTop, 1, Qt::black});
            }
            at += c.width;
        }
    };
    // Runs backwards so that the innermost group closes first: fields A, B give headers A, B and
    // footers B, A. The index is signed, so it can reach -1 and end the loop, also when there are
    // no groups.
    for (qsizetype i = d.groupFields.size() - 1; i >= 0; --i)
        addTotals(Kind::GroupFooter, QStringLiteral("[%1] toplamı").arg(field(d.groupFields[i])));
    addTotals(Kind::ReportSummary, QStringLiteral("Genel toplam"));
    Band *footer = addBand(Kind::PageFooter, 24);
    text(footer, QStringLiteral("Sayfa : [Page#]/[TotalPages#]"), 0, width, FontBold)->setHAlign(HAlign::Right);
}
