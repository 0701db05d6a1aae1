// DataGrid's rows: the focused row kept in step with the dataset's cursor, the selection and
// the navigator.

#include "grid/DataGrid.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "grid/GridBars.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"
#include "messages/MessageSink.h"

#include <QTimer>

#include <algorithm>

// The reference is to the model's own object and not a snapshot, so display row numbers taken from
// it go stale once the rows change.
const DisplayRows &DataGrid::rows() const
{
    m_model->flush();
    return m_model->rows();
}

const GridRows &DataGrid::shownRows() const
{
    m_model->flush();
    return m_model->shownRows();
}

// Gives -1 when the view has no current index.
int DataGrid::focusedRow() const
{
    m_model->flush();
    return m_view->currentIndex().row();
}

void DataGrid::setFocusedRow(int displayRow)
{
    m_model->flush();
    int column = m_view->currentIndex().column();
    // Starts at the current column, or at 0 when there is none, and moves right past hidden
    // columns. If it runs off the end, the last column is taken: with three columns, of which 1
    // and 2 are hidden, starting at 1 ends at 2.
    for (column = qMax(0, column); column < columnCount() && m_view->isColumnHidden(column); ++column) {
    }
    // m_syncing is not raised here, so onCurrentRowChanged is free to move the dataset along with
    // the focus.
    m_view->selectionModel()->setCurrentIndex(m_model->index(displayRow, qMin(column, columnCount() - 1)),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Gives dataset row numbers in the order shown on screen. Group rows have no data row and drop
// out: a group row followed by data rows 7 and 3 gives {7, 3}.
QList<int> DataGrid::selectedDataRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    QList<int> out;
    for (int r : rows) {
        const int d = m_model->rows().dataRow(r);
        if (d >= 0)
            out << d;
    }
    return out;
}

QList<int> DataGrid::selectedDisplayRows() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows promises no order, so the rows are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectAll()
{
    m_view->selectAll();
}

void DataGrid::clearSelection()
{
    m_view->clearSelection();
}

// position counts from 0 among the data rows, with -1 for none, so the text shows 0 when there is
// no current record or it is filtered out.
QString DataGrid::navigatorText() const
{
    m_model->flush();
    qint64 position = -1;
    if (const ServerModeSource *server = serverModeSource()) {
        position = server->dataPosition(m_view->currentIndex().row());
    } else {
        const DataSet *ds = dataSet();
        const int row = ds && ds->Active() ? ds->RecNo() - 1 : -1;
        // Group rows do not count. With RecNo 8 the row is 7; in the order {7, 3} it is at
        // position 0, and the text shows 1.
        position = row >= 0 ? m_model->rows().orderPosition(row) : -1;
    }
    QString text = m_navigatorFormat;
    text.replace(QLatin1String("[RecordIndex]"), QString::number(position + 1));
    text.replace(QLatin1String("[RecordCount]"), QString::number(m_model->shownRows().dataRowCount()));
    return text;
}

void DataGrid::updateNavigator()
{
    m_filterBox->setNavigatorText(navigatorText());
}

void DataGrid::updateBottomBar()
{
    const bool filterShown = m_options.filterBox == FilterBoxMode::Always ||
                             (m_options.filterBox == FilterBoxMode::WhenFiltered && !filter().isEmpty());
    m_filterBox->setFilterText(filterText(), filter().active);
    m_filterBox->setFilterShown(filterShown);
    m_filterBox->setNavigatorShown(m_options.navigator);
    // The bar stays visible as long as one of its three parts has something to show: the filter,
    // the navigator or a status text.
    m_filterBox->setVisible(filterShown || m_options.navigator || !m_statusText.isEmpty());
    updateNavigator();
}

// Carries the dataset's position to the view, while onCurrentRowChanged carries the view's to the
// dataset. m_syncing is up while either side is being moved, so that the two do not answer each
// other endlessly.
void DataGrid::syncFocusToDataSet(bool expand)
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active() || ds->RecNo() <= 0) {
        updateNavigator();
        return;
    }
    const int row = ds->RecNo() - 1;
    // Without expanding, a row inside a collapsed group puts the focus on that group's row
    // instead.
    if (expand)
        m_model->expandToDataRow(row);
    const DisplayRows &rows = m_model->rows();
    int shown = rows.visibleRowFor(row);
    const bool browsing = ds->State() == TDataSetState::dsBrowse;
    // Outside browse state the dataset is not moved, since that would leave the record being
    // edited. The row count is tested because orderedRow(0) needs a first row.
    if (shown < 0 && browsing && !m_model->gridMode() && rows.dataRowCount() > 0) {
        // The dataset's row is filtered out: the dataset goes to the first row that passed.
        m_syncing = true;
        try {
            ds->setRecNo(rows.orderedRow(0) + 1);
            shown = rows.visibleRowFor(rows.orderedRow(0));
        } catch (const EDatabaseError &e) {
            messageSink().showError(e.message());
        } catch (const SilentAbort &) {
        }
        m_syncing = false;
    }
    if (shown >= 0) {
        int column = m_view->currentIndex().column();
        for (column = qMax(0, column); column < columnCount() && m_view->isColumnHidden(column); ++column) {
        }
        const QModelIndex target = m_model->index(shown, qMin(column, qMax(0, columnCount() - 1)));
        m_syncing = true;
        // A row already among the selected ones only takes the focus; any other row becomes
        // the selection.
        const bool selected = m_view->selectionModel()->isRowSelected(shown, {});
        if (m_view->currentIndex().row() != shown || !selected)
            m_view->selectionModel()->setCurrentIndex(
                target, selected ? QItemSelectionModel::NoUpdate
                                 : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(target);
        m_syncing = false;
    }
    updateNavigator();
    emit focusedRowChanged(shown);
}

