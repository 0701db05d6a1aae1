/*
 * Draws a grid over the model's rows and turns mouse and key input into group toggles, dataset
 * edits and a type-ahead search. QTableView paints the ordinary cells first; group rows and
 * footers are then painted over its output. Expanding a group or entering the filter row is only
 * signalled, and the receiver makes the change. The search text is kept in m_search, which the key
 * handler extends and a change of row clears. Memo row heights are measured just for the rows on
 * screen, so a vertical scroll, a resize or a model reset has to schedule another measurement.
 */
#include "grid/GridTableView.h"

#include "db/DataSet.h"
#include "db/SqliteExtensions.h"
#include "grid/GridModel.h"
#include "grid/ServerModeSource.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

const QColor kGroupRow(226, 232, 240);
const QColor kGroupFooter(242, 242, 242);
// Pixels a group row's expand box moves right for each level of nesting.
constexpr int kIndent = 16;
constexpr int kBox = 9;
// Pixels added to a measured width: once for a cell or summary text, twice for the caption.
constexpr int kPadding = 12;
// Best fit measures this many of the longest texts of a column.
constexpr size_t kMeasured = 200;

} // namespace

GridTableView::GridTableView(GridModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setModel(model);
    // Rows are selected whole, so paintGroupRow can ask isRowSelected to choose its colours.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed lets typing open the editor of an editable cell. keyPressEvent counts on this:
    // it passes such keys to the base class and keeps the search for cells that cannot be edited.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_autoHeight) {
            const int size = verticalHeader()->defaultSectionSize();
            // Setting the default size, even to its present value, puts every visible row back to
            // that height, so heights measured for the old rows do not stay on the new ones.
            verticalHeader()->setDefaultSectionSize(size);
            // Measuring waits for the event loop, when the reset has been handled and rowAt can
            // answer for the new rows. With the view as context, the call is dropped if the view
            // is destroyed first.
            QTimer::singleShot(0, this, &GridTableView::adjustRowHeights);
        }
    });
}

// ---- painting -----------------------------------------------------------------

void GridTableView::paintEvent(QPaintEvent *event)
{
    // The base class must paint first: the group rows below cover what it drew for those rows.
    QTableView::paintEvent(event);
    QPainter p(viewport());
    const int rows = m_model->rowCount();
    if (rows == 0) {
        if (!emptyText.isEmpty()) {
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, emptyText);
        }
        return;
    }
    // Without grouping there are only ordinary cells, which the base class has already painted.
    if (!m_model->shownRows().isGrouped())
        return;
    // Only rows touching the area to repaint are visited. rowAt gives -1 where there is no row,
    // which becomes row 0 at the top and the last row at the bottom, when the rows end above the
    // lower edge.
    const int first = qMax(0, rowAt(event->rect().top()));
    int last = rowAt(event->rect().bottom());
    if (last < 0)
        last = rows - 1;
    for (int r = first; r <= last; ++r) {
        switch (m_model->shownRows().kind(r)) {
        case DisplayRowKind::Group:
            paintGroupRow(p, r, m_model->shownRows().groupOf(r));
            break;
        case DisplayRowKind::GroupFooter:
            paintGroupFooter(p, r, m_model->shownRows().groupOf(r));
            break;
        case DisplayRowKind::Data:
            break;
        }
    }
}

// The box in viewport coordinates, shared by painting and the click test so that both agree. For
// level 1 in a row at y 40 and 22 high, x is 1 * 16 + 4 = 20 and y is 40 + (22 - 9) / 2 = 46. It
// ignores horizontal scrolling, as does the group row itself.
QRect GridTableView::expandBox(int row, int level) const
{
    return QRect(level * kIndent + 4, rowViewportPosition(row) + (rowHeight(row) - kBox) / 2, kBox, kBox);
}

// Fills the full viewport width, so the text stays in place while the columns scroll sideways. The
// painter is shared by all the rows of one paint event.
void GridTableView::paintGroupRow(QPainter &p, int row, int group) const
{
    const GridRows &rows = m_model->shownRows();
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, {});
    p.fillRect(rect, selected ? palette().color(QPalette::Highlight) : kGroupRow);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    const QRect box = expandBox(row, rows.groupLevel(group));
    p.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    p.drawRect(box);
    // The horizontal stroke is drawn for both states and makes a minus; a collapsed group gets the
    // vertical stroke as well, which makes a plus.
    p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    if (!rows.isGroupExpanded(group))
        p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    // The text starts 6 pixels after the box and ends 4 pixels before the right edge: 6 + 4 gives
    // the 10 taken from the width. A longer text is cut with an ellipsis.
    const QRect text(box.right() + 6, rect.top(), rect.width() - box.right() - 10, rect.height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(bold).elidedText(m_model->groupRowText(group), Qt::ElideRight, text.width()));
    // Puts the normal font back, or the footers and group rows painted next with this painter
    // would start out bold.
    p.setFont(font());
}

