/*
 * Joins a page view, a navigation bar, an outline tree and a state line into one widget and runs
 * the preparation that fills them. prepare empties the view and starts a ReportPreparation; its
 * stop callback puts the result into the view, ends the busy state and then tells the host. Page
 * and zoom commands go to the view, whose signals come back to update the boxes, so the view alone
 * holds the current page and the zoom. The state line shows running work first, then the last
 * failure, else the page position.
 */
#include "preview/ReportPreview.h"

#include "engine/Report.h"
#include "preview/PageView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace report {
namespace {

constexpr int kOutlineWidth = 121;
// Each outline item carries its target under these roles: the page index and the distance from the
// page's top, read back when it is clicked.
constexpr int kPageRole = Qt::UserRole;
constexpr int kTopRole = Qt::UserRole + 1;

} // namespace

ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));

    // The bar comes first because barButton makes its buttons children of it.
    m_bar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(2);
    QToolButton *first = barButton(QStringLiteral("btnIlkSayfa"), QStringLiteral("|<"), QStringLiteral("İlk Sayfa"));
    QToolButton *prior = barButton(QStringLiteral("btnOncekiSayfa"), QStringLiteral("<"), QStringLiteral("Önceki Sayfa"));
    m_pageBox = new QLineEdit(m_bar);
    m_pageBox->setObjectName(QStringLiteral("edtSayfa"));
    m_pageBox->setToolTip(QStringLiteral("Görüntülenen Sayfa"));
    // The line edit reports Enter only for input the validator accepts, so an empty box or a 0
    // never gets to showPage. A number past the last page does, and the view takes it as the last
    // page.
    m_pageBox->setValidator(new QIntValidator(1, 999999, m_pageBox));
    m_pageBox->setFixedWidth(56);
    m_pageBox->setAlignment(Qt::AlignRight);
    m_pageCount = new QLabel(m_bar);
    QToolButton *next = barButton(QStringLiteral("btnSonrakiSayfa"), QStringLiteral(">"), QStringLiteral("Sonraki Sayfa"));
    QToolButton *last = barButton(QStringLiteral("btnSonSayfa"), QStringLiteral(">|"), QStringLiteral("Son Sayfa"));
    QToolButton *smaller = barButton(QStringLiteral("btnKucult"), QStringLiteral("-"), QStringLiteral("Küçült"));
    m_zoomBox = new QComboBox(m_bar);
    m_zoomBox->setObjectName(QStringLiteral("cbZoom"));
    m_zoomBox->setEditable(true);
    // Typed factors are applied but don't pile up in the list of choices.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItems(zoomChoices());
    m_zoomBox->setEditText(zoomText(1));
    m_zoomBox->setMinimumContentsLength(14);
    QToolButton *larger = barButton(QStringLiteral("btnBuyut"), QStringLiteral("+"), QStringLiteral("Büyüt"));
    bar->addWidget(first);
    bar->addWidget(prior);
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCount);
    bar->addWidget(next);
    bar->addWidget(last);
    bar->addSpacing(12);
    bar->addWidget(smaller);
    bar->addWidget(m_zoomBox);
    bar->addWidget(larger);
    bar->addStretch();

    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("tvOutline"));
    m_outline->setHeaderHidden(true);
    m_outline->setColumnCount(1);
    m_view = new PageView(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_outline);
    m_splitter->addWidget(m_view);
    // Width gained by the window goes to the pages; the outline keeps its own.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({kOutlineWidth, 600});

    auto *status = new QHBoxLayout;
    status->setContentsMargins(4, 2, 4, 2);
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("lblDurum"));
    m_state->setMinimumWidth(300);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(240);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_stop = new QToolButton(this);
    m_stop->setObjectName(QStringLiteral("btnDurdur"));
    m_stop->setText(QStringLiteral("Durdur"));
    m_stop->setEnabled(false);
    m_stop->hide();
    status->addWidget(m_state);
    status->addWidget(m_progress);
    status->addWidget(m_stop);
    status->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_splitter, 1);
    layout->addLayout(status);

    connect(first, &QToolButton::clicked, this, &ReportPreview::firstPage);
    connect(prior, &QToolButton::clicked, this, &ReportPreview::priorPage);
    connect(next, &QToolButton::clicked, this, &ReportPreview::nextPage);
    connect(last, &QToolButton::clicked, this, &ReportPreview::lastPage);
    connect(smaller, &QToolButton::clicked, this, &ReportPreview::zoomOut);
    connect(larger, &QToolButton::clicked, this, &ReportPreview::zoomIn);
    // The box counts from 1, the view from 0.
    connect(m_pageBox, &QLineEdit::returnPressed, this, [this] { showPage(m_pageBox->text().toInt() - 1); });
    connect(m_zoomBox, &QComboBox::textActivated, this, [this](const QString &text) { setZoomText(text); });
    // With NoInsert a typed text that is not chosen from the list arrives through the line edit's
    // Enter, so both signals are needed.
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] { applyZoomBox(); });
    connect(m_stop, &QToolButton::clicked, this, &ReportPreview::cancel);
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { onOutlineClicked(item); });
    connect(m_view, &PageView::currentPageChanged, this, &ReportPreview::onPageChanged);
    connect(m_view, &PageView::zoomChanged, this, [this](double factor) {
        showZoomLater();
        emit zoomChanged(factor);
    });
    showReady();
}

