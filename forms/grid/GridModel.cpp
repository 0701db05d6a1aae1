/*
 * Presents a grid's display rows to Qt views from one of two sources: a DataSet, mapped through
 * the model's own m_rows, or a ServerModeSource that keeps its rows itself. bindFields ties the
 * columns to field indices, plan() turns columns, filter and summaries into a description of the
 * wanted rows, and the active source builds its rows from that, so binding has to come before
 * planning. changeRows wraps wholesale changes in one model reset even when calls nest, while
 * single rows of a dataset are inserted and removed individually where possible. Edits that may
 * move rows or alter totals queue one rebuild, which flush() can bring forward.
 */
#include "grid/GridModel.h"

#include "db/DataSet.h"
#include "grid/GridSummary.h"
#include "grid/ServerModeSource.h"

#include <QBrush>
#include <QTimer>

#include <algorithm>

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

void GridModel::setDataSet(DataSet *dataSet)
{
    // In server mode m_dataSet is null, so a call with null still has work to do there: it ends
    // server mode.
    if (m_dataSet == dataSet && !m_server)
        return;
    // The old source is cut off before the members are switched, so none of its signals reaches a
    // slot halfway through the change. Using this as receiver also removes the lambda connections
    // made with it as context.
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    changeRows([&] {
        m_server = nullptr;
        m_dataSet = dataSet;
        m_rows.setDataSet(dataSet);
        if (dataSet) {
            connect(dataSet, &DataSet::dataReset, this, &GridModel::onDataReset);
            connect(dataSet, &DataSet::rowChanged, this, &GridModel::onRowChanged);
            connect(dataSet, &DataSet::rowAboutToBeInserted, this, &GridModel::onRowAboutToBeInserted);
            connect(dataSet, &DataSet::rowInserted, this, &GridModel::onRowInserted);
            connect(dataSet, &DataSet::rowAboutToBeRemoved, this, &GridModel::onRowAboutToBeRemoved);
            connect(dataSet, &DataSet::rowRemoved, this, &GridModel::onRowRemoved);
            // A dataset that goes leaves an empty grid, never a dangling one.
            connect(dataSet, &QObject::destroyed, this, [this] {
                changeRows([this] {
                    m_rows.setDataSet(nullptr);
                    bindFields();
                    m_rows.rebuild(plan(), m_gridMode);
                });
            });
        }
        // Has to precede plan(), which leaves columns without a bound field out of grouping and
        // sorting.
        bindFields();
        m_rows.rebuild(plan(), m_gridMode);
    });
}

// The counterpart of setDataSet: the two sources exclude each other, so taking one, or passing
// null, lets go of the dataset.
void GridModel::setServerModeSource(ServerModeSource *source)
{
    if (m_server == source)
        return;
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    changeRows([&] {
        m_dataSet = nullptr;
        m_rows.setDataSet(nullptr);
        m_server = source;
        // Grid mode is switched off here and not remembered; after a return to a dataset it stays
        // off until setGridMode turns it on.
        m_gridMode = false;
        bindFields();
        m_rows.rebuild(plan(), false);
        if (source) {
            // The source changes its rows when what arrives says so; the model is reset around it.
            connect(source, &ServerModeSource::aboutToReset, this, [this] {
                // When m_resetting is set, the source is reacting to a call made inside
                // changeRows, such as setPlan, and the model reset is already open. Otherwise the
                // source acts by itself and the reset starts here and ends in the handler below.
                if (!m_resetting)
                    beginResetModel();
            });
            connect(source, &ServerModeSource::reset, this, [this] {
                // Tests the same flag as the handler above, so that beginResetModel and
                // endResetModel stay paired.
                if (m_resetting)
                    return;
                m_texts.clear();
                bindFields();
                endResetModel();
                emit rowsRebuilt();
            });
            connect(source, &ServerModeSource::opened, this, [this] {
                // The fields are known now: the columns bind to them and the source learns
                // what its rows are made of.
                changeRows([this] {
                    bindFields();
                    m_server->setPlan(plan());
                });
            });
            connect(source, &ServerModeSource::rowsArrived, this, [this](int first, int last) {
                // Rows may arrive for a range that has since shrunk; a range reaching past the
                // present rows is dropped, as its indexes would be invalid.
                if (!m_columns.isEmpty() && last < rowCount())
                    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
            });
            connect(source, &ServerModeSource::summariesArrived, this, &GridModel::summariesChanged);
            connect(source, &QObject::destroyed, this, [this] { changeRows([this] { bindFields(); }); });
            // A source that is not active yet has no fields, so this plan holds no groups or
            // sorting; the opened handler sends the full one.
            source->setPlan(plan());
        }
    });
}

