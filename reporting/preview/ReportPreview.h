#pragma once

#include "engine/Preparation.h"
#include "engine/PreparedReport.h"
#include "preview/ZoomText.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageView;
class Report;

// A report's preview that a window can hold: the pages, a bar to move through them
// (first, previous, the page number box, next, last) and to zoom (the zoom box with its
// list and free text, smaller, larger), the outline of the report's groups beside them,
// and a state line with a progress bar and "Durdur". It prepares a report itself, in
// slices that keep the window responsive, or shows pages prepared elsewhere; a host that
// exports or prints tells it so for the state line.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class Work { Preparing, Exporting, Printing };

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Prepares the report and shows its pages once prepared. The report must live until
    // the preparation stops. False, and nothing starts, while a preparation runs.
    bool prepare(Report &report);
    // Stops a running preparation ("Durdur"); it stops as cancelled and shows no pages.
    void cancel();
    // A preparation, an export or a print is running.
    bool isBusy() const { return m_busy; }

    void setPreparedReport(std::shared_ptr<const PreparedReport> report);
    std::shared_ptr<const PreparedReport> preparedReport() const;
    void clear();

    int pageCount() const;
    int currentPage() const;   // 0-based; -1 without pages
    void showPage(int page, double top = 0);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    double zoom() const;
    ZoomMode zoomMode() const;
    void setZoom(double factor);
    void setZoomMode(ZoomMode mode);
    // Applies a text as the zoom box reads it; false (the zoom stays) when it is none.
    bool setZoomText(const QString &text);
    void zoomIn();
    void zoomOut();

    bool isOutlineVisible() const;
    void setOutlineVisible(bool visible);
    // Hides the page and zoom bar for a host that offers the same commands itself.
    void setNavigationVisible(bool visible);

    // A host's export or print: the state line tells the work and its progress.
    void beginWork(Work work, int total);
    void workProgress(int done);
    void endWork();

    // The state line's text: "Hazırlanıyor...", "Dışa Aktarılıyor...", "Yazdırılıyor...",
    // "Hazır - <page> / <pages>", or why the last preparation failed.
    QString stateText() const;

    // The page and zoom bar, for a host to put into its own tool bar.
    QWidget *navigationBar() const { return m_bar; }
    PageView *pageView() const { return m_view; }
    QLineEdit *pageBox() const { return m_pageBox; }
    QComboBox *zoomBox() const { return m_zoomBox; }
    QTreeWidget *outline() const { return m_outline; }
    QToolButton *stopButton() const { return m_stop; }
    QProgressBar *progressBar() const { return m_progress; }

signals:
    void pageChanged(int page, int pages);
    void zoomChanged(double factor);
    // A preparation stopped: finished, cancelled, or failed with the error's text.
    void preparationStopped(report::PreparationOutcome outcome, const QString &error);
    void busyChanged(bool busy);

private:
    QToolButton *barButton(const QString &name, const QString &text, const QString &tip);
    void buildOutline();
    void setBusy(bool busy);
    void showReady();
    void applyZoomBox();
    void showZoomLater();
    void onPageChanged(int page);
    void onOutlineClicked(QTreeWidgetItem *item);
    void onPreparationStopped(const ReportPreparation &preparation, PreparationOutcome outcome);

    PageView *m_view = nullptr;
    QWidget *m_bar = nullptr;
    QLineEdit *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QTreeWidget *m_outline = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_state = nullptr;
    QProgressBar *m_progress = nullptr;
    QToolButton *m_stop = nullptr;
    std::unique_ptr<ReportPreparation> m_preparation;
    bool m_busy = false;
    QString m_failure;
};

} // namespace report