// A group row has no data row, so focusing one leaves the dataset on its record.
void DataGrid::onCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    if (m_syncing)
        return;
    DataSet *ds = dataSet();
    const int dataRow = m_model->rows().dataRow(current.row());
    if (ds && ds->Active() && dataRow >= 0 && ds->RecNo() != dataRow + 1) {
        m_syncing = true;
        bool failed = false;
        try {
            ds->setRecNo(dataRow + 1);
        } catch (const EDatabaseError &e) {
            failed = true;
            messageSink().showError(e.message());
        } catch (const SilentAbort &) {
            failed = true;
        }
        m_syncing = false;
        if (failed) {
            // The row could not be left (its changes did not post): focus goes back to it.
            QTimer::singleShot(0, this, [this] { syncFocusToDataSet(false); });
            // The navigator and the signal are left to the postponed call, which does both.
            return;
        }
    }
    updateNavigator();
    emit focusedRowChanged(current.row());
}

void DataGrid::onDataSetRowChanged(int)
{
    if (!m_syncing)
        syncFocusToDataSet();
}

void DataGrid::onRowsRebuilt()
{
    const QList<FieldDef> *fields = m_model->fieldDefs();
    // With no columns yet, they are created from the fields and the rest is skipped;
    // m_selectedBeforeReset keeps its rows for a later call.
    if (columnCount() == 0 && fields && !fields->isEmpty()) {
        createColumnsForFields();
        return;
    }
    applyColumnsToView();
    if (!m_selectedBeforeReset.isEmpty()) {
        QItemSelection selection;
        QList<int> shown;
        // The rows were kept as dataset row numbers, so the selection survives a new sort order.
        // Those not displayed now are dropped.
        for (int row : m_selectedBeforeReset) {
            const int r = m_model->rows().displayRowOf(row);
            if (r >= 0)
                shown << r;
        }
        std::sort(shown.begin(), shown.end());
        const int last = qMax(0, columnCount() - 1);
        for (int i = 0; i < shown.size();) {
            int j = i;
            // Neighbouring rows are joined into one range, so {2, 3, 4, 7} becomes 2 to 4 and 7,
            // and a large selection needs few ranges.
            while (j + 1 < shown.size() && shown[j + 1] == shown[j] + 1)
                ++j;
            selection.select(m_model->index(shown[i], 0), m_model->index(shown[j], last));
            i = j + 1;
        }
        m_syncing = true;
        m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
        m_selectedBeforeReset.clear();
    }
    // Comes after the selection is restored, so that a focused row found in it takes the focus
    // without clearing the others.
    syncFocusToDataSet(false);
    updateBottomBar();
    m_footer->update();
    m_header->viewport()->update();
}
