/*
 * Draws a grid's header as up to three rows, bands above captions above filter cells, and turns
 * mouse and key input into signals. Painting, hit testing and editor placement take the row limits
 * from bandRowHeight and filterRowTop, so they agree. Sorting, moving columns and changing the
 * filter are left to the receivers of the signals. A caption press waits in m_press until it
 * becomes a drag or, on release, a sort. One filter editor is open at a time: commitEditor reports
 * its content, closeEditor removes it without reporting.
 */
#include "grid/GridHeader.h"

#include "db/DataSet.h"
#include "grid/GridModel.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {

const QColor kFilterCell(255, 255, 240);
const QColor kRejectedCell(255, 200, 200);

} // namespace

// The payload is the grid's address and the column number in decimal, such as "4096:3". The
// address tells grids apart and has meaning only within the running process.
QByteArray gridColumnMimeData(const void *grid, int column)
{
    return QByteArray::number(quintptr(grid)) + ':' + QByteArray::number(column);
}

int gridColumnFromMime(const QMimeData *mime, const void *grid)
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(kGridColumnMime)))
        return -1;
    const QList<QByteArray> parts = mime->data(QString::fromLatin1(kGridColumnMime)).split(':');
    if (parts.size() != 2 || parts[0].toULongLong() != quintptr(grid))
        return -1;
    bool ok = false;
    const int column = parts[1].toInt(&ok);
    return ok ? column : -1;
}

// Blocks in exec until the user drops or cancels, so a caller must settle its own state first. The
// drag object takes ownership of the mime data.
void dragGridColumn(QWidget *source, const void *grid, int column, const QPixmap &pixmap)
{
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kGridColumnMime), gridColumnMimeData(grid, column));
    auto *drag = new QDrag(source);
    drag->setMimeData(mime);
    if (!pixmap.isNull())
        drag->setPixmap(pixmap);
    drag->exec(Qt::MoveAction);
}

// The model is used without a null test and must outlive the header's use. The grid pointer only
// identifies the grid in drag data.
GridHeader::GridHeader(GridModel *model, const void *grid, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model), m_grid(grid)
{
    setSectionsClickable(true);
    // Qt's own section moving stays off because columns move by drag and drop, through
    // dragGridColumn and columnDropped.
    setSectionsMovable(false);
    setHighlightSections(false);
    setAcceptDrops(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMouseTracking(true);
}

void GridHeader::setFilterRowVisible(bool on)
{
    if (m_filterRow == on)
        return;
    m_filterRow = on;
    if (!on)
        closeEditor();
    updateGeometry();
    viewport()->update();
}

// While an entry exists, the cell shows this text in place of the filter's, and the editor opens
// with it for correction.
void GridHeader::setRejectedFilterText(int column, const QString &text, const QString &reason)
{
    m_rejected.insert(column, text);
    m_rejectedReason.insert(column, reason);
    viewport()->update();
}

void GridHeader::clearRejectedFilterText(int column)
{
    m_rejected.remove(column);
    m_rejectedReason.remove(column);
    viewport()->update();
}

// With a font height of 16 and a base height of 20, the caption takes 24 and the other two rows
// add 24 each, 72 in all. filterRowTop repeats the filter row's height and must change with it.
QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    const int caption = qMax(s.height(), fontMetrics().height() + 8);
    s.setHeight(bandRowHeight() + caption + (m_filterRow ? fontMetrics().height() + 8 : 0));
    return s;
}

int GridHeader::bandRowHeight() const
{
    return m_model->showsBands() ? fontMetrics().height() + 8 : 0;
}

// In viewport coordinates. With a font height of 16, a caption row from 24 to 48 and a section
// from 0 to 100, the square starts at x = 81 and y = 28.
QRect GridHeader::valueButtonRect(int column) const
{
    const int size = fontMetrics().height();
    const int top = bandRowHeight();
    const int bottom = filterRowTop();
    const int right = sectionViewportPosition(column) + sectionSize(column) - 3;
    return QRect(right - size, top + (bottom - top - size) / 2, size, size);
}

// A filtered column keeps its button without the pointer, but a condition inside a nested group
// does not count.
bool GridHeader::showsValueButton(int column) const
{
    return column == m_hover || !rootConditionsOn(m_model->filter(), m_model->column(column).fieldName).empty();
}

