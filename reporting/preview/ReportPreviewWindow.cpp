/*
 * Puts a preview into a dialog with a tool bar for printing, exporting, mailing, page setup and
 * editing. The two public constructors share a private one and then either prepare a report or
 * show finished pages. Commands check for themselves that the preview is idle and take its pages
 * at that moment, while updateActions keeps the buttons in step with the report's choice of
 * buttons and the preview's state. Page setup and editing change the report and so prepare it
 * again. Closing is refused while work runs.
 */
#include "preview/ReportPreviewWindow.h"

#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportExport.h"
#include "preview/ExportDialog.h"
#include "preview/PageSetupDialog.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPrinting.h"
#include "sdm/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {

// The preparation starts after the shared constructor has made its connections, so its busy state
// and a failure reach this window.
ReportPreviewWindow::ReportPreviewWindow(Report &report, QWidget *parent) : ReportPreviewWindow(&report, parent)
{
    m_preview->prepare(report);
}

// There is no report behind finished pages, so page setup and editing stay hidden.
ReportPreviewWindow::ReportPreviewWindow(std::shared_ptr<const PreparedReport> pages, QWidget *parent)
    : ReportPreviewWindow(static_cast<Report *>(nullptr), parent)
{
    m_preview->setPreparedReport(std::move(pages));
}

ReportPreviewWindow::ReportPreviewWindow(Report *report, QWidget *parent) : QDialog(parent), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    resize(1000, 760);
    m_preview = new ReportPreview(this);
    // Needs m_preview to exist: the tool bar takes over its navigation bar and connects to its
    // outline.
    buildToolBar();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_preview, 1);

    connect(m_preview, &ReportPreview::busyChanged, this, &ReportPreviewWindow::updateActions);
    // Runs for every page change, a newly shown report's first page included, which is how the
    // title follows the report.
    connect(m_preview, &ReportPreview::pageChanged, this, [this] {
        const auto pages = m_preview->preparedReport();
        setWindowTitle(pages && !pages->title.isEmpty() ? QStringLiteral("Önizleme - ") + pages->title : QStringLiteral("Önizleme"));
        updateActions();
    });
    connect(m_preview, &ReportPreview::preparationStopped, this, [](PreparationOutcome outcome, const QString &error) {
        if (outcome == PreparationOutcome::Failed)
            MesajVer(error);
    });
    setWindowTitle(QStringLiteral("Önizleme"));
    updateActions();
}

void ReportPreviewWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbPreview"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    m_print = m_toolBar->addAction(QStringLiteral("Yazdır"), this, &ReportPreviewWindow::print);
    m_print->setObjectName(QStringLiteral("actYazdir"));

    m_exportMenu = new QMenu(this);
    for (const ExportFormatInfo &info : exportFormats()) {
        // The format travels as an int and is turned back into an ExportFormat in exportAs.
        const int format = int(info.format);
        m_exportMenu->addAction(info.caption, this, [this, format] { exportAs(format); });
    }
    m_exportMenu->addSeparator();
    m_exportMenu->addAction(QStringLiteral("E-posta"), this, &ReportPreviewWindow::mail);
    m_export = m_toolBar->addAction(QStringLiteral("Dışa Aktar"));
    m_export->setObjectName(QStringLiteral("actDisaAktar"));
    m_export->setMenu(m_exportMenu);
    // The action does nothing by itself, so a click anywhere on its button has to open the menu.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_export)))
        button->setPopupMode(QToolButton::InstantPopup);

    m_toolBar->addSeparator();
    // The bar gets the tool bar as its new parent, but the preview keeps its pointers and goes on
    // updating the boxes in it.
    m_toolBar->addWidget(m_preview->navigationBar());
    m_toolBar->addSeparator();

    m_outline = m_toolBar->addAction(QStringLiteral("Anahat"));
    m_outline->setObjectName(QStringLiteral("actAnahat"));
    m_outline->setCheckable(true);
    m_outline->setChecked(true);
    connect(m_outline, &QAction::toggled, m_preview, &ReportPreview::setOutlineVisible);
    m_pageSetup = m_toolBar->addAction(QStringLiteral("Sayfa Ayarları"), this, &ReportPreviewWindow::pageSetup);
    m_pageSetup->setObjectName(QStringLiteral("actSayfaAyarlari"));
    m_edit = m_toolBar->addAction(QStringLiteral("Düzenle"), this, &ReportPreviewWindow::edit);
    m_edit->setObjectName(QStringLiteral("actDuzenle"));
    m_toolBar->addSeparator();
    m_close = m_toolBar->addAction(QStringLiteral("Kapat"), this, &ReportPreviewWindow::close);
    m_close->setObjectName(QStringLiteral("actKapat"));
}

