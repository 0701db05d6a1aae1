/*
 * Draws and handles the bars around a grid's rows: footer summaries, the box of grouped columns,
 * and the filter, status and navigator line. The first two read the model afresh at each paint and
 * cache no layout, so a repaint is enough to bring them up to date. None of the three changes the
 * model: clicks and drops leave as signals, and the receiver makes the change. FilterBox knows no
 * model at all and shows what its setters are given.
 */
#include "grid/GridBars.h"

#include "grid/GridHeader.h"
#include "grid/GridModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

// ---- FooterStrip -------------------------------------------------------------

FooterStrip::FooterStrip(GridModel *model, QTableView *view, QWidget *parent)
    : QWidget(parent), m_model(model), m_view(view)
{
    setObjectName(QStringLiteral("footerStrip"));
    // Whatever moves or changes a cell has to trigger a repaint: section widths, header geometry,
    // horizontal scrolling and the model's own signals. A new source of change needs its own
    // connection here, or the strip shows old figures.
    const auto repaint = [this] { update(); };
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(model, &QAbstractItemModel::modelReset, this, repaint);
    connect(model, &QAbstractItemModel::dataChanged, this, repaint);
    connect(model, &QAbstractItemModel::headerDataChanged, this, repaint);
}

QSize FooterStrip::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 10);
}

void FooterStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const QWidget *viewport = m_view->viewport();
    // Both left edges are taken in window coordinates, and their difference is where the rows
    // begin inside the strip: a viewport at 40 and a strip at 10 give 30. mapTo needs an ancestor,
    // so the view must sit in the same window as the strip.
    const int origin = viewport->mapTo(window(), QPoint()).x() - mapTo(window(), QPoint()).x();
    // Keeps half-scrolled columns from being painted to the left or right of the rows.
    p.setClipRect(QRect(origin, 0, viewport->width(), height()));
    for (int c = 0; c < m_model->gridColumnCount(); ++c) {
        if (m_view->isColumnHidden(c) || !m_model->shownRows().hasSummary(c, SummaryPosition::Footer))
            continue;
        // columnViewportPosition already takes scrolling into account and may be negative. Since
        // it goes by the column's own number, moved columns are followed without further work.
        const QRect cell(origin + m_view->columnViewportPosition(c), 2, m_view->columnWidth(c), height() - 4);
        p.setPen(palette().color(QPalette::Mid));
        p.fillRect(cell.adjusted(1, 0, -1, 0), palette().color(QPalette::Base));
        // A one-pixel outline reaches one pixel past its rectangle, hence the extra pixel taken
        // off at the right and bottom to stay inside the filled area.
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        p.setPen(palette().color(QPalette::Text));
        const QString text = m_model->summaryCellText(c, SummaryPosition::Footer);
        // Text is aligned as columnAlignment gives for the column, and the 8 pixels taken off for
        // eliding are the 4 of padding on each side.
        p.drawText(cell.adjusted(4, 0, -4, 0), int(columnAlignment(m_model->column(c), m_model->fieldOf(c))),
                   fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 8));
    }
}

// ---- GroupByBox -----------------------------------------------------------------

GroupByBox::GroupByBox(GridModel *model, const void *grid, QWidget *parent)
    : QWidget(parent), m_model(model), m_grid(grid)
{
    setObjectName(QStringLiteral("groupByBox"));
    setAcceptDrops(true);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { update(); });
}

QSize GroupByBox::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 20);
}

// Computed anew at each call, so painting, clicks and drops share one layout. Chips start at 8
// with gaps of 12, and each is 28 wider than its caption to leave room for padding and the arrow:
// a caption of 60 gives a chip of 88, and the next one starts at 108.
QList<GroupByBox::Chip> GroupByBox::chips() const
{
    QList<int> grouped;
    for (int c = 0; c < m_model->gridColumnCount(); ++c)
        if (m_model->column(c).isGrouped())
            grouped << c;
    std::stable_sort(grouped.begin(), grouped.end(),
                     [&](int a, int b) { return m_model->column(a).groupIndex < m_model->column(b).groupIndex; });
    QList<Chip> out;
    int x = 8;
    const int h = fontMetrics().height() + 8;
    for (int c : grouped) {
        const int w = fontMetrics().horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 28;
        out.append({c, QRect(x, (height() - h) / 2, w, h)});
        x += w + 12;
    }
    return out;
}

// Gives -1 in the gaps and on the empty part of the box, which callers take as no column.
int GroupByBox::chipAt(const QPoint &pos) const
{
    for (const Chip &chip : chips())
        if (chip.rect.contains(pos))
            return chip.column;
    return -1;
}

// A drop left of a chip's centre goes before it, and one past the last centre goes to the end.
// With one chip from 8 to 95, x = 40 gives level 0 and x = 60 gives level 1; the height of the
// drop plays no part.
int GroupByBox::levelAt(const QPoint &pos) const
{
    const QList<Chip> all = chips();
    for (int i = 0; i < all.size(); ++i)
        if (pos.x() < all[i].rect.center().x())
            return i;
    return int(all.size());
}

void GroupByBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window).darker(115));
    p.setPen(palette().color(QPalette::WindowText));
    const QList<Chip> all = chips();
    if (all.isEmpty()) {
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, hint);
        return;
    }
    for (int i = 0; i < all.size(); ++i) {
        const Chip &chip = all[i];
        p.fillRect(chip.rect, palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(chip.rect.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::ButtonText));
        const bool descending = m_model->column(chip.column).sortOrder == GridSortOrder::Descending;
        p.drawText(chip.rect.adjusted(6, 0, -18, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_model->headerData(chip.column, Qt::Horizontal).toString());
        p.drawText(chip.rect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
                   descending ? QStringLiteral("▼") : QStringLiteral("▲"));
        // Joins this chip to the one before it across the gap, showing that the groups are nested.
        if (i > 0)
            p.drawLine(all[i - 1].rect.right(), chip.rect.center().y(), chip.rect.left(), chip.rect.center().y());
    }
}