// Null as long as the source is closed. The pointer leads into the source's own list, so use it at
// once and do not keep it.
const QList<FieldDef> *GridModel::fieldDefs() const
{
    if (m_server)
        return m_server->isActive() ? &m_server->fields() : nullptr;
    return m_dataSet && m_dataSet->Active() ? &m_dataSet->fieldDefs() : nullptr;
}

int GridModel::fieldIndex(const QString &fieldName) const
{
    if (m_server)
        return m_server->isActive() ? m_server->fieldIndex(fieldName) : -1;
    return m_dataSet && m_dataSet->Active() ? m_dataSet->fieldIndex(fieldName) : -1;
}

// Both sources can be read as GridRows, which lets the footer and group texts be built by the same
// code for either.
const GridRows &GridModel::shownRows() const
{
    if (m_server)
        return *m_server;
    return m_rows;
}

// ---- columns -----------------------------------------------------------------

void GridModel::setColumns(const QList<GridColumn> &columns)
{
    changeRows([&] {
        m_columns = columns;
        // The texts held so far were formatted with the previous columns' settings.
        m_texts.clear();
        bindFields();
        rebuildRows();
    });
}

void GridModel::updateColumn(int i, const GridColumn &column)
{
    // A copy, because the next line overwrites the column it is compared with.
    const GridColumn before = m_columns[i];
    m_columns[i] = column;
    m_texts.clear();
    // These are the settings that plan() reads. Changing one means building the rows again; a new
    // caption, width or colour only needs the header and the cells of this column repainted.
    const bool rowsChange = before.fieldName != column.fieldName || before.groupIndex != column.groupIndex ||
                            before.sortOrder != column.sortOrder || before.sortIndex != column.sortIndex ||
                            before.summaries != column.summaries;
    bindFields();
    if (rowsChange) {
        rebuild();
        return;
    }
    emit headerDataChanged(Qt::Horizontal, i, i);
    if (rowCount() > 0)
        emit dataChanged(index(0, i), index(rowCount() - 1, i));
}

void GridModel::bindFields()
{
    m_fieldOf.clear();
    m_alignments.clear();
    // The first loop must be complete for a column before its alignment is worked out, because
    // fieldOf reads m_fieldOf. A column whose field is unknown, or whose source is closed, gets
    // -1.
    for (const GridColumn &c : m_columns)
        m_fieldOf << fieldIndex(c.fieldName);
    for (int i = 0; i < m_columns.size(); ++i)
        m_alignments << int(columnAlignment(m_columns[i], fieldOf(i)));
}

void GridModel::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    // With no columns the last section would be -1; qMax keeps it at 0.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, int(m_columns.size()) - 1));
}

bool GridModel::showsBands() const
{
    // A band counts only through a column that shows in the header: a visible band whose columns
    // are all hidden or grouped needs no band row. A band index beyond the list is passed over.
    for (const GridColumn &c : m_columns)
        if (c.visible && !c.isGrouped() && c.band >= 0 && c.band < m_bands.size() && m_bands[c.band].visible)
            return true;
    return false;
}

