// DataGrid's columns: adding, changing and moving them, bands, columns made for the fields,
// widths and the column tools.

#include "grid/DataGrid.h"

#include "db/DataSet.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace {

// A width that shows a field's usual values.
int widthFor(const FieldDef &f, const QFontMetrics &fm)
{
    // A field that matches no branch below keeps 10 characters, while a text field's size is held
    // between 4 and 40. A date at an average character width of 7 gets 10 * 7 + 12 = 82 pixels.
    int chars = 10;
    if (isTextField(f.dataType))
        chars = qBound(4, f.size, 40);
    else if (f.dataType == TFieldType::ftBoolean)
        chars = 6;
    else if (isDateTimeField(f.dataType))
        chars = f.dataType == TFieldType::ftDate ? 10 : 19;
    else if (isMemoField(f.dataType))
        chars = 30;
    return chars * fm.averageCharWidth() + 12;
}

} // namespace

int DataGrid::columnCount() const
{
    return m_model->gridColumnCount();
}

const GridColumn &DataGrid::column(int i) const
{
    return m_model->column(i);
}

int DataGrid::columnOfField(const QString &fieldName) const
{
    return m_model->columnOfField(fieldName);
}

// For a field the model cannot find, the result has just its names, with the field name as
// caption, and the rest stays at GridColumn's defaults. This lets a column be made before its
// field is there.
GridColumn DataGrid::newColumn(const QString &fieldName) const
{
    GridColumn c;
    c.fieldName = fieldName;
    c.name = objectName() + fieldName;
    c.caption = fieldName;
    const int f = m_model->fieldIndex(fieldName);
    if (f >= 0) {
        const FieldDef &d = m_model->fieldDefs()->at(f);
        c.caption = d.displayLabel.isEmpty() ? d.name : d.displayLabel;
        c.editor = GridColumn::defaultEditor(d);
        c.visible = d.visible;
        c.width = widthFor(d, m_view->fontMetrics());
    }
    return c;
}

int DataGrid::addColumn(const QString &fieldName)
{
    return addColumn(newColumn(fieldName));
}

int DataGrid::addColumn(const GridColumn &column)
{
    QList<GridColumn> cols = m_model->columns();
    GridColumn c = column;
    if (c.id < 0)
        c.id = m_nextId++;
    // An id brought by the caller lifts the counter too: with the counter at 3 and an id of 7, the
    // next generated id is 8, so a later column cannot repeat it.
    m_nextId = qMax(m_nextId, c.id + 1);
    if (c.name.isEmpty())
        c.name = objectName() + c.fieldName;
    cols << c;
    setColumns(cols);
    return int(cols.size()) - 1;
}

// Like the other methods that change the list, this edits a copy and sends the whole list through
// setColumns, which enforces the grouping rules. The index must be valid.
void DataGrid::setColumn(int i, const GridColumn &column)
{
    QList<GridColumn> cols = m_model->columns();
    cols[i] = column;
    setColumns(cols);
}

void DataGrid::removeColumn(int i)
{
    QList<GridColumn> cols = m_model->columns();
    cols.removeAt(i);
    setColumns(cols);
}

void DataGrid::moveColumn(int i, int toIndex)
{
    QList<GridColumn> cols = m_model->columns();
    // The target is clamped, so with five columns 9 means 4 and -1 means 0. The source index is
    // not clamped and must be valid.
    toIndex = qBound(0, toIndex, int(cols.size()) - 1);
    if (i == toIndex)
        return;
    cols.move(i, toIndex);
    setColumns(cols);
}

void DataGrid::setColumnVisible(int i, bool visible)
{
    GridColumn c = column(i);
    c.visible = visible;
    setColumn(i, c);
}

// The width goes straight to the model without a new column list. With automatic widths on, it is
// the column's weight in the sharing, not its size in pixels.
void DataGrid::setColumnWidth(int i, int width)
{
    m_model->storeColumnWidth(i, width);
    applyColumnsToView();
}

const QList<GridBand> &DataGrid::bands() const
{
    return m_model->bands();
}

void DataGrid::setBands(const QList<GridBand> &bands)
{
    m_model->setBands(bands);
    QList<GridColumn> cols = m_model->columns();
    bool changed = false;
    for (GridColumn &c : cols) {
        // Columns refer to bands by index, so a shorter list can leave some pointing past its end.
        // After going from three bands to two, a column in band 2 gets -1, no band.
        if (c.band >= bands.size()) {
            c.band = -1;
            changed = true;
        }
    }
    if (changed)
        setColumns(cols);
    // The band row may have appeared or gone, which changes the header's height, so the view has
    // to lay the header out again before the repaint.
    emit m_header->geometriesChanged();
    m_header->viewport()->update();
}

void DataGrid::setColumnBand(int column, int band)
{
    GridColumn c = this->column(column);
    c.band = band >= 0 && band < bands().size() ? band : -1;
    setColumn(column, c);
    emit m_header->geometriesChanged();
    m_header->viewport()->update();
}

void DataGrid::createColumnsForFields()
{
    const QList<FieldDef> *fields = m_model->fieldDefs();
    if (!fields)
        return;
    QList<GridColumn> cols = m_model->columns();
    bool added = false;
    for (const FieldDef &f : *fields) {
        if (columnOfField(f.name) >= 0)
            continue;
        GridColumn c = newColumn(f.name);
        c.id = m_nextId++;
        cols << c;
        added = true;
    }
    if (added)
        setColumns(cols);
}

