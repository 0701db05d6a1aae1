/*
 * Makes banded layouts from a report grid, has them edited and prepared, and prints the grid
 * itself. A layout goes from the grid's description through GridReportLayout into `frx`, the one
 * report that the design editor and PrepareReport also work on. The editor's saves come back
 * through the handler set in designHost and land in the definition FDesigner points to, so that
 * pointer has to be set before the editor opens. CompPrinterLink1 is shared as well: it gives the
 * layouts their page and the grid printouts their settings.
 */
#include "tool/ReportToolDM.h"

#include "engine/DataSetLink.h"
#include "grid/DataGrid.h"
#include "sdm/FormKancalari.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/StartupValues.h"
#include "tool/GridReportLayout.h"
#include "tool/GridViewDescription.h"
#include "tool/ReportDesigner.h"

#include <QCoreApplication>

namespace {

// Names compared with the letters a to z in either case, every other character as it is.
bool sameName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    // Because only A to Z are folded, "FIRMAUNVANI" does not match "FirmaUnvanı": its last letter
    // becomes i, not ı.
    const auto lowered = [](QChar c) {
        return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? QChar(c.unicode() - 'A' + 'a') : c;
    };
    for (qsizetype i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    return true;
}

} // namespace

TfReportToolDM &TfReportToolDM::instance()
{
    // The application owns the object; the QPointer turns null when it is destroyed, so no
    // dangling pointer is kept here.
    static QPointer<TfReportToolDM> one;
    if (!one)
        one = new TfReportToolDM(QCoreApplication::instance());
    return *one;
}

TfReportToolDM::TfReportToolDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("fReportToolDM"));
    frx.valueRequest = &TfReportToolDM::frxGetValue;
}

GridPageSettings TfReportToolDM::gridLinkDefaults()
{
    GridPageSettings s;
    s.paper = GridPageSettings::A4;
    s.landscape = true;
    s.marginLeft = s.marginTop = s.marginRight = s.marginBottom = 8;
    s.headerMargin = s.footerMargin = 6.35;
    s.shading = true;
    s.title.clear();
    return s;
}

void TfReportToolDM::ACreateFRDesingExecute(TCvnReportDesigner *ADesigner, int AFRReportType, bool AForDesign)
{
    FFRReportType = AFRReportType;
    FDesigner = ADesigner;
    // `frx` still holds the layout and the dataset of the run before; both must go before the new
    // ones are put in.
    frx.clear();
    frx.unbindAll();
    report::DataSetLink *link = ADesigner->FRDataSet();
    frx.bindDataSet(link->userName(), link->dataSet());
    frx.addDataSetName(link->userName());

    // The grid keeps its own tags (a tag of 1 puts the column in the report's filter); the
    // left positions stay in the description the layout is made from.
    GridViewDescription view = DBG ? describeGridView(*DBG) : GridViewDescription();
    // Without a grid the view is an empty description.
    GridReportLayout layout(frx, AFRReportType, view, CompPrinterLink1);
    layout.reportCaption = ADesigner->ReportCaption();
    layout.logoFile = ProgramYolu(QStringLiteral("logo/logo.jpg"));
    layout.build();

    if (!AForDesign)
        return;
    // Stored before the editor opens, so the generated layout stays the definition's design even
    // if the user closes the editor without saving.
    ADesigner->FastReportDesign() = frx.save();
    ADesigner->SetDesigned(true);
    ShowDesigner();
}

void TfReportToolDM::SetReportDesign(TCvnReportDesigner *ADesigner)
{
    FDesigner = ADesigner;
}

report::DesignHost TfReportToolDM::designHost()
{
    report::DesignHost host;
    host.openFolder = FR3KlasoruGetir();
    host.saveFolder = host.openFolder;
    host.saveHandler = [this](report::Report &report, bool saveAs) { return frxDesigner1SaveReport(report, saveAs); };
    return host;
}

void TfReportToolDM::ShowDesigner()
{
    report::designReport(frx, designHost(), DBG ? DBG->window() : nullptr);
}

report::SaveAnswer TfReportToolDM::frxDesigner1SaveReport(report::Report &Report, bool SaveAs)
{
    // A save to a file leaves the definition alone: its band design is not replaced and it is not
    // marked changed.
    if (SaveAs) {
        QString path;
        const auto &dialog = formKancalari().kayitDosyasi;
        // A missing dialog hook, a cancelled dialog and an empty path are all answered as not
        // saved, without a message.
        if (!dialog || !dialog(FR3KlasoruGetir(), QStringLiteral("FR3|*.fr3"), QStringLiteral("FR3"), path) ||
            path.isEmpty())
            return {false, {}};
        Report.saveToFile(path);
        Report.setFileName(path);
        return {true, {}};
    }
    // The pointer is null when no definition was set or when it has been destroyed since.
    if (!FDesigner)
        return {false, QStringLiteral("Tasarımın kaydedileceği rapor yok.")};
    // Written first: a design that cannot be written leaves the stored one as it was.
    const QByteArray design = Report.save();
    FDesigner->FastReportDesign() = design;
    FDesigner->SetDesigned(true);
    return {true, {}};
}

bool TfReportToolDM::frxGetValue(const QString &VarName, QVariant *Value)
{
    if (!sameName(VarName, QStringLiteral("ReportFilterText")) && !sameName(VarName, QStringLiteral("FirmaUnvanı")))
        return false;
    *Value = QString();
    return true;
}

// Runs the preparation to its end before returning; the callbacks are set first so that the
// signals cover the whole run.
std::shared_ptr<const report::PreparedReport> TfReportToolDM::PrepareReport(QString *error)
{
    report::ReportPreparation preparation(frx);
    preparation.onStart = [this] { frxProgressStart(); };
    preparation.onProgress = [this](int rows, int pages) { frxProgress(rows, pages); };
    preparation.onStop = [this](report::PreparationOutcome outcome) { frxProgressStop(outcome); };
    preparation.run();
    if (error)
        *error = preparation.errorText();
    return preparation.result();
}

report::ExportResult TfReportToolDM::ExportReport(const report::PreparedReport &prepared, report::ExportFormat format,
                                                  const QString &path) const
{
    return report::exportReport(prepared, format, path);
}

bool TfReportToolDM::MailReport(const report::PreparedReport &prepared)
{
    return frxMailExport1.send(prepared);
}

void TfReportToolDM::ShowGridPreview(DataGrid &grid, const QString &title)
{
    // The title stays in the shared settings after the preview, until another printout replaces
    // it.
    CompPrinterLink1.title = title;
    grid.setPageSettings(CompPrinterLink1);
    grid.showPrintPreview();
}

bool TfReportToolDM::PrintGrid(DataGrid &grid, const QString &title)
{
    CompPrinterLink1.title = title;
    grid.setPageSettings(CompPrinterLink1);
    return grid.printWithDialog();
}

// The grid works on a copy of the shared settings. It is read back only when the dialog is
// accepted, so a cancelled set-up leaves CompPrinterLink1 unchanged.
bool TfReportToolDM::GridPageSetup(DataGrid &grid)
{
    grid.setPageSettings(CompPrinterLink1);
    if (!grid.showPageSetup())
        return false;
    CompPrinterLink1 = grid.pageSettings();
    return true;
}