int GridModel::columnOfField(const QString &fieldName) const
{
    // When two columns show the same field, the first one is found.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int GridModel::fieldIndexOf(int column) const
{
    return m_fieldOf.value(column, -1);
}

const FieldDef *GridModel::fieldOf(int column) const
{
    const int f = fieldIndexOf(column);
    const QList<FieldDef> *fields = fieldDefs();
    // The upper bound matters when the field list has become shorter since the last bindFields.
    return f >= 0 && fields && f < fields->size() ? &fields->at(f) : nullptr;
}

QString GridModel::cellText(int column, const QVariant &value) const
{
    return m_texts.text(m_columns[column], fieldOf(column), value);
}

QString GridModel::summaryCellText(int column, SummaryPosition position, int group) const
{
    const SummarySetting &setting = m_columns[column].summary(position);
    const GridRows &rows = shownRows();
    // A negative group asks for the footer of the whole grid, whatever position says; position
    // then only selects the setting.
    const QVariant value = group < 0 ? rows.footerSummary(column) : rows.groupSummary(group, column, position);
    if (value.isNull())
        return {};
    QString columnText;
    // A count is a number of rows and not a value of the column, so it never takes the column's
    // format: counting a date column must not give a date. A summary with its own format does not
    // need the column's text either.
    if (setting.kind != SummaryKind::Count && setting.format.isEmpty())
        columnText = cellText(column, value);
    return summaryText(setting, value, columnText);
}

QString GridModel::groupRowText(int group) const
{
    const GridRows &rows = shownRows();
    const int groupColumn = rows.groupColumn(group);
    if (groupColumn < 0 || groupColumn >= m_columns.size())
        return {};
    const GridColumn &column = m_columns[groupColumn];
    // Builds the caption, the value and then the summaries in brackets. Grouping by City with a
    // total and a count gives, for instance, "City : Izmir (Toplam Amount: 120, Adet: 5)".
    QString text = column.shownCaption() + QStringLiteral(" : ") +
                   cellText(groupColumn, rows.groupValue(group));
    QStringList summaries;
    for (int c = 0; c < m_columns.size(); ++c) {
        const SummarySetting &s = m_columns[c].summary(SummaryPosition::GroupRow);
        if (s.kind == SummaryKind::None)
            continue;
        const QString value = summaryCellText(c, SummaryPosition::GroupRow, group);
        // A format of its own supplies the whole text, so neither the kind nor the caption is put
        // before it.
        if (!s.format.isEmpty()) {
            summaries << value;
            continue;
        }
        // Indexed by the number of the SummaryKind, so the order must follow that enumeration, and
        // a new kind needs an entry here.
        static const char *const kinds[] = {"", "Toplam", "En Az", "En Çok", "Adet", "Ortalama"};
        const QString caption = m_columns[c].shownCaption();
        const QString kind = QString::fromUtf8(kinds[int(s.kind)]);
        summaries << (s.kind == SummaryKind::Count ? kind : kind + QLatin1Char(' ') + caption) + QStringLiteral(": ") + value;
    }
    if (!summaries.isEmpty())
        text += QStringLiteral(" (") + summaries.join(QStringLiteral(", ")) + QLatin1Char(')');
    return text;
}

// ---- rows ------------------------------------------------------------------------

DisplayRowsPlan GridModel::plan() const
{
    // Worked out anew on each call from the columns, the filter and the switches, so callers need
    // not invalidate anything.
    DisplayRowsPlan s;
    s.filter = m_filter;
    s.groupFooters = m_groupFooters;
    QList<int> grouped, sorted;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (fieldIndexOf(i) < 0)
            continue;
        // A grouped column goes only into the groups; its sort order then gives the direction of
        // the groups, ascending unless it is Descending.
        if (m_columns[i].isGrouped())
            grouped << i;
        else if (m_columns[i].isSorted())
            sorted << i;
    }
    // Stable, so columns with an equal group index keep their column order.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [&](int a, int b) { return m_columns[a].groupIndex < m_columns[b].groupIndex; });
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        // Sorted columns without an index come after the numbered ones. Sort indices -1, 1 and 0
        // on columns 0, 1 and 2 give the order 2, 1, 0.
        const int x = m_columns[a].sortIndex < 0 ? INT_MAX : m_columns[a].sortIndex;
        const int y = m_columns[b].sortIndex < 0 ? INT_MAX : m_columns[b].sortIndex;
        return x < y;
    });
    for (int c : grouped)
        s.groups.push_back({c, fieldIndexOf(c), m_columns[c].sortOrder == GridSortOrder::Descending});
    for (int c : sorted)
        s.sort.push_back({fieldIndexOf(c), m_columns[c].sortOrder == GridSortOrder::Descending});
    for (int i = 0; i < m_columns.size(); ++i) {
        for (SummaryPosition p : {SummaryPosition::Footer, SummaryPosition::GroupFooter, SummaryPosition::GroupRow}) {
            const SummarySetting &setting = m_columns[i].summary(p);
            // Group summaries are asked for only when something is grouped, which is why the
            // groups are filled in before this loop. Footer summaries depend on their own switch
            // alone.
            const bool shown = p == SummaryPosition::Footer ? m_footerSummaries : !s.groups.empty();
            if (setting.kind != SummaryKind::None && shown)
                s.summaries.push_back({i, fieldIndexOf(i), p, setting.kind});
        }
    }
    return s;
}