// A press only records the chip; whether it is a click or a drag is decided by the move or release
// that follows. Another button or an empty spot stores -1, which disables both.
void GroupByBox::mousePressEvent(QMouseEvent *event)
{
    m_pressColumn = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    m_pressPos = event->position().toPoint();
}

void GroupByBox::mouseMoveEvent(QMouseEvent *event)
{
    // Movement below the platform's drag distance still counts as a click, so a slightly unsteady
    // hand does not start a drag.
    if (m_pressColumn < 0 ||
        (event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    const int column = m_pressColumn;
    // Cleared before the drag starts, so the same press cannot start a second drag or also reverse
    // the order on release.
    m_pressColumn = -1;
    dragGridColumn(this, m_grid, column);
}

void GroupByBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must land on the chip that was pressed; moving off it first cancels the click.
    if (m_pressColumn >= 0 && chipAt(event->position().toPoint()) == m_pressColumn)
        emit orderToggled(m_pressColumn);
    m_pressColumn = -1;
}

void GroupByBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The column is -1 when the click is not on a chip, so the receiver has to handle a menu for
    // the box itself.
    emit menuRequested(event->globalPos(), chipAt(event->pos()));
}

void GroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    // m_grid is handed on only as an identity to compare the dragged data with and is not
    // dereferenced here. Data that gives a negative column is left unaccepted.
    if (gridColumnFromMime(event->mimeData(), m_grid) >= 0)
        event->acceptProposedAction();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (gridColumnFromMime(event->mimeData(), m_grid) >= 0)
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent *event)
{
    const int column = gridColumnFromMime(event->mimeData(), m_grid);
    if (column < 0)
        return;
    event->acceptProposedAction();
    // The level is counted with all present chips, including the dragged column's own if it is
    // already grouped. With A and B grouped, dropping A behind B asks for level 2, not 1.
    emit groupRequested(column, levelAt(event->position().toPoint()));
}

// ---- FilterBox --------------------------------------------------------------------

FilterBox::FilterBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("filterBox"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    // The filter controls get a parent of their own so that setFilterShown can hide them together
    // while the status and navigator stay.
    m_filterPart = new QWidget(this);
    auto *part = new QHBoxLayout(m_filterPart);
    part->setContentsMargins(0, 0, 0, 0);
    m_clear = new QToolButton(m_filterPart);
    m_clear->setObjectName(QStringLiteral("filterClear"));
    m_clear->setText(QStringLiteral("✕"));
    m_clear->setToolTip(QStringLiteral("Filtreyi Temizle"));
    m_clear->setAutoRaise(true);
    m_active = new QCheckBox(m_filterPart);
    m_active->setObjectName(QStringLiteral("filterActive"));
    m_text = new QLabel(m_filterPart);
    m_text->setObjectName(QStringLiteral("filterText"));
    // With the width ignored, a long filter text cannot force the box, and the window with it, to
    // grow; the tooltip carries the full text.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_customise = new QToolButton(m_filterPart);
    m_customise->setObjectName(QStringLiteral("filterCustomise"));
    m_customise->setText(QStringLiteral("Özelleştir..."));
    part->addWidget(m_clear);
    part->addWidget(m_active);
    part->addWidget(m_text, 1);
    part->addWidget(m_customise);
    m_navigator = new QLabel(this);
    m_navigator->setObjectName(QStringLiteral("navigator"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(false);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Stays hidden until setStatusText is given a text, so it takes no room from the filter part.
    m_status->hide();
    layout->addWidget(m_filterPart, 1);
    layout->addWidget(m_status, 1);
    layout->addStretch(0);
    layout->addWidget(m_navigator);
    connect(m_active, &QCheckBox::toggled, this, &FilterBox::activeToggled);
    connect(m_clear, &QToolButton::clicked, this, &FilterBox::clearRequested);
    connect(m_customise, &QToolButton::clicked, this, &FilterBox::customiseRequested);
}

void FilterBox::setFilterText(const QString &text, bool active)
{
    m_text->setText(text);
    m_text->setToolTip(text);
    // setChecked would emit toggled and so activeToggled, as if the user had clicked; blocked,
    // showing a filter's state does not report it back as a change.
    const QSignalBlocker block(m_active);
    m_active->setChecked(active);
    // With no filter text there is nothing to switch or clear, so both controls are disabled.
    m_active->setEnabled(!text.isEmpty());
    m_clear->setEnabled(!text.isEmpty());
}

void FilterBox::setFilterShown(bool shown)
{
    m_filterPart->setVisible(shown);
}

void FilterBox::setNavigatorText(const QString &text)
{
    m_navigator->setText(text);
}

void FilterBox::setNavigatorShown(bool shown)
{
    m_navigator->setVisible(shown);
}

void FilterBox::setStatusText(const QString &text, bool error)
{
    m_status->setText(text);
    m_status->setToolTip(text);
    // The empty style sheet takes away the red left by an earlier error.
    m_status->setStyleSheet(error ? QStringLiteral("color: #b00020;") : QString());
    m_status->setVisible(!text.isEmpty());
}

QString FilterBox::statusText() const
{
    return m_status->text();
}

QString FilterBox::filterText() const
{
    return m_text->text();
}

QString FilterBox::navigatorText() const
{
    return m_navigator->text();
}
