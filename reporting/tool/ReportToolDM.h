#pragma once

#include "designer/DesignHost.h"
#include "engine/Preparation.h"
#include "engine/Report.h"
#include "engine/ReportExport.h"
#include "grid/GridPageSettings.h"
#include "preview/ReportMailExport.h"
#include "tool/GridReportLayout.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DataGrid;
class TCvnReportDesigner;

// The reporting tool's data module: one for the program, made on first use and kept by the
// application. It holds the report `frx` that the banded layouts are made in, the printout
// settings of the report grids (`CompPrinterLink1`), the mail export, and the design editor
// whose saves go into the report definition being designed.
class TfReportToolDM : public QObject {
    Q_OBJECT
public:
    // The one data module.
    static TfReportToolDM &instance();

    // A grid printout's settings as the reporting tool starts them: A4 landscape, 8 mm
    // margins, 6.35 mm for the header and footer texts, grey shading, no title.
    static GridPageSettings gridLinkDefaults();

    report::Report frx;
    report::ReportMailExport frxMailExport1;
    GridPageSettings CompPrinterLink1 = gridLinkDefaults();
    int FFRReportType = 0;                   // the kind last made: 0 laser, 1 dot-matrix
    QPointer<TCvnReportDesigner> FDesigner;  // the definition whose band design is edited
    QPointer<DataGrid> DBG;                  // the grid the layouts are made from (set by the caller)

    // Makes the banded layout of `DBG` in `frx` over the definition's report query
    // ("MasterDataSet"): laser (0) or dot-matrix (1), on `CompPrinterLink1`'s page. For
    // design, the layout also becomes the definition's band design (marked changed) and the
    // design editor opens on it. Throws ReportError (a logo that cannot be read).
    void ACreateFRDesingExecute(TCvnReportDesigner *ADesigner, int AFRReportType, bool AForDesign);
    void SetReportDesign(TCvnReportDesigner *ADesigner);
    // The design editor on `frx`, modal; its saves come to frxDesigner1SaveReport.
    void ShowDesigner();
    // The design editor's save: "Kaydet" stores the design in the definition's band design
    // and marks it changed; "Farklı Kaydet" writes a file the user chooses. Nothing stored is
    // answered as not saved: cancelled without a message, or with what went wrong.
    report::SaveAnswer frxDesigner1SaveReport(report::Report &Report, bool SaveAs);
    // The values the layouts name that no dataset gives: "ReportFilterText" and
    // "FirmaUnvanı" are empty; any other name is left to the report.
    static bool frxGetValue(const QString &VarName, QVariant *Value);

    // Prepares `frx` at once; its progress is told by the signals below. The pages, or null
    // when it failed (the reason in the preparation's error text, given in `error`) or was
    // cancelled.
    std::shared_ptr<const report::PreparedReport> PrepareReport(QString *error = nullptr);
    // The prepared report written as a file of the format (the engine's exports).
    report::ExportResult ExportReport(const report::PreparedReport &prepared, report::ExportFormat format,
                                      const QString &path) const;
    // The prepared report mailed as PDF (frxMailExport1); false when the user cancelled.
    bool MailReport(const report::PreparedReport &prepared);

    // The printout of a report grid with `CompPrinterLink1`'s settings: the preview and the
    // print dialog with its printout, `title` becoming the settings' report title; the page
    // set-up, whose accepted changes the settings keep.
    void ShowGridPreview(DataGrid &grid, const QString &title);
    bool PrintGrid(DataGrid &grid, const QString &title);
    bool GridPageSetup(DataGrid &grid);

signals:
    void progressStarted();
    void progress(int rows, int pages);
    void progressStopped(report::PreparationOutcome outcome);

private:
    explicit TfReportToolDM(QObject *parent);

    void frxProgressStart() { emit progressStarted(); }
    void frxProgress(int rows, int pages) { emit progress(rows, pages); }
    void frxProgressStop(report::PreparationOutcome outcome) { emit progressStopped(outcome); }
    report::DesignHost designHost();
};