void GridModel::rebuild()
{
    // Cleared first, so that a timer still under way finds nothing to do in flush().
    m_rebuildPending = false;
    changeRows([this] { rebuildRows(); });
}

// To be called inside changeRows only, since the number of rows may change here without the views
// being told.
void GridModel::rebuildRows()
{
    if (m_server)
        m_server->setPlan(plan());
    else
        m_rows.rebuild(plan(), m_gridMode);
}

void GridModel::flush()
{
    // Lets a caller that needs up-to-date rows have the queued rebuild now; without one this does
    // nothing.
    if (m_rebuildPending)
        rebuild();
}

void GridModel::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Runs once control is back in the event loop, so a hundred changed rows lead to one rebuild,
    // and it does not happen in the middle of the dataset's signal. With this as context, the call
    // is dropped if the model is destroyed first.
    QTimer::singleShot(0, this, &GridModel::flush);
}

void GridModel::setFilter(const GridFilter &filter)
{
    m_filter = filter;
    // In grid mode on a dataset the filter is only stored; the next rebuild hands it over as part
    // of the plan.
    if (!m_gridMode || m_server)
        rebuild();
}

void GridModel::setGridMode(bool on)
{
    if (m_gridMode == on)
        return;
    m_gridMode = on;
    rebuild();
}

void GridModel::setGroupFooterMode(GroupFooterMode mode)
{
    if (m_groupFooters == mode)
        return;
    m_groupFooters = mode;
    rebuild();
}

void GridModel::setFooterSummaries(bool on)
{
    if (m_footerSummaries == on)
        return;
    m_footerSummaries = on;
    rebuild();
}

void GridModel::changeRows(const std::function<void()> &change)
{
    // Only the outermost call opens and closes the reset; an inner one just runs its change,
    // because Qt does not expect resets to nest. The flag also keeps the server source's reset
    // handlers quiet meanwhile.
    const bool nested = m_resetting;
    if (!nested)
        beginResetModel();
    m_resetting = true;
    change();
    m_resetting = nested;
    if (nested)
        return;
    endResetModel();
    // Comes after endResetModel, so that listeners find the model in its finished state.
    emit rowsRebuilt();
}

void GridModel::setGroupExpanded(int group, bool expanded)
{
    // Opening or closing a group changes the number of display rows, so it is done as a reset and
    // not as a range of inserted rows.
    changeRows([&] {
        if (m_server)
            m_server->setExpanded(group, expanded);
        else
            m_rows.setExpanded(group, expanded);
    });
}

void GridModel::setAllGroupsExpanded(bool expanded)
{
    changeRows([&] {
        if (m_server)
            m_server->setAllExpanded(expanded);
        else
            m_rows.setAllExpanded(expanded);
    });
}

