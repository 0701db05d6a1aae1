// DataGrid: building the grid, its data (a dataset or a server-mode source) and its options.

#include "grid/DataGrid.h"

#include "db/DataSet.h"
#include "grid/GridBars.h"
#include "grid/GridDelegate.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

// Creates the parts once and wires them together; a later change of data swaps what the model
// reads, while these connections stay. The model comes first because the view, header, delegate,
// group box and footer are all built on it.
DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    m_view = new GridTableView(m_model, this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_header = new GridHeader(m_model, this, m_view);
    m_view->setHorizontalHeader(m_header);
    m_delegate = new GridDelegate(m_model, m_view);
    m_view->setItemDelegate(m_delegate);
    // The view's own bar is hidden but still does the scrolling; m_hScroll stands in for it so
    // that the bar can sit below the footer.
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->emptyText = QStringLiteral("<Listelenecek Kayit Yok>");
    m_header->setFilterRowHint(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    m_groupBox = new GroupByBox(m_model, this, this);
    m_groupBox->hide();
    m_footer = new FooterStrip(m_model, m_view, this);
    m_footer->hide();
    m_hScroll = new QScrollBar(Qt::Horizontal, this);
    m_hScroll->hide();
    m_filterBox = new FilterBox(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_hScroll);
    layout->addWidget(m_filterBox);

    QScrollBar *inner = m_view->horizontalScrollBar();
    connect(inner, &QScrollBar::rangeChanged, this, [this, inner](int min, int max) {
        m_hScroll->setRange(min, max);
        m_hScroll->setPageStep(inner->pageStep());
        m_hScroll->setSingleStep(inner->singleStep());
        // The outer bar takes up space only while there is something to scroll.
        m_hScroll->setVisible(max > min);
    });
    // The two bars drive each other without looping, because setValue() emits nothing when the
    // value is unchanged.
    connect(inner, &QScrollBar::valueChanged, m_hScroll, &QScrollBar::setValue);
    connect(m_hScroll, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);

    connect(m_header, &GridHeader::sortRequested, this, &DataGrid::onSortRequested);
    connect(m_header, &GridHeader::filterTextCommitted, this, &DataGrid::applyFilterRowText);
    connect(m_header, &GridHeader::filterValueCommitted, this, &DataGrid::onFilterValueCommitted);
    connect(m_header, &GridHeader::columnDropped, this, &DataGrid::onColumnDropped);
    connect(m_header, &GridHeader::filterRowLeft, this, [this] { m_view->setFocus(); });
    connect(m_header, &GridHeader::valueListRequested, this, &DataGrid::showColumnValues);
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // A width is stored only when the grid is not applying columns itself and automatic widths
        // are off; otherwise computed sizes would overwrite the stored ones.
        if (!m_applying && column < m_model->gridColumnCount() && !m_options.columnAutoWidth)
            m_model->storeColumnWidth(column, size);
    });
    connect(m_view, &GridTableView::groupToggled, this, &DataGrid::setGroupExpanded);
    connect(m_view, &GridTableView::enteredFilterRow, this, [this] {
        const QModelIndex current = m_view->currentIndex();
        int column = current.isValid() ? current.column() : 0;
        // Editing starts in the current column, or column 0 without a current cell, and moves
        // right past hidden columns: with 2 current and 2 and 3 hidden, it starts in 4.
        while (column < columnCount() && m_view->isColumnHidden(column))
            ++column;
        m_header->editFilterCell(column);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::onCurrentRowChanged);
    m_view->viewport()->installEventFilter(this);
    connect(m_groupBox, &GroupByBox::groupRequested, this, &DataGrid::onGroupRequested);
    connect(m_groupBox, &GroupByBox::orderToggled, this, [this](int column) {
        // The change is made on a copy and goes through setColumn(), not straight into the model.
        GridColumn c = this->column(column);
        c.sortOrder = reversedSortOrder(c.sortOrder);
        setColumn(column, c);
    });
    connect(m_groupBox, &GroupByBox::menuRequested, this, &DataGrid::showGroupMenu);
    connect(m_filterBox, &FilterBox::activeToggled, this, &DataGrid::setFilterActive);
    connect(m_filterBox, &FilterBox::clearRequested, this, &DataGrid::clearFilter);
    connect(m_filterBox, &FilterBox::customiseRequested, this, [this] { showFilterBuilder(); });

    // The selection is noted while the old rows still exist, since a reset empties the selection
    // model.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_selectedBeforeReset.clear();
        if (m_view->selectionModel()->hasSelection())
            m_selectedBeforeReset = selectedDataRows();
    });
    connect(m_model, &GridModel::rowsRebuilt, this, &DataGrid::onRowsRebuilt);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { syncFocusToDataSet(); });
    // Focus is synchronised from the event loop, after the other receivers of the removal signal
    // have run; insertions are followed at once.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this] { QTimer::singleShot(0, this, [this] { syncFocusToDataSet(false); }); });
    updateBottomBar();
}