// Equals the full height when the row is hidden, so no position in the header then falls into it.
int GridHeader::filterRowTop() const
{
    return m_filterRow ? height() - (fontMetrics().height() + 8) : height();
}

// Equal and LIKE show the bare value, other operators stand before it, and a blank test shows only
// its caption. Two conditions on a field read like ">= 5; < 10".
QString GridHeader::filterCellText(int column) const
{
    const auto conditions = rootConditionsOn(m_model->filter(), m_model->column(column).fieldName);
    QStringList parts;
    for (const FilterCondition *c : conditions) {
        QString text = c->displayTexts.value(0);
        if (text.isEmpty() && c->form != FilterValueForm::None)
            text = m_model->cellText(column, c->value());
        if (c->op != FilterOperator::Equal && c->op != FilterOperator::Like)
            text = (c->form == FilterValueForm::None ? filterOperatorCaption(c->op) : c->sqlText() + QLatin1Char(' ') + text);
        parts << text.trimmed();
    }
    return parts.join(QStringLiteral("; "));
}

// ---- painting ------------------------------------------------------------------

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || logicalIndex >= m_model->gridColumnCount())
        return;
    const GridColumn &column = m_model->column(logicalIndex);
    const int filterTop = m_filterRow ? filterRowTop() : rect.bottom() + 1;
    const int captionTop = rect.top() + bandRowHeight();
    const QRect caption(rect.left(), captionTop, rect.width(), filterTop - captionTop);

    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = caption;
    opt.section = logicalIndex;
    opt.text = m_model->headerData(logicalIndex, Qt::Horizontal).toString();
    opt.textAlignment = Qt::Alignment(m_model->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    opt.position = QStyleOptionHeader::Middle;
    // The arrow points up for an ascending sort, down for a descending one.
    opt.sortIndicator = column.sortOrder == GridSortOrder::Ascending    ? QStyleOptionHeader::SortUp
                        : column.sortOrder == GridSortOrder::Descending ? QStyleOptionHeader::SortDown
                                                                        : QStyleOptionHeader::None;
    if (column.titleTextColour.isValid()) {
        opt.palette.setColor(QPalette::ButtonText, column.titleTextColour);
        opt.palette.setColor(QPalette::WindowText, column.titleTextColour);
    }
    painter->save();
    // Section and label are drawn separately because the title colour has to cover the background
    // yet lie under the text.
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    if (column.titleColour.isValid())
        painter->fillRect(caption.adjusted(1, 1, -1, -1), column.titleColour);
    if (column.titleBold) {
        QFont f = painter->font();
        f.setBold(true);
        painter->setFont(f);
    }
    QStyleOptionHeader label = opt;
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
    if (showsValueButton(logicalIndex)) {
        // The button of the column's value list, at the caption's right end.
        const QRect button = valueButtonRect(logicalIndex);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, this);
        label.rect.setRight(qMin(label.rect.right(), button.left() - 2));
    }
    if (label.rect.isValid())
        style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    if (opt.sortIndicator != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = opt;
        arrow.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &opt, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        // The sort number appears only when at least two ungrouped columns are sorted. sortIndex
        // counts from 0, so an index of 1 is drawn as 2.
        int sorted = 0;
        for (const GridColumn &c : m_model->columns())
            sorted += c.isSorted() && !c.isGrouped() ? 1 : 0;
        if (sorted > 1 && column.sortIndex >= 0 && !column.isGrouped()) {
            QFont small = painter->font();
            small.setPointSizeF(small.pointSizeF() * 0.75);
            painter->setFont(small);
            painter->drawText(arrow.rect.adjusted(-12, 0, 0, 0), Qt::AlignLeft | Qt::AlignBottom,
                              QString::number(column.sortIndex + 1));
        }
    }
    painter->restore();

    if (!m_filterRow)
        return;
    const QRect cell(rect.left(), filterTop, rect.width(), rect.bottom() - filterTop + 1);
    const bool rejected = m_rejected.contains(logicalIndex);
    painter->fillRect(cell, rejected ? kRejectedCell : kFilterCell);
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    if (m_editor && m_editorColumn == logicalIndex)
        return;
    const QString text = rejected ? m_rejected.value(logicalIndex) : filterCellText(logicalIndex);
    painter->setPen(palette().color(QPalette::Text));
    const QRect textRect = cell.adjusted(4, 0, -4, 0);
    painter->drawText(textRect, int(opt.textAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                      fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

// Walks the sections in visual order. Hidden ones do not end a run: with bands 0, 0, 1 (hidden),
// 0, 2, the first cell spans the three shown columns of band 0.
void GridHeader::paintBands(QPainter &p) const
{
    const int height = bandRowHeight();
    const QList<GridBand> &bands = m_model->bands();
    // Runs of neighbouring shown columns of one band share a cell.
    int v = 0;
    while (v < count()) {
        const int column = logicalIndex(v);
        if (isSectionHidden(column)) {
            ++v;
            continue;
        }
        const int band = m_model->column(column).band;
        const int left = sectionViewportPosition(column);
        int right = left + sectionSize(column);
        int next = v + 1;
        for (; next < count(); ++next) {
            const int c = logicalIndex(next);
            if (isSectionHidden(c))
                continue;
            if (m_model->column(c).band != band)
                break;
            right = sectionViewportPosition(c) + sectionSize(c);
        }
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = QRect(left, 0, right - left, height);
        opt.position = QStyleOptionHeader::Middle;
        opt.textAlignment = Qt::AlignCenter;
        const bool shown = band >= 0 && band < bands.size() && bands[band].visible;
        opt.text = shown ? bands[band].caption : QString();
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
        v = next;
    }
}

void GridHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // paintSection leaves the band row free for this. The braces end the painter before the next
    // one opens, as a widget takes one active painter at a time.
    if (bandRowHeight() > 0) {
        QPainter p(viewport());
        paintBands(p);
    }
    // The hint spans the whole row, so it shows only while no cell has content. A condition in a
    // nested group, which no cell shows, also suppresses it.
    if (!m_filterRow || m_hint.isEmpty() || !m_model->filter().isEmpty() || !m_rejected.isEmpty() || m_editor)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QRect band(4, filterRowTop(), viewport()->width() - 8, height() - filterRowTop());
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, m_hint);
}