void ReportPreviewWindow::setEditHandler(std::function<bool(Report &)> edit)
{
    m_editHandler = std::move(edit);
    // The edit button shows only when there is a handler, so its state is worked out anew.
    updateActions();
}

// The report's button mask decides what is visible, the preview's state what is enabled. Finished
// pages without a report get everything but editing from the mask.
void ReportPreviewWindow::updateActions()
{
    const int buttons = m_report ? m_report->previewButtons() : PreviewAllButtons & ~PreviewEdit;
    const bool busy = m_preview->isBusy();
    const auto pages = m_preview->preparedReport();
    const bool hasPages = pages && !pages->pages.empty();
    m_print->setVisible(buttons & PreviewPrint);
    m_print->setEnabled(!busy && hasPages);
    m_export->setVisible(buttons & PreviewExport);
    m_export->setEnabled(!busy && hasPages);
    m_outline->setVisible(buttons & PreviewOutline);
    // The outline shows only if the report allows it and the user has left it switched on.
    m_preview->setOutlineVisible((buttons & PreviewOutline) && m_outline->isChecked());
    m_pageSetup->setVisible(m_report && (buttons & PreviewPageSetup));
    m_pageSetup->setEnabled(!busy);
    m_edit->setVisible(m_report && m_editHandler && (buttons & PreviewEdit));
    m_edit->setEnabled(!busy);
    m_preview->navigationBar()->setVisible(buttons & (PreviewNavigator | PreviewZoom));
}

// Runs `work` with a progress callback that makes the preview busy at its first call. A dialog
// that `work` shows before that, or a cancel in it, therefore leaves the state line alone. The
// callback refers to a local variable, so `work` must not keep it after returning.
template <class Work>
auto ReportPreviewWindow::withProgress(int kind, Work work)
{
    bool begun = false;
    const ExportProgress progress = [this, kind, &begun](int done, int total) {
        if (!begun) {
            m_preview->beginWork(ReportPreview::Work(kind), total);
            begun = true;
        }
        m_preview->workProgress(done);
        // Lets the state line and the bar repaint in the middle of the work, while clicks and keys
        // wait, so no second command can start from here.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Its destructor ends the busy state on every way out, an exception included, but only if it
    // was begun.
    struct End {
        ReportPreview *preview;
        bool &begun;
        ~End()
        {
            if (begun)
                preview->endWork();
        }
    } end{m_preview, begun};
    return work(progress);
}

void ReportPreviewWindow::print()
{
    // The shared pointer keeps the pages alive during the print, even if the preview gets others
    // meanwhile.
    const auto pages = m_preview->preparedReport();
    if (!pages || pages->pages.empty() || m_preview->isBusy())
        return;
    try {
        withProgress(int(ReportPreview::Work::Printing),
                     [&](const ExportProgress &progress) { return printReport(*pages, m_printerName, this, progress); });
    } catch (const ReportError &e) {
        MesajVer(e.message());
    }
}

// An empty list is the answer when there are no pages or other work is running.
QStringList ReportPreviewWindow::exportAs(int format)
{
    const auto pages = m_preview->preparedReport();
    if (!pages || pages->pages.empty() || m_preview->isBusy())
        return {};
    return withProgress(int(ReportPreview::Work::Exporting), [&](const ExportProgress &progress) {
        return exportWithDialog(*pages, ExportFormat(format), this, progress);
    });
}

void ReportPreviewWindow::mail()
{
    const auto pages = m_preview->preparedReport();
    if (!pages || pages->pages.empty() || m_preview->isBusy())
        return;
    try {
        // m_mail lives as long as the window, so what was set on it holds for each mail sent from
        // here.
        m_mail.send(*pages);
    } catch (const ReportError &e) {
        MesajVer(e.message());
    }
}

void ReportPreviewWindow::pageSetup()
{
    if (!m_report || m_preview->isBusy())
        return;
    // Only a confirmed dialog leads to a new preparation; the prepared pages still have the old
    // paper and margins until then.
    if (PageSetupDialog::edit(*m_report, this))
        m_preview->prepare(*m_report);
}

void ReportPreviewWindow::edit()
{
    if (!m_report || !m_editHandler || m_preview->isBusy())
        return;
    // The handler's true means the report was changed and has to be prepared again; on false the
    // pages shown stay.
    if (m_editHandler(*m_report))
        m_preview->prepare(*m_report);
}

// A running export or print is still inside withProgress, which goes on using the preview, so the
// window has to stay open until it is done.
void ReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    if (m_preview->isBusy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ReportPreviewWindow::reject()
{
    // Escape closes too, but not while work is running.
    if (!m_preview->isBusy())
        QDialog::reject();
}

} // namespace report