void GridModel::expandToDataRow(int dataRow)
{
    // Does nothing when the row already shows, which spares the views a reset. Rows of a server
    // source have no data row number to look for.
    if (!m_server && m_rows.isGrouped() && m_rows.displayRowOf(dataRow) < 0)
        changeRows([&] { m_rows.expandTo(dataRow); });
}

// ---- dataset changes ---------------------------------------------------------------

void GridModel::onDataReset()
{
    // The full rebuild below makes a queued one needless.
    m_rebuildPending = false;
    changeRows([this] {
        m_texts.clear();
        // A dataset that was reset may have other fields, so the old indices cannot be kept.
        bindFields();
        m_rows.rebuild(plan(), m_gridMode);
    });
}

void GridModel::onRowChanged(int row)
{
    // The row is repaired on screen at once, in its present place; moving it and working out
    // totals is left to the queued rebuild.
    const int shown = m_rows.displayRowOf(row);
    if (shown >= 0 && !m_columns.isEmpty())
        emit dataChanged(index(shown, 0), index(shown, columnCount() - 1));
    const TDataSetState state = m_dataSet ? m_dataSet->State() : TDataSetState::dsInactive;
    // While a record is being edited or inserted its row stays put; otherwise it could jump or be
    // filtered away under the user's hands.
    const bool settled = !isEditState(state);
    // Without an index, a pending row or summaries, a changed value cannot alter which rows show
    // or where, and repainting is enough.
    if (settled && (m_rows.isIndexed() || m_rows.pendingDisplayRow() >= 0 || !plan().summaries.empty()))
        scheduleRebuild();
}

void GridModel::onRowAboutToBeInserted(int row)
{
    // Without an index, display rows and dataset rows have the same numbers, so row can be
    // announced as it is.
    if (!m_rows.isIndexed()) {
        m_change = Change::Insert;
        beginInsertRows({}, row, row);
        return;
    }
    // A new row shows where the user is (before the current row), or last when appended.
    const bool appended = row >= m_dataSet->RecordCount();
    // RecNo counts from 1: RecNo 4 stands for data row 3. If that row does not show, displayRowOf
    // is negative and qMax places the new row at the top.
    const int at = appended ? m_rows.count() : qMax(0, m_rows.displayRowOf(m_dataSet->RecNo() - 1));
    m_change = Change::Insert;
    beginInsertRows({}, at, at);
    // Comes after beginInsertRows, because the row count may change only between the begin and end
    // calls.
    m_rows.insertPending(row, at);
}

void GridModel::onRowInserted(int)
{
    // m_change carries the decision over from the first signal, so that the end call is made only
    // when its begin call was.
    if (m_change == Change::Insert)
        endInsertRows();
    m_change = Change::None;
}

void GridModel::onRowAboutToBeRemoved(int row)
{
    if (!m_rows.isIndexed()) {
        m_change = Change::Remove;
        beginRemoveRows({}, row, row);
        return;
    }
    // A row that shows and whose going leaves the groups as they are (no grouping, or a new
    // row not yet posted) goes alone; anything else rebuilds the rows.
    const int shown = m_rows.displayRowOf(row);
    if (shown >= 0 && (!m_rows.isGrouped() || shown == m_rows.pendingDisplayRow())) {
        m_change = Change::Remove;
        beginRemoveRows({}, shown, shown);
        m_rows.removeRow(row);
        return;
    }
    // This reset stays open across two signals: it begins while the dataset still holds the row
    // and is ended by onRowRemoved.
    m_change = Change::Reset;
    beginResetModel();
}

void GridModel::onRowRemoved(int)
{
    const Change change = m_change;
    m_change = Change::None;
    if (change == Change::Remove) {
        endRemoveRows();
        // The totals still include the row that went, so they are worked out again, but not inside
        // this signal.
        if (!plan().summaries.empty())
            scheduleRebuild();
        return;
    }
    if (change == Change::Reset) {
        // Possible only now that the dataset has dropped the row; before that, the plan would have
        // brought it back.
        m_rows.rebuild(plan(), m_gridMode);
        endResetModel();
        emit rowsRebuilt();
    }
}