void DataGrid::removeUnboundColumns()
{
    // Without field definitions every column would look unbound, so the list is left alone.
    if (!m_model->fieldDefs())
        return;
    QList<GridColumn> cols = m_model->columns();
    // Walking backwards keeps the indexes still to be visited valid after a removal.
    for (int i = int(cols.size()) - 1; i >= 0; --i)
        if (m_model->fieldIndex(cols[i].fieldName) < 0)
            cols.removeAt(i);
    if (cols.size() != m_model->columns().size())
        setColumns(cols);
}

// Column lists changed in this class pass through here to the model. Grouping needs all rows, so a
// grouped column first turns grid mode off, in the options as well as in the model. In server mode
// the list is then cut to one group level on a copy, leaving the caller's list as it was.
void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    const bool grouped = std::any_of(columns.begin(), columns.end(), [](const GridColumn &c) { return c.isGrouped(); });
    if (grouped && m_model->gridMode()) {
        m_options.gridMode = false;
        m_model->setGridMode(false);
    }
    if (isServerMode() && grouped) {
        QList<GridColumn> cols = columns;
        keepOneGroupLevel(cols);
        m_model->setColumns(cols);
        return;
    }
    m_model->setColumns(columns);
}

void DataGrid::replaceColumns(QList<GridColumn> columns)
{
    // The counter is raised past every given id before any new id is handed out. With the counter
    // at 5 and ids -1 and 5, it becomes 6 and the first column gets 6; in a single pass that
    // column would get 5, a duplicate.
    for (const GridColumn &c : columns)
        m_nextId = qMax(m_nextId, c.id + 1);
    for (GridColumn &c : columns) {
        if (c.id < 0)
            c.id = m_nextId++;
        if (c.name.isEmpty())
            c.name = objectName() + c.fieldName;
    }
    setColumns(columns);
}

void DataGrid::applyColumnsToView()
{
    // The flag is true while the grid itself hides and resizes sections. It is cleared before
    // applyAutoWidth, which sets and clears it on its own.
    m_applying = true;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
        // A grouped column is hidden whatever its own visible flag says, and the flag is kept for
        // when it is ungrouped.
        const bool hidden = !c.visible || c.isGrouped();
        if (m_view->isColumnHidden(i) != hidden)
            m_view->setColumnHidden(i, hidden);
        if (!hidden && !m_options.columnAutoWidth && m_header->sectionSize(i) != c.width)
            m_header->resizeSection(i, c.width);
    }
    m_applying = false;
    if (m_options.columnAutoWidth)
        applyAutoWidth();
}

void DataGrid::applyAutoWidth()
{
    QList<int> shown;
    int total = 0;
    for (int i = 0; i < columnCount(); ++i) {
        if (!m_view->isColumnHidden(i)) {
            shown << i;
            total += qMax(1, column(i).width);
        }
    }
    const int available = m_view->viewport()->width();
    // Past this point total is at least 1, because each shown column added 1 or more, so the
    // division below is defined.
    if (shown.isEmpty() || available <= 0)
        return;
    m_applying = true;
    int used = 0;
    for (int n = 0; n < shown.size(); ++n) {
        const int i = shown[n];
        // Each column gets its share of the viewport, rounded down, and the last takes what is
        // left. Three columns of 100 in 500 pixels become 166, 166 and 168. The product is formed
        // in 64 bits so that large widths cannot overflow.
        const int w = n + 1 == shown.size() ? available - used
                                            : int(qint64(qMax(1, column(i).width)) * available / total);
        m_header->resizeSection(i, qMax(8, w));
        used += w;
    }
    m_applying = false;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // The widths are shared out from the event loop, after the view has handled its own resize.
    // The event is still passed on to the base class.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_options.columnAutoWidth)
        QTimer::singleShot(0, this, &DataGrid::applyAutoWidth);
    return QWidget::eventFilter(watched, event);
}

void DataGrid::bestFit(int column)
{
    m_model->flush();
    setColumnWidth(column, m_view->bestFitWidth(column));
}

void DataGrid::bestFitAll()
{
    m_model->flush();
    // Hidden columns keep their stored width, and the view is updated once after all widths are
    // stored.
    for (int i = 0; i < columnCount(); ++i)
        if (!m_view->isColumnHidden(i))
            m_model->storeColumnWidth(i, m_view->bestFitWidth(i));
    applyColumnsToView();
}

void DataGrid::hideAllColumns()
{
    QList<GridColumn> cols = m_model->columns();
    for (GridColumn &c : cols)
        c.visible = false;
    setColumns(cols);
}

// Grouped columns stay out of the view even now, since applyColumnsToView hides them while they
// are grouped.
void DataGrid::showAllColumns()
{
    QList<GridColumn> cols = m_model->columns();
    for (GridColumn &c : cols)
        c.visible = true;
    setColumns(cols);
}

void DataGrid::showColumnChooser()
{
    // The pointer becomes null when the chooser is destroyed, and a new one is then made. The
    // signals are connected just at creation, so showing it again does not connect them twice.
    if (!m_chooser) {
        m_chooser = new ColumnChooser(m_model, this);
        connect(m_chooser, &ColumnChooser::visibilityChanged, this, &DataGrid::setColumnVisible);
        connect(m_chooser, &ColumnChooser::columnMoved, this, &DataGrid::moveColumn);
    }
    m_chooser->refresh();
    m_chooser->show();
    m_chooser->raise();
}