DataGrid::~DataGrid() = default;

// Takes the dataset the source has at this moment; a null source leaves the grid without one.
void DataGrid::setDataSource(TDataSource *source)
{
    m_dataSource = source;
    setDataSet(source ? source->dataSet() : nullptr);
}

// Old connections are cut before the model changes, because afterwards the model can no longer
// name the previous source. Cutting them also prevents doubled signals when the same dataset is
// set again. Null is accepted and just connects nothing.
void DataGrid::setDataSet(DataSet *dataSet)
{
    if (DataSet *old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    if (ServerModeSource *old = m_model->serverModeSource())
        disconnect(old, nullptr, this, nullptr);
    // An error left by a server-mode source must not remain beside a dataset's rows.
    setStatusText({}, false);
    m_model->setDataSet(dataSet);
    if (dataSet) {
        connect(dataSet, &DataSet::currentRowChanged, this, &DataGrid::onDataSetRowChanged);
        connect(dataSet, &DataSet::stateChanged, this, &DataGrid::updateNavigator);
    }
    onRowsRebuilt();
}

DataSet *DataGrid::dataSet() const
{
    return m_model->dataSet();
}

// Switches the grid to a server-mode source, dropping the connections to whichever source was
// there before. Passing null detaches it and clears the status text.
void DataGrid::setServerModeSource(ServerModeSource *source)
{
    if (DataSet *old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    if (ServerModeSource *old = m_model->serverModeSource())
        disconnect(old, nullptr, this, nullptr);
    if (source) {
        // Server mode excludes grid mode and allows one group level, so both are settled before
        // the model receives the source.
        m_options.gridMode = false;
        QList<GridColumn> cols = m_model->columns();
        keepOneGroupLevel(cols);
        m_model->setColumns(cols);
    }
    m_model->setServerModeSource(source);
    // The source may have failed before it was connected here, so its present error is read once;
    // later ones arrive through the signals below.
    setStatusText(source ? source->errorText() : QString(), true);
    if (source) {
        connect(source, &ServerModeSource::failed, this, [this](const QString &text) { setStatusText(text, true); });
        connect(source, &ServerModeSource::opened, this, [this] { setStatusText({}, false); });
        connect(source, &ServerModeSource::busyChanged, this, [this](bool busy) {
            // The navigator is refreshed when loading ends, not when it starts.
            if (!busy)
                updateNavigator();
        });
        // The model outlives its sources and this connection is never cut on a switch, so without
        // the unique flag each new source would add another repaint.
        connect(m_model, &GridModel::summariesChanged, m_footer, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    }
    onRowsRebuilt();
}

ServerModeSource *DataGrid::serverModeSource() const
{
    return m_model->serverModeSource();
}

void DataGrid::setStatusText(const QString &text, bool error)
{
    m_statusText = text;
    m_filterBox->setStatusText(text, error);
    updateBottomBar();
}

QString DataGrid::statusText() const
{
    return m_statusText;
}

// Keeps the outermost grouped column and makes it level 0; on equal indexes the earlier column
// wins. Group indexes 2, 0, 1 become -1, 0, -1, and a lone 3 becomes 0. Without grouping nothing
// changes.
void DataGrid::keepOneGroupLevel(QList<GridColumn> &cols) const
{
    int first = -1;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].isGrouped() && (first < 0 || cols[i].groupIndex < cols[first].groupIndex))
            first = i;
    for (int i = 0; i < cols.size(); ++i) {
        if (i == first)
            cols[i].groupIndex = 0;
        else if (cols[i].isGrouped())
            cols[i].groupIndex = -1;
    }
}

// Applies a whole set of options through the single setters, so their side effects hold here too
// and the order matters. The footer comes after grid mode and switches it off again: asking for
// both ends with the footer and no grid mode. A hidden group box likewise clears the grouping.
void DataGrid::setOptions(const GridViewOptions &o)
{
    setEditing(o.editing, o.inserting, o.appending);
    setMultiSelect(o.multiSelect);
    m_options.navigator = o.navigator;
    m_options.incrementalSearch = o.incrementalSearch;
    m_view->incrementalSearch = o.incrementalSearch;
    setGridMode(o.gridMode);
    setFooterVisible(o.footer);
    setGroupByBoxVisible(o.groupByBox);
    setGroupFooterMode(o.groupFooters);
    setFilterBoxMode(o.filterBox);
    setFilterRowVisible(o.filterRow);
    setColumnAutoWidth(o.columnAutoWidth);
    setCellAutoHeight(o.cellAutoHeight);
    updateBottomBar();
}

bool DataGrid::gridMode() const
{
    return m_model->gridMode();
}

// Does nothing when the mode is already set, or when grid mode is asked for in server mode.
// Switching on hands filtering and sorting to the owner; switching off just tells the model.
void DataGrid::setGridMode(bool on)
{
    if (on == m_model->gridMode() || (on && isServerMode()))
        return;
    // Grouping is dropped while the model is still in its old mode, and listeners hear of it
    // before the switch.
    if (on && !groupedColumns().isEmpty()) {
        QList<GridColumn> cols = m_model->columns();
        renumberGrouping(cols, {});
        m_model->setColumns(cols);
        emit groupingChanged();
    }
    m_options.gridMode = on;
    m_model->setGridMode(on);
    if (!on)
        return;
    // The owner takes over what the grid did in memory.
    if (!filter().isEmpty() && BeforeFilterChange)
        BeforeFilterChange(*this, filter(), filterText());
    if (!sortItems().isEmpty())
        tellSorting();
}

void DataGrid::setFooterVisible(bool on)
{
    m_options.footer = on;
    // A footer and grid mode exclude each other, so showing the footer leaves grid mode before the
    // summaries are requested.
    if (on)
        setGridMode(false);
    m_model->setFooterSummaries(on);
    m_footer->setVisible(on);
}

void DataGrid::setGroupByBoxVisible(bool on)
{
    m_options.groupByBox = on;
    m_groupBox->setVisible(on);
    // Without the box the user could not see or undo the grouping there, so hiding it clears any
    // grouping.
    if (!on && !groupedColumns().isEmpty())
        clearGrouping();
}

void DataGrid::setGroupFooterMode(GroupFooterMode mode)
{
    m_options.groupFooters = mode;
    m_model->setGroupFooterMode(mode);
}

void DataGrid::setFilterBoxMode(FilterBoxMode mode)
{
    m_options.filterBox = mode;
    updateBottomBar();
}

void DataGrid::setFilterRowVisible(bool on)
{
    m_options.filterRow = on;
    m_header->setFilterRowVisible(on);
}

// While this is on, section resizes are not stored, so the columns' own widths survive for when it
// is switched off.
void DataGrid::setColumnAutoWidth(bool on)
{
    m_options.columnAutoWidth = on;
    applyColumnsToView();
}

void DataGrid::setCellAutoHeight(bool on)
{
    m_options.cellAutoHeight = on;
    // The delegate's wrapping and the view's row heights are switched together, so that wrapped
    // text gets the height it needs.
    m_delegate->wrapMemo = on;
    m_view->setCellAutoHeight(on);
}

// Records what was asked for in m_options but applies it only as far as m_editingAllowed permits.
// With editing requested and not allowed, the option stays true while the model's flag is false
// and no edit trigger remains.
void DataGrid::setEditing(bool editing, bool inserting, bool appending)
{
    m_options.editing = editing;
    m_options.inserting = inserting;
    m_options.appending = appending;
    const bool allowed = m_editingAllowed;
    m_model->editing = editing && allowed;
    m_view->inserting = inserting && allowed;
    m_view->appending = appending && allowed;
    m_view->setEditTriggers(m_model->editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                   QAbstractItemView::AnyKeyPressed
                                             : QAbstractItemView::NoEditTriggers);
}

// Reapplies the recorded options under the new permission, so switching it off and on again
// restores the earlier settings without the caller repeating them.
void DataGrid::setGridEditing(bool on)
{
    m_editingAllowed = on;
    setEditing(m_options.editing, m_options.inserting, m_options.appending);
}

void DataGrid::setMultiSelect(bool on)
{
    m_options.multiSelect = on;
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DataGrid::setFilterRowHint(const QString &hint)
{
    m_header->setFilterRowHint(hint);
}

void DataGrid::setEmptyText(const QString &text)
{
    m_view->emptyText = text;
    // The text is a plain field of the view, so the repaint has to be requested here.
    m_view->viewport()->update();
}

void DataGrid::setNavigatorFormat(const QString &format)
{
    m_navigatorFormat = format;
    updateNavigator();
}

// The callback is moved into the delegate and the visible rows are repainted, so new colours show
// at once.
void DataGrid::setRowColour(GridRowColourCallback callback)
{
    m_delegate->rowColour = std::move(callback);
    m_view->viewport()->update();
}