// Resetting here ends the preparation while all members are still alive; left to the declaration
// order, m_failure would be destroyed before it.
ReportPreview::~ReportPreview()
{
    // A running preparation puts the datasets back on their rows as it goes.
    m_preparation.reset();
}

QToolButton *ReportPreview::barButton(const QString &name, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(m_bar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// Starting again is allowed from a handler of preparationStopped, which runs inside the old
// preparation's own callback.
bool ReportPreview::prepare(Report &report)
{
    if (m_preparation && m_preparation->isRunning())
        return false;
    if (m_preparation) {
        // It may be the one telling its stop right now: it goes once that is over.
        ReportPreparation *old = m_preparation.release();
        // The timer has no context object, so the old preparation is deleted even if this preview
        // is destroyed before the event loop gets there.
        QTimer::singleShot(0, [old] { delete old; });
    }
    // The old pages go before the work starts, so a cancelled or failed preparation leaves an
    // empty view and not the previous report.
    clear();
    m_failure.clear();
    m_preparation = std::make_unique<ReportPreparation>(report);
    ReportPreparation *preparation = m_preparation.get();
    // Both callbacks are in place before start, so a start or a stop told straight away is not
    // missed.
    preparation->onStart = [this] {
        beginWork(Work::Preparing, 0);
        // beginWork leaves the button disabled for each kind of work; only a preparation can be
        // stopped by cancel, so it is enabled here.
        m_stop->setEnabled(true);
    };
    preparation->onStop = [this, preparation](PreparationOutcome outcome) { onPreparationStopped(*preparation, outcome); };
    preparation->start();
    return true;
}

// Only asks for the stop. The busy state and the state line change when the preparation reports
// its outcome through onStop.
void ReportPreview::cancel()
{
    if (m_preparation && m_preparation->isRunning())
        m_preparation->cancel();
}

// The failure has to be set before endWork, which writes the state line from it. A cancel leaves
// it empty, so the line goes back to the ready text. The signal comes last, when the preview is no
// longer busy and a handler may use it again.
void ReportPreview::onPreparationStopped(const ReportPreparation &preparation, PreparationOutcome outcome)
{
    const QString error = preparation.errorText();
    if (outcome == PreparationOutcome::Finished)
        setPreparedReport(preparation.result());
    else
        m_failure = outcome == PreparationOutcome::Failed ? error : QString();
    endWork();
    emit preparationStopped(outcome, error);
}

// The view takes the report first, since the outline and the page counts are read from it. A null
// report empties all of them, and an earlier failure is forgotten either way.
void ReportPreview::setPreparedReport(std::shared_ptr<const PreparedReport> report)
{
    m_view->setReport(std::move(report));
    buildOutline();
    m_failure.clear();
    showReady();
}

std::shared_ptr<const PreparedReport> ReportPreview::preparedReport() const
{
    return m_view->report();
}

void ReportPreview::clear()
{
    setPreparedReport(nullptr);
}

// `parents` holds the open item of each level. Levels 0, 1, 1, 0 give a first item with two
// children and then a second top item: the third entry cuts the list back to one and takes
// parents[0]. An entry that skips a level, such as 2 right after 0, has no parent to go under and
// becomes a top item; a negative level counts as 0.
void ReportPreview::buildOutline()
{
    m_outline->clear();
    const auto &report = m_view->report();
    if (!report)
        return;
    // Each entry goes under the last one of the level above it.
    std::vector<QTreeWidgetItem *> parents;
    for (const OutlineEntry &entry : report->outline) {
        const size_t level = size_t(std::max(0, entry.level));
        QTreeWidgetItem *item = nullptr;
        if (level == 0 || parents.size() < level)
            item = new QTreeWidgetItem(m_outline);
        else
            item = new QTreeWidgetItem(parents[level - 1]);
        item->setText(0, entry.text);
        item->setData(0, kPageRole, entry.page);
        item->setData(0, kTopRole, entry.top);
        parents.resize(std::min(parents.size(), level));
        parents.push_back(item);
    }
}

void ReportPreview::onOutlineClicked(QTreeWidgetItem *item)
{
    if (item)
        showPage(item->data(0, kPageRole).toInt(), item->data(0, kTopRole).toDouble());
}

int ReportPreview::pageCount() const
{
    return m_view->pageCount();
}

int ReportPreview::currentPage() const
{
    return m_view->currentPage();
}

// pageChanged goes out on every call, and twice when the page really changes: once through the
// view's signal and once from here.
void ReportPreview::showPage(int page, double top)
{
    m_view->showPage(page, top);
    // The box shows the page even when the view stayed where it was.
    onPageChanged(m_view->currentPage());
}

void ReportPreview::firstPage()
{
    showPage(0);
}

void ReportPreview::priorPage()
{
    showPage(std::max(0, currentPage() - 1));
}

// Without pages this passes -1 on, which the view ignores because it has nothing to show.
void ReportPreview::nextPage()
{
    showPage(std::min(pageCount() - 1, currentPage() + 1));
}

void ReportPreview::lastPage()
{
    showPage(pageCount() - 1);
}

void ReportPreview::onPageChanged(int page)
{
    m_pageBox->setText(page >= 0 ? QString::number(page + 1) : QString());
    m_pageCount->setText(QStringLiteral("/ %1").arg(pageCount()));
    // While work is running the state line belongs to it, so scrolling must not replace its text.
    if (!m_busy)
        showReady();
    emit pageChanged(page, pageCount());
}

double ReportPreview::zoom() const
{
    return m_view->zoom();
}

ZoomMode ReportPreview::zoomMode() const
{
    return m_view->zoomMode();
}

void ReportPreview::setZoom(double factor)
{
    m_view->setZoom(factor);
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    m_view->setZoomMode(mode);
}

// A text that can't be read leaves the zoom alone, and the box is put back to the factor in
// effect.
bool ReportPreview::setZoomText(const QString &text)
{
    const std::optional<ZoomChoice> choice = readZoomText(text);
    if (!choice) {
        showZoomLater();
        return false;
    }
    if (choice->mode == ZoomMode::Factor)
        setZoom(choice->factor);
    else
        setZoomMode(choice->mode);
    return true;
}

// The step is added to the factor now in effect, even one that came from fitting. setZoom then
// turns the fit into a fixed factor and keeps it within the limits.
void ReportPreview::zoomIn()
{
    setZoom(zoom() + kZoomStep);
}

void ReportPreview::zoomOut()
{
    setZoom(zoom() - kZoomStep);
}

void ReportPreview::applyZoomBox()
{
    setZoomText(m_zoomBox->currentText());
}

// The factor is read when the timer fires, so several requests in a row all end with the latest
// one. With `this` as context the call is dropped if the preview is gone by then.
void ReportPreview::showZoomLater()
{
    // After the box has finished with the user's choice it shows the zoom in effect.
    QTimer::singleShot(0, this, [this] { m_zoomBox->setEditText(zoomText(zoom())); });
}

// Asks isHidden, because isVisible is also false as long as the window itself has not been shown.
bool ReportPreview::isOutlineVisible() const
{
    return !m_outline->isHidden();
}

void ReportPreview::setOutlineVisible(bool visible)
{
    m_outline->setVisible(visible);
}

void ReportPreview::setNavigationVisible(bool visible)
{
    m_bar->setVisible(visible);
}

void ReportPreview::setBusy(bool busy)
{
    // Listeners hear only real changes, so a repeated begin or end of work is silent.
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged(busy);
}

// Every beginWork needs its endWork, or the preview stays busy and its window refuses to close.
// With a total of 20 the bar fills as workProgress goes from 0 to 20.
void ReportPreview::beginWork(Work work, int total)
{
    switch (work) {
    case Work::Preparing: m_state->setText(QStringLiteral("Hazırlanıyor...")); break;
    case Work::Exporting: m_state->setText(QStringLiteral("Dışa Aktarılıyor...")); break;
    case Work::Printing: m_state->setText(QStringLiteral("Yazdırılıyor...")); break;
    }
    m_progress->setRange(0, total);   // 0: a busy bar, the count is not known
    m_progress->setValue(0);
    m_progress->show();
    m_stop->show();
    m_stop->setEnabled(false);
    setBusy(true);
}

void ReportPreview::workProgress(int done)
{
    m_progress->setValue(done);
}

void ReportPreview::endWork()
{
    m_progress->hide();
    m_stop->setEnabled(false);
    m_stop->hide();
    setBusy(false);
    showReady();
}

// A failure keeps the line until new pages or a new preparation clear it. Otherwise page index 2
// of 10 reads "3 / 10", and without pages the index -1 gives "0 / 0".
void ReportPreview::showReady()
{
    if (!m_failure.isEmpty()) {
        m_state->setText(m_failure);
        return;
    }
    m_state->setText(QStringLiteral("Hazır - %1 / %2").arg(currentPage() + 1).arg(pageCount()));
    m_pageCount->setText(QStringLiteral("/ %1").arg(pageCount()));
}

QString ReportPreview::stateText() const
{
    return m_state->text();
}

} // namespace report