// ---- the model ---------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: groups are ordinary rows with a level, not parents, so a valid parent has
    // no children.
    return parent.isValid() ? 0 : shownRows().count();
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Must be asked before the dataset, which is null in server mode and would leave the cells
    // empty.
    if (m_server)
        return serverData(index, role);
    if (!m_dataSet)
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case RowKindRole:
        return int(m_rows.kind(row));
    case DataRowRole:
        return m_rows.dataRow(row);
    case GroupRole:
        return m_rows.groupOf(row);
    case LevelRole:
        return m_rows.level(row);
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int dataRow = m_rows.dataRow(row);
        const int field = fieldIndexOf(column);
        // A row that stands for no record, or a column without a field, has an empty cell; group
        // and summary texts come from groupRowText and summaryCellText.
        if (dataRow < 0 || field < 0)
            return {};
        const QVariant value = m_dataSet->value(dataRow, field);
        // Editors get the raw value, the display gets the text formatted for the column.
        return role == Qt::EditRole ? value : QVariant(cellText(column, value));
    }
    default:
        return looks(column, role);
    }
}

QVariant GridModel::looks(int column, int role) const
{
    switch (role) {
    case Qt::TextAlignmentRole:
        // Taken from the list made by bindFields, since views ask for it with each cell they
        // paint.
        return m_alignments.value(column);
    case Qt::BackgroundRole:
        if (m_columns[column].contentColour.isValid())
            return QBrush(m_columns[column].contentColour);
        // An empty answer leaves the colour to the view.
        return {};
    case Qt::ForegroundRole:
        if (m_columns[column].contentTextColour.isValid())
            return QBrush(m_columns[column].contentTextColour);
        return {};
    default:
        return {};
    }
}

QVariant GridModel::serverData(const QModelIndex &index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case RowKindRole:
        return int(m_server->kind(row));
    case DataRowRole:
        // Server rows have no position in a dataset, so code that needs a data row must treat -1
        // as none.
        return -1;
    case GroupRole:
        return m_server->groupOf(row);
    case LevelRole:
        return m_server->level(row);
    case PlaceholderRole:
        // True for a data row whose values have not arrived; rowsArrived later triggers its
        // repaint.
        return m_server->kind(row) == DisplayRowKind::Data && !m_server->hasRow(row);
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const int field = fieldIndexOf(column);
        if (field < 0 || m_server->kind(row) != DisplayRowKind::Data)
            return {};
        const QVariant value = m_server->value(row, field);
        return role == Qt::EditRole ? value : QVariant(cellText(column, value));
    }
    default:
        return looks(column, role);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return c.shownCaption();
    case Qt::ToolTipRole:
        return c.headerHint.isEmpty() ? QVariant() : QVariant(c.headerHint);
    case Qt::TextAlignmentRole:
        return int(columnAlignment(c, fieldOf(section)));
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_dataSet || m_server || !editing)
        return f;
    const FieldDef *field = fieldOf(index.column());
    // Editing needs consent at each level: the model, the column, the field, the dataset's lock
    // type, and a row that stands for a record.
    if (!field || !m_columns[index.column()].editing || field->readOnly ||
        field->fieldKind == TFieldKind::fkCalculated ||
        m_dataSet->LockType() == TLockType::ltReadOnly || m_rows.dataRow(index.row()) < 0)
        return f;
    return f | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_dataSet || m_server)
        return false;
    const int dataRow = m_rows.dataRow(index.row());
    const int field = fieldIndexOf(index.column());
    if (dataRow < 0 || field < 0)
        return false;
    // Edit works on the current record, so the dataset is first moved to the edited row: data row
    // 6 is RecNo 7. A record that is already current is not set again.
    if (m_dataSet->RecNo() != dataRow + 1)
        m_dataSet->setRecNo(dataRow + 1);
    m_dataSet->Edit();
    m_dataSet->Fields(field).setValue(value);
    // Tells that the value was handed to the field. Nothing is posted here, and dataChanged is
    // left to onRowChanged when the dataset reports the change.
    return true;
}