// Unlike a group row, the summary cells follow columnViewportPosition, so they stay under their
// columns when the grid scrolls sideways. Hidden columns and columns without a group footer
// summary get no cell.
void GridTableView::paintGroupFooter(QPainter &p, int row, int group) const
{
    const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    p.fillRect(rect, kGroupFooter);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    p.setPen(palette().color(QPalette::Text));
    for (int c = 0; c < m_model->gridColumnCount(); ++c) {
        if (isColumnHidden(c) || !m_model->shownRows().hasSummary(c, SummaryPosition::GroupFooter))
            continue;
        const QRect cell(columnViewportPosition(c), rect.top(), columnWidth(c), rect.height());
        p.setPen(palette().color(QPalette::Mid));
        // drawRect draws its right and bottom lines one pixel outside the rectangle's size, so
        // taking 2 off there and adding 1 at the left and top leaves an even one-pixel gap around
        // the box.
        p.drawRect(cell.adjusted(1, 1, -2, -2));
        p.setPen(palette().color(QPalette::Text));
        const QString text = m_model->summaryCellText(c, SummaryPosition::GroupFooter, group);
        // The text keeps 4 pixels free on each side, which is the 8 taken from the width it is
        // elided to. It is aligned as the column's own cells are.
        p.drawText(cell.adjusted(4, 0, -4, 0), int(columnAlignment(m_model->column(c), m_model->fieldOf(c))),
                   fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 8));
    }
}

// ---- mouse and keys ------------------------------------------------------------------

bool GridTableView::toggleGroupAt(int row)
{
    const int group = m_model->shownRows().groupOf(row);
    if (group < 0 || m_model->shownRows().kind(row) != DisplayRowKind::Group)
        return false;
    emit groupToggled(group, !m_model->shownRows().isGroupExpanded(group));
    return true;
}

