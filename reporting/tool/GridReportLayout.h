#pragma once

#include "engine/Vocabulary.h"
#include "tool/GridViewDescription.h"

#include <QString>

#include <array>

namespace report {
class Band;
class PictureObject;
class Report;
class ReportPage;
class TextObject;
struct DisplayFormat;
}
struct GridPageSettings;

// The kinds of banded layout made from a grid.
enum GridReportKind { kLaserLayout = 0, kDotMatrixLayout = 1 };

// Report units (96 per inch, whatever the screen) across `cm` centimetres, the fraction
// dropped.
int CmToPixels(double cm);

// A banded layout made from a report grid as the user sees it: the grid's shown columns,
// its grouping, its footer and group footer summaries and the page settings of its printout
// become a data page and a printed page (a dot-matrix one for the dot-matrix kind) whose
// bands, one below the other, are
// - the report title: the logo (or "[FirmaUnvanı]"), the page header's right text (or
//   "[Date] [Time]"), the report's caption and "[ReportFilterText]";
// - the page header with its left and centre texts and the column captions;
// - a group header per grouped column, the outermost first;
// - the master data band over "MasterDataSet" with a text per column, and its footer with
//   the footer summaries;
// - a group footer per grouping level, the innermost first (as the engine pairs them with
//   their headers), with the group footer summaries under their columns;
// - the report summary "Listelenen [MasterData1.Dataset.RecordCount]";
// - the page footer with the footer's texts, its right one "Sayfa : [Page#]/[TotalPages#]"
//   unless the settings give one.
// The shown columns that have a field share the printable width in proportion to their
// widths; each column's left position is written into its tag. A blank right text of the
// page header or footer is filled in the settings too ("[Date] [Time]", the page count).
class GridReportLayout {
public:
    GridReportLayout(report::Report &frx, int AFRReportType, GridViewDescription &view, GridPageSettings &page);

    QString reportCaption;
    // A picture at the title's top left when the file exists (logo\logo.jpg).
    QString logoFile;

    // Builds the layout into the report, which is expected to be empty. Throws ReportError
    // for a logo that cannot be read.
    void build();

private:
    bool dotMatrix() const { return m_kind == kDotMatrixLayout; }
    // The room a band takes below the one before in the designer.
    double bandGap() const { return dotMatrix() ? 53 : 105; }
    // The page's width less four times its side margins (the width of titles).
    double fullWidth() const;
    // The width between the side margins, in whole report units.
    int printableWidth() const;
    // The height of a header or footer band: its margin in tenths of a millimetre, halved.
    static double marginBandHeight(double marginMm);
    report::Band *addBand(report::Kind kind, double height);
    // The first `count` of the page texts (left, centre, right) across the band, bold.
    void addPageTexts(report::Band *band, const std::array<QString, 3> &texts, int count);

    report::TextObject *AddMemoView(report::Band *band);
    report::PictureObject *AddPictureView(report::Band *band);
    void CreateDesignPages();
    void AddReportTitleBand();
    void AddPageHeaderBand();
    void AddGroupHeaderBand(const GridViewColumn &column);
    void AddDataBands();
    void AddGroupFooterBand();
    void AddReportSummaryBand();
    void AddPageFooterBand();
    // A summary text of the column in the band: `band` names the data band it runs over.
    void addSummary(report::Band *band, const GridViewColumn &column, const SummarySetting &summary,
                    const QString &dataBand, double left, double width, bool toBottom);
    report::DisplayFormat displayFormat(const GridViewColumn &column, bool withSeparators) const;

    report::Report &m_frx;
    int m_kind;
    GridViewDescription &m_view;
    GridPageSettings &m_settings;
    report::ReportPage *m_page = nullptr;
    report::Band *m_pageHeader = nullptr;
    report::Band *m_masterData = nullptr;
    QList<int> m_laidOut;     // the columns that have texts, in display order
    double m_total = 0;       // their widths' sum
    double m_y = 0;
};