// ---- mouse -------------------------------------------------------------------------

bool GridHeader::onHandle(const QPoint &pos) const
{
    // With a margin of 4, a section from 100 to 200 answers at x up to 104 and from 196. The first
    // section has no left grip, as no section precedes it.
    const int column = logicalIndexAt(pos.x());
    if (column < 0)
        return false;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(column);
    const int right = left + sectionSize(column);
    return pos.x() >= right - margin || (pos.x() <= left + margin && visualIndex(column) > 0);
}

// The order of the tests matters: the value button can overlap the grip and wins, and the filter
// row comes before the grip, so columns are resized from the caption row only. A caption press is
// kept from the base class.
void GridHeader::mousePressEvent(QMouseEvent *event)
{
    m_press = Press::None;
    if (event->button() != Qt::LeftButton) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (pos.y() < bandRowHeight())
        return;
    const int pressed = logicalIndexAt(pos.x());
    if (pressed >= 0 && pos.y() < filterRowTop() && showsValueButton(pressed) &&
        valueButtonRect(pressed).adjusted(-2, -2, 2, 2).contains(pos)) {
        emit valueListRequested(pressed);
        return;
    }
    if (m_filterRow && pos.y() >= filterRowTop()) {
        const int column = logicalIndexAt(pos.x());
        if (column >= 0)
            editFilterCell(column);
        return;
    }
    if (onHandle(pos)) {
        m_press = Press::Handle;
        QHeaderView::mousePressEvent(event);
        return;
    }
    m_press = Press::Caption;
    m_pressColumn = logicalIndexAt(pos.x());
    m_pressPos = pos;
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int hover = pos.y() >= bandRowHeight() && pos.y() < filterRowTop() ? logicalIndexAt(pos.x()) : -1;
    if (hover != m_hover) {
        m_hover = hover;
        viewport()->update();
    }
    if (m_press == Press::Caption && m_pressColumn >= 0 &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the blocking drag, so that a release handled afterwards does not sort as
        // well.
        m_press = Press::None;
        const QRect section(sectionViewportPosition(m_pressColumn), bandRowHeight(), sectionSize(m_pressColumn),
                            filterRowTop() - bandRowHeight());
        dragGridColumn(this, m_grid, m_pressColumn, viewport()->grab(section));
        return;
    }
    if (m_press == Press::Caption)
        return;
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    const Press press = m_press;
    m_press = Press::None;
    if (press == Press::Caption) {
        if (m_pressColumn >= 0)
            emit sortRequested(m_pressColumn, event->modifiers());
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::leaveEvent(QEvent *event)
{
    m_hover = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

// Qt sends the second press of a double click here and not to mousePressEvent, so m_press stays
// None and a double click on a caption sorts once.
void GridHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (onHandle(event->position().toPoint()))
        QHeaderView::mouseDoubleClickEvent(event);
}

// ---- dropping columns ---------------------------------------------------------------

int GridHeader::dropPosition(int x) const
{
    // The result is the column to insert before, or count() for the end. For a section from 100 to
    // 180, x = 139 gives that column and 140 goes on to the next shown one.
    for (int v = 0; v < count(); ++v) {
        const int column = logicalIndex(v);
        if (isSectionHidden(column))
            continue;
        if (x < sectionViewportPosition(column) + sectionSize(column) / 2)
            return column;
    }
    return count();
}

void GridHeader::dragEnterEvent(QDragEnterEvent *event)
{
    if (gridColumnFromMime(event->mimeData(), m_grid) >= 0)
        event->acceptProposedAction();
}

void GridHeader::dragMoveEvent(QDragMoveEvent *event)
{
    if (gridColumnFromMime(event->mimeData(), m_grid) < 0)
        return;
    event->acceptProposedAction();
    const int position = dropPosition(event->position().toPoint().x());
    int x = 0;
    for (int c = 0; c < count(); ++c)
        if (!isSectionHidden(c) && c < position)
            x = sectionViewportPosition(c) + sectionSize(c);
    m_dropX = x;
    viewport()->update();
}

void GridHeader::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dropX = -1;
    viewport()->update();
}

// The target is counted with the dragged column still in its old place, which the receiver has to
// allow for.
void GridHeader::dropEvent(QDropEvent *event)
{
    m_dropX = -1;
    const int column = gridColumnFromMime(event->mimeData(), m_grid);
    if (column < 0)
        return;
    event->acceptProposedAction();
    emit columnDropped(column, dropPosition(event->position().toPoint().x()));
}

// ---- the filter-row editor --------------------------------------------------------

void GridHeader::editFilterCell(int column)
{
    closeEditor();
    if (!m_filterRow || column < 0 || column >= m_model->gridColumnCount() || isSectionHidden(column))
        return;
    const GridColumn &c = m_model->column(column);
    const FieldDef *field = m_model->fieldOf(column);
    const bool lookupField = field && field->fieldKind == TFieldKind::fkLookup;
    QWidget *editor = nullptr;
    const auto addChoices = [&](QComboBox *box) {
        // The blank entry carries an invalid value, for no choice.
        box->addItem(QString(), QVariant());
        const auto current = rootConditionsOn(m_model->filter(), c.fieldName);
        switch (c.editor.kind) {
        case GridEditorKind::CheckBox:
            box->addItem(c.editor.displayChecked, c.editor.checkedValue);
            box->addItem(c.editor.displayUnchecked, c.editor.uncheckedValue);
            break;
        case GridEditorKind::PictureCombo:
            for (const PictureItem &item : c.editor.items)
                box->addItem(item.text, item.value);
            break;
        default: {
            // Of several list fields the first is shown: "NAME;CITY" shows NAME. The key name is
            // looked up whole. If either field is not found, only the blank entry remains.
            DataSet *list = c.editor.listSource;
            const int key = list ? list->fieldIndex(c.editor.keyFieldNames.trimmed()) : -1;
            const int shown = list ? list->fieldIndex(c.editor.listFieldNames.section(QLatin1Char(';'), 0, 0).trimmed()) : -1;
            for (int r = 0; key >= 0 && shown >= 0 && r < list->RecordCount(); ++r)
                box->addItem(list->value(r, shown).toString(), list->value(r, key));
            break;
        }
        }
        // Preselects only when the cell holds a single condition, comparing shown texts and
        // passing over the blank entry.
        if (current.size() == 1) {
            for (int i = 1; i < box->count(); ++i)
                if (box->itemText(i) == m_model->cellText(column, current.front()->value()))
                    box->setCurrentIndex(i);
        }
    };
    // A lookup combo gets a line edit when its field is a lookup field or it has no list source.
    const bool choice = c.editor.kind == GridEditorKind::CheckBox || c.editor.kind == GridEditorKind::PictureCombo ||
                        (c.editor.kind == GridEditorKind::LookupCombo && !lookupField && c.editor.listSource);
    if (choice) {
        auto *box = new QComboBox(viewport());
        addChoices(box);
        // activated is sent for the user's choice only, so filling and preselecting above commit
        // nothing.
        connect(box, &QComboBox::activated, this, [this] { commitEditor(); });
        editor = box;
    } else {
        auto *line = new QLineEdit(viewport());
        line->setFrame(false);
        const QString start = m_rejected.contains(column) ? m_rejected.value(column) : filterCellText(column);
        line->setText(start);
        // commitEditor compares against this, so that leaving an untouched cell does not report
        // its text.
        line->setProperty("startText", start);
        connect(line, &QLineEdit::returnPressed, this, [this] { commitEditor(); });
        editor = line;
    }
    // Set before the editor is shown and focused, because eventFilter recognises it by m_editor.
    m_editor = editor;
    m_editorColumn = column;
    editor->setObjectName(QStringLiteral("filterRowEditor"));
    editor->setGeometry(sectionViewportPosition(column), filterRowTop(), sectionSize(column), height() - filterRowTop());
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    viewport()->update();
}

bool GridHeader::isEditingFilter() const
{
    return m_editor != nullptr;
}

QWidget *GridHeader::filterEditor() const
{
    return m_editor;
}

void GridHeader::commitEditor()
{
    if (!m_editor || m_closing)
        return;
    const int column = m_editorColumn;
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
        const QString text = line->text();
        if (text != line->property("startText").toString()) {
            // Updated before the signal, so the focus loss that follows Enter does not report the
            // text twice.
            line->setProperty("startText", text);
            emit filterTextCommitted(column, text);
        }
    } else if (auto *box = qobject_cast<QComboBox *>(m_editor.data())) {
        emit filterValueCommitted(column, box->currentData(), box->currentText());
    }
}

