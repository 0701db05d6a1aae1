#pragma once

#include "designer/DesignHost.h"
#include "engine/Preparation.h"
#include "engine/Vocabulary.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QTimer;
class QToolBar;

namespace report {

class DesignTree;
class FunctionList;
class PropertyEditor;
class Report;
class ReportNode;
class ReportPreview;
class XmlTab;

// The report design editor: the design as a tree (pages, their bands in print order, the
// objects on them), the selected item's properties, the functions expressions can call,
// a preview prepared again shortly after each change, and the stored form as text. It
// works on a copy of the host's report; the host's report takes the design when a save
// succeeds. Closing with unsaved changes asks first.
class DesignEditor : public QDialog {
    Q_OBJECT
public:
    DesignEditor(Report &report, const DesignHost &host, QWidget *parent = nullptr);
    ~DesignEditor() override;

    // The working copy.
    Report &report() { return *m_report; }
    // Whether the working copy has changes that were not saved.
    bool isChanged() const { return m_changed; }
    // Whether the host's report took the design (a save succeeded).
    bool hostReportChanged() const { return m_hostChanged; }
    // Hands the working copy to a host that takes it back once the editor has closed; the
    // editor is left with an empty design.
    std::unique_ptr<Report> takeReport();

    // Commands. Those that store answer whether the design was stored.
    void newDesign();
    bool openDesign();
    bool save();
    bool saveAs();
    void addPage();
    void addBand(Kind kind);
    void addObject(Kind kind);
    void deleteSelected();
    void renameSelected();
    bool applyXml();

    DesignTree *tree() const { return m_tree; }
    PropertyEditor *properties() const { return m_properties; }
    FunctionList *functionList() const { return m_functions; }
    XmlTab *xmlTab() const { return m_xml; }
    ReportPreview *preview() const { return m_preview; }
    QTabWidget *viewTabs() const { return m_views; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The status line: the preview's state, or the expression error that stopped it.
    QString statusText() const;
    // A change waits for the preview, or the preview is being prepared.
    bool isPreviewPending() const;
    bool isScriptNoticeShown() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildToolBar();
    void designChanged();
    void designReplaced();
    // Shows a node just added, selected.
    void showAdded(ReportNode *node);
    // The selected node or the one above it of the group; null, with the message shown,
    // when there is none.
    ReportNode *selectedIn(KindGroup group, const QString &missing);
    // The selected page, band or object; null for the report, and for an unknown element
    // with the message that it is read-only.
    ReportNode *selectedEditable();
    void setChanged(bool changed);
    void updateTitle();
    void updateScriptNotice();
    void previewLater();
    void schedulePreview(int delayMs);
    void refreshPreview();
    void onPreparationStopped(PreparationOutcome outcome, const QString &error);
    void onNodeChanged(ReportNode *node, Prop prop);
    void rename(ReportNode *node, const QString &name);
    void insertFunction(const QString &text);
    bool store(bool saveAs);
    QString askSavePath();
    // With unsaved changes, asks whether to save them: true when the design may be left.
    bool mayLeaveDesign();

    Report &m_hostReport;
    DesignHost m_host;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<Report> m_previewReport;
    bool m_changed = false;
    bool m_hostChanged = false;
    bool m_previewAgain = false;

    QToolBar *m_toolBar = nullptr;
    QLabel *m_scriptNotice = nullptr;
    DesignTree *m_tree = nullptr;
    PropertyEditor *m_properties = nullptr;
    FunctionList *m_functions = nullptr;
    QTabWidget *m_views = nullptr;
    ReportPreview *m_preview = nullptr;
    XmlTab *m_xml = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_previewTimer = nullptr;
};

} // namespace report