void GridTableView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int row = rowAt(pos.y());
    // rowAt gives -1 below the last row, so the row is checked before its kind is asked.
    if (row >= 0 && m_model->shownRows().kind(row) == DisplayRowKind::Group && event->button() == Qt::LeftButton) {
        const int group = m_model->shownRows().groupOf(row);
        // The box is widened by 4 pixels on each side, making the 9-pixel box a 17-pixel target. A
        // press inside it ends here and does not select the row; a press elsewhere on the group
        // row selects as usual.
        if (expandBox(row, m_model->shownRows().groupLevel(group)).adjusted(-4, -4, 4, 4).contains(pos)) {
            toggleGroupAt(row);
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void GridTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int row = rowAt(event->position().toPoint().y());
    // A double click anywhere on a group row toggles it, not just on the box. On other rows the
    // base class gets the event and may start editing.
    if (row >= 0 && toggleGroupAt(row))
        return;
    QTableView::mouseDoubleClickEvent(event);
}

// Starts at the focused row itself, so a longer text can stay on the row that already matches, and
// wraps around once. When nothing matches, the focus and m_search are left as they were.
bool GridTableView::searchFor(const QString &text)
{
    const int rows = m_model->rowCount();
    if (rows == 0 || text.isEmpty())
        return false;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    // With no focused cell, or one in a hidden column, the first visible column is searched. If
    // every column is hidden the loop runs to columnCount() and the search gives up.
    if (column < 0 || isColumnHidden(column))
        for (column = 0; column < m_model->columnCount() && isColumnHidden(column); ++column) {
        }
    if (column >= m_model->columnCount())
        return false;
    const QString wanted = turkishFold(text);
    const int start = qMax(0, currentIndex().row());
    const ServerModeSource *server = m_model->serverModeSource();
    for (int i = 0; i < rows; ++i) {
        // From row 3 of 5 the order is 3, 4, 0, 1, 2, so each row is looked at once.
        const int r = (start + i) % rows;
        // In server mode only the rows that have arrived are searched.
        if (m_model->shownRows().kind(r) != DisplayRowKind::Data || (server && !server->rowArrived(r)))
            continue;
        if (turkishFold(m_model->index(r, column).data().toString()).startsWith(wanted)) {
            // Moving to another row runs currentChanged, which clears m_search. The copy keeps the
            // text should the caller have passed m_search itself, and m_search is set only after
            // the move so that it survives.
            const QString kept = text;
            selectionModel()->setCurrentIndex(m_model->index(r, column),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_search = kept;
            return true;
        }
    }
    return false;
}

// Keys are tried in order: expanding or collapsing a focused group row, the dataset and filter row
// keys, then the search. A key that none of them takes goes to QTableView, so each handled case
// returns and each refused one breaks out.
void GridTableView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const int row = current.row();
    DataSet *ds = m_model->dataSet();
    const bool dataMode = ds && ds->Active();
    // Shift is left out on purpose of the test, so capitals still count as plain typing.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));

    if (row >= 0 && m_model->shownRows().kind(row) == DisplayRowKind::Group) {
        const int group = m_model->shownRows().groupOf(row);
        const bool expanded = m_model->shownRows().isGroupExpanded(group);
        // Only a key that would change the state is taken; Right on an expanded group goes on to
        // the handling below.
        if ((event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus) && !expanded) {
            emit groupToggled(group, true);
            return;
        }
        if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Minus) && expanded) {
            emit groupToggled(group, false);
            return;
        }
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        if (plain && inserting && m_model->editing && dataMode && ds->LockType() != TLockType::ltReadOnly) {
            ds->Insert();
            return;
        }
        break;
    case Qt::Key_Down:
        // In an empty grid both row and rowCount() - 1 are -1, so Down appends the first record.
        // The browse state is required so that Down does not append again while a record is still
        // being edited or inserted.
        if (plain && appending && m_model->editing && dataMode && row == m_model->rowCount() - 1 &&
            ds->LockType() != TLockType::ltReadOnly && ds->State() == TDataSetState::dsBrowse) {
            ds->Append();
            return;
        }
        break;
    case Qt::Key_Up:
        // Up on the first row, or with no focused row, where row is -1, leaves the grid for the
        // filter row.
        if (row <= 0 && plain) {
            emit enteredFilterRow();
            return;
        }
        break;
    case Qt::Key_Escape:
        // An open cell editor gets Escape first. Only without one does Escape cancel the record's
        // changes, and only when there are none does it clear the search text.
        if (state() != QAbstractItemView::EditingState && dataMode && ds->isEditing()) {
            ds->Cancel();
            return;
        }
        m_search.clear();
        break;
    case Qt::Key_Backspace:
        if (!m_search.isEmpty()) {
            const QString shorter = m_search.left(m_search.size() - 1);
            // A successful search stores the shorter text itself. When it finds nothing, or no
            // text is left, the shortened text is stored here, so that Backspace always takes one
            // character off.
            if (shorter.isEmpty() || !searchFor(shorter))
                m_search = shorter;
            return;
        }
        break;
    default:
        break;
    }
    const QString typed = event->text();
    const bool printable = plain && !typed.isEmpty() && typed[0].isPrint();
    const bool editable = current.isValid() && (m_model->flags(current) & Qt::ItemIsEditable);
    if (printable && incrementalSearch && !editable && state() != QAbstractItemView::EditingState) {
        // The letter is kept only when a row matches. After "ab", an "x" with no match leaves the
        // search at "ab".
        searchFor(m_search + typed);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridTableView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Moving to another column of the same row keeps the search text; moving to another row starts
    // a new one.
    if (current.row() != previous.row())
        m_search.clear();
}

// ---- sizes --------------------------------------------------------------------------

