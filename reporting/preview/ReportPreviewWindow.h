#pragma once

#include "engine/PreparedReport.h"
#include "preview/ReportMailExport.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolBar;

namespace report {

class Report;
class ReportPreview;

// The report engine's own preview window: the preview with a tool bar to print ("Yazdır"),
// export ("Dışa Aktar": every format and the mail), move through the pages and zoom, show
// the outline ("Anahat"), set the pages up ("Sayfa Ayarları", which prepares the report
// again), edit the design ("Düzenle", only where the host allows it) and close ("Kapat").
// The report's preview buttons choose which of them it offers. Closing waits for a
// preparation, an export or a print to end.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    // Over a report it prepares at once; the report must outlive the window.
    explicit ReportPreviewWindow(Report &report, QWidget *parent = nullptr);
    // Over pages prepared elsewhere: there is nothing to set up or edit.
    explicit ReportPreviewWindow(std::shared_ptr<const PreparedReport> pages, QWidget *parent = nullptr);

    ReportPreview *preview() const { return m_preview; }
    ReportMailExport &mailExport() { return m_mail; }

    // The printer "Yazdır" prints on without a dialog; with none the print dialog asks (the
    // raw printer choice for a report of dot-matrix pages, which prints as text).
    void setPrinterName(const QString &name) { m_printerName = name; }
    // Lets the user edit the design: the handler edits it and answers whether it changed,
    // after which the report is prepared again.
    void setEditHandler(std::function<bool(Report &)> edit);

    void print();
    QStringList exportAs(int format);   // an ExportFormat
    void mail();
    void pageSetup();
    void edit();

    QAction *printAction() const { return m_print; }
    QAction *exportAction() const { return m_export; }
    QAction *outlineAction() const { return m_outline; }
    QAction *pageSetupAction() const { return m_pageSetup; }
    QAction *editAction() const { return m_edit; }
    QMenu *exportMenu() const { return m_exportMenu; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit ReportPreviewWindow(Report *report, QWidget *parent);
    void buildToolBar();
    void updateActions();
    // Runs a print or export with the state line following its pages.
    template <class Work>
    auto withProgress(int kind, Work work);

    Report *m_report = nullptr;
    ReportPreview *m_preview = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_print = nullptr;
    QAction *m_export = nullptr;
    QAction *m_outline = nullptr;
    QAction *m_pageSetup = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_close = nullptr;
    QMenu *m_exportMenu = nullptr;
    QString m_printerName;
    std::function<bool(Report &)> m_editHandler;
    ReportMailExport m_mail;
};

} // namespace report