// Hiding a focused widget sends it a FocusOut, which would commit the text. Clearing m_editor and
// removing the event filter first prevents that.
void GridHeader::closeEditor()
{
    if (!m_editor)
        return;
    m_closing = true;
    QWidget *editor = m_editor;
    m_editor = nullptr;
    m_editorColumn = -1;
    editor->removeEventFilter(this);
    editor->hide();
    // Deferred because the call may come from the editor's own key or focus event, which Qt is
    // still delivering.
    editor->deleteLater();
    m_closing = false;
    viewport()->update();
}

void GridHeader::moveToCell(int step)
{
    // Read first, since a receiver of the commit may close the editor, which resets the column to
    // -1.
    int column = m_editorColumn;
    commitEditor();
    for (int i = 0; i < count(); ++i) {
        // Adding count() keeps the remainder from going negative: with 5 sections, a step of -1
        // from 0 gives 4. If all sections are hidden, the loop still ends and editFilterCell opens
        // nothing.
        column = (column + step + count()) % count();
        if (!isSectionHidden(column))
            break;
    }
    editFilterCell(column);
}

// Keys answered with true reach neither the editor nor Qt's focus chain, so Tab moves between
// filter cells.
bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QHeaderView::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            // Escape drops the typed text, whereas Down commits it; the signal's argument tells
            // the two apart.
            closeEditor();
            emit filterRowLeft(false);
            return true;
        case Qt::Key_Tab:
            moveToCell(1);
            return true;
        case Qt::Key_Backtab:
            moveToCell(-1);
            return true;
        case Qt::Key_Down:
            // In a combo box, Down has to go on choosing an entry.
            if (qobject_cast<QComboBox *>(m_editor.data()))
                break;
            commitEditor();
            closeEditor();
            emit filterRowLeft(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEditor();
            return true;
        default:
            break;
        }
    } else if (event->type() == QEvent::FocusOut) {
        auto *focus = static_cast<QFocusEvent *>(event);
        // A popup such as the combo box's list takes the focus only briefly; closing here would
        // remove the box it belongs to.
        if (focus->reason() != Qt::PopupFocusReason) {
            commitEditor();
            closeEditor();
        }
    }
    return QHeaderView::eventFilter(watched, event);
}