int GridTableView::bestFitWidth(int column) const
{
    const QFontMetrics header(horizontalHeader()->font());
    int width = header.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + 2 * kPadding;
    const GridColumn &c = m_model->column(column);
    // A check box column shows no text, so its caption and the indicator decide the width.
    if (c.editor.kind == GridEditorKind::CheckBox)
        return qMax(width, style()->pixelMetric(QStyle::PM_IndicatorWidth) + kPadding);
    // The texts are read once; only the longest are measured.
    std::vector<QString> longest;
    // In server mode the rows on the screen stand for the rest.
    const bool server = m_model->serverModeSource();
    const int rows = server ? qMin(m_model->rowCount(), qMax(0, rowAt(viewport()->height() - 1)) + 1) : m_model->rowCount();
    for (int r = server ? qMax(0, rowAt(0)) : 0; r < rows; ++r) {
        if (m_model->shownRows().kind(r) != DisplayRowKind::Data)
            continue;
        QString text = m_model->index(r, column).data().toString();
        if (longest.size() < kMeasured) {
            longest.push_back(std::move(text));
            // At 200 texts the list becomes a heap whose front is the shortest kept text. Each
            // later text is compared with the front alone and replaces it when longer, so a large
            // grid needs no full sort. Length in characters picks the candidates, and only these
            // are measured in pixels.
            if (longest.size() == kMeasured)
                std::make_heap(longest.begin(), longest.end(),
                               [](const QString &a, const QString &b) { return a.size() > b.size(); });
        } else if (text.size() > longest.front().size()) {
            const auto shorter = [](const QString &a, const QString &b) { return a.size() > b.size(); };
            std::pop_heap(longest.begin(), longest.end(), shorter);
            longest.back() = std::move(text);
            std::push_heap(longest.begin(), longest.end(), shorter);
        }
    }
    const QFontMetrics cells(font());
    for (const QString &text : longest)
        width = qMax(width, cells.horizontalAdvance(text) + kPadding);
    if (m_model->shownRows().hasSummary(column, SummaryPosition::GroupFooter))
        for (int g = 0; g < m_model->shownRows().groupCount(); ++g)
            width = qMax(width, cells.horizontalAdvance(
                                    m_model->summaryCellText(column, SummaryPosition::GroupFooter, g)) + kPadding);
    if (m_model->shownRows().hasSummary(column, SummaryPosition::Footer))
        width = qMax(width, cells.horizontalAdvance(m_model->summaryCellText(column, SummaryPosition::Footer)) + kPadding);
    return width;
}

// Qt asks for this when a column is resized to its contents, so that gives the same fit as
// bestFitWidth.
int GridTableView::sizeHintForColumn(int column) const
{
    return bestFitWidth(column);
}

// Every row goes back to the default height first. Turning the option off therefore leaves even
// rows, and turning it on starts measuring from the base height.
void GridTableView::setCellAutoHeight(bool on)
{
    m_autoHeight = on;
    const int size = verticalHeader()->defaultSectionSize();
    verticalHeader()->setDefaultSectionSize(size);
    if (on)
        adjustRowHeights();
}

// Sets the height of the rows on screen from their wrapped memo texts. Rows off screen keep their
// height until a scroll or resize brings them in, and a grid with no visible memo column is left
// alone.
void GridTableView::adjustRowHeights()
{
    if (!m_autoHeight || m_model->rowCount() == 0)
        return;
    QList<int> memo;
    for (int c = 0; c < m_model->gridColumnCount(); ++c)
        if (!isColumnHidden(c) && m_model->column(c).editor.kind == GridEditorKind::Memo)
            memo << c;
    if (memo.isEmpty())
        return;
    const int base = verticalHeader()->defaultSectionSize();
    // Rows grow as they are measured, so fewer fit: measure until the screen is full.
    for (int pass = 0; pass < 3; ++pass) {
        const int first = qMax(0, rowAt(0));
        int last = rowAt(viewport()->height() - 1);
        if (last < 0)
            last = m_model->rowCount() - 1;
        bool changed = false;
        for (int r = first; r <= last; ++r) {
            // Group rows and footers keep the base height, and a data row starts from it, so a row
            // also shrinks when its text gets shorter. With a base of 22 and a wrapped text 48
            // high, the row becomes 48 + 6 = 54.
            int height = base;
            if (m_model->shownRows().kind(r) == DisplayRowKind::Data) {
                for (int c : memo) {
                    const QString text = m_model->index(r, c).data().toString();
                    // The cell's width less 8 pixels is the wrapping width, with 10 as the least
                    // so that a very narrow column still gives a usable rectangle. The large
                    // height only keeps the text from being limited downwards.
                    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, qMax(10, columnWidth(c) - 8), 100000),
                                                                    Qt::TextWordWrap, text);
                    height = qMax(height, bounds.height() + 6);
                }
            }
            if (rowHeight(r) != height) {
                verticalHeader()->resizeSection(r, height);
                changed = true;
            }
        }
        // Once a pass changes no height, the rows on screen are settled and the remaining passes
        // are not needed.
        if (!changed)
            break;
    }
}

void GridTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Only a vertical scroll brings in rows not yet measured. The measuring is put off so that
    // rows are not resized in the middle of the scroll.
    if (m_autoHeight && dy != 0)
        QTimer::singleShot(0, this, &GridTableView::adjustRowHeights);
}

void GridTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_autoHeight)
        QTimer::singleShot(0, this, &GridTableView::adjustRowHeights);
}
