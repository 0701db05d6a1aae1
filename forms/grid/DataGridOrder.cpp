// DataGrid's order: sorting by columns and grouping by them, with the group rows expanded or
// collapsed.

#include "grid/DataGrid.h"

#include "grid/GridModel.h"

#include <algorithm>
#include <climits>

// Lists the sorted columns in order of priority. Grouped columns are left out even when they have
// a sort order, because theirs sets the direction of the groups.
QList<DataGrid::SortItem> DataGrid::sortItems() const
{
    QList<SortItem> out;
    QList<int> sorted;
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).isSorted() && !column(i).isGrouped())
            sorted << i;
    // A sorted column with a negative sortIndex goes behind the numbered ones, and the stable sort
    // keeps equal ones in column order. Indexes 1, -1, 0 on columns 0, 1, 2 give the order 2, 0,
    // 1.
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        const int x = column(a).sortIndex < 0 ? INT_MAX : column(a).sortIndex;
        const int y = column(b).sortIndex < 0 ? INT_MAX : column(b).sortIndex;
        return x < y;
    });
    for (int i : sorted)
        out.append({i, column(i).fieldName, column(i).sortOrder == GridSortOrder::Descending});
    return out;
}

// Works on a copy of the columns and hands it over once at the end, so the intermediate states are
// not applied. column must be a valid index, as it is used unchecked.
void DataGrid::sortBy(int column, GridSortOrder order, bool add)
{
    QList<GridColumn> cols = m_model->columns();
    if (!add) {
        for (int i = 0; i < cols.size(); ++i) {
            if (i != column && !cols[i].isGrouped()) {
                cols[i].sortOrder = GridSortOrder::None;
                cols[i].sortIndex = -1;
            }
        }
    }
    GridColumn &c = cols[column];
    // A column already sorted keeps its sortIndex, so reversing its direction does not change its
    // priority. A new one goes behind the highest index in use: after 0 and 1 it gets 2, and with
    // nothing sorted it gets 0.
    if (order == GridSortOrder::None) {
        c.sortIndex = -1;
    } else if (!c.isSorted()) {
        int last = -1;
        for (const GridColumn &o : cols)
            if (!o.isGrouped())
                last = qMax(last, o.sortIndex);
        c.sortIndex = last + 1;
    }
    c.sortOrder = order;
    renumberSorting(cols);
    setColumns(cols);
    tellSorting();
}

void DataGrid::clearSorting()
{
    QList<GridColumn> cols = m_model->columns();
    for (GridColumn &c : cols) {
        if (!c.isGrouped()) {
            c.sortOrder = GridSortOrder::None;
            c.sortIndex = -1;
        }
    }
    setColumns(cols);
    tellSorting();
}

// A TitleClicked handler replaces the built-in sorting altogether. Otherwise Ctrl removes the
// column from the sorting, Shift adds it or reverses it beside the others, and a plain click makes
// it the sole ungrouped sort column. Ctrl is tested first, so it wins over Shift.
void DataGrid::onSortRequested(int column, Qt::KeyboardModifiers modifiers)
{
    if (TitleClicked) {
        TitleClicked(*this, column);
        return;
    }
    const GridColumn &c = this->column(column);
    if (modifiers & Qt::ControlModifier)
        sortBy(column, GridSortOrder::None, true);
    else if (modifiers & Qt::ShiftModifier)
        sortBy(column, c.isSorted() ? reversedSortOrder(c.sortOrder) : GridSortOrder::Ascending, true);
    else
        sortBy(column, c.isSorted() ? reversedSortOrder(c.sortOrder) : GridSortOrder::Ascending, false);
}

void DataGrid::tellSorting()
{
    if (SortingChanged)
        SortingChanged(*this);
    emit sortingChanged();
}

// Gives the grouped columns from the outermost level inwards; an index in this list is the level
// that groupBy takes.
QList<int> DataGrid::groupedColumns() const
{
    QList<int> out;
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).isGrouped())
            out << i;
    std::stable_sort(out.begin(), out.end(),
                     [this](int a, int b) { return column(a).groupIndex < column(b).groupIndex; });
    return out;
}

void DataGrid::groupBy(int column, int level)
{
    QList<int> order = groupedColumns();
    // Taking the column out first turns grouping by an already grouped column into a move: with
    // {4, 2}, groupBy(4) gives {2, 4}. A negative level appends, and a level too large is cut to
    // the end.
    order.removeAll(column);
    if (isServerMode()) {
        // One level in server mode: the new column takes the place of the grouped one.
        QList<GridColumn> cols = m_model->columns();
        for (int c : order)
            cols[c].sortOrder = GridSortOrder::None;
        // Stored in the model at once because the columns are read from it again below; otherwise
        // the cleared sort orders would be lost.
        m_model->setColumns(cols);
        order.clear();
    }
    order.insert(level < 0 ? order.size() : qBound(0, level, int(order.size())), column);
    QList<GridColumn> cols = m_model->columns();
    renumberGrouping(cols, order);
    renumberSorting(cols);
    setColumns(cols);
    emit groupingChanged();
}

// A column that is not grouped changes nothing and sends no signal. One that was grouped comes
// back unsorted.
void DataGrid::ungroup(int column)
{
    QList<int> order = groupedColumns();
    if (!order.removeAll(column))
        return;
    QList<GridColumn> cols = m_model->columns();
    renumberGrouping(cols, order);
    cols[column].sortOrder = GridSortOrder::None;
    renumberSorting(cols);
    setColumns(cols);
    emit groupingChanged();
}

void DataGrid::clearGrouping()
{
    QList<GridColumn> cols = m_model->columns();
    // The sort orders go while isGrouped() still tells which columns were grouped, before the
    // empty order is applied.
    for (GridColumn &c : cols) {
        if (c.isGrouped())
            c.sortOrder = GridSortOrder::None;
    }
    renumberGrouping(cols, {});
    setColumns(cols);
    emit groupingChanged();
}

void DataGrid::setGroupExpanded(int group, bool expanded)
{
    m_model->flush();
    m_model->setGroupExpanded(group, expanded);
}

void DataGrid::setAllGroupsExpanded(bool expanded)
{
    m_model->flush();
    m_model->setAllGroupsExpanded(expanded);
}

void DataGrid::onColumnDropped(int column, int position)
{
    if (this->column(column).isGrouped())
        ungroup(column);
    // position is counted with the column still in its old place. Moving column 1 to position 4
    // therefore ends at 3, since taking it out shifts the later ones left; moving 4 to 1 needs no
    // correction.
    moveColumn(column, position > column ? position - 1 : position);
}

void DataGrid::onGroupRequested(int column, int level)
{
    groupBy(column, level);
}
