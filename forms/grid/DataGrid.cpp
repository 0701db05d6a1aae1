#include "grid/DataGrid.h"

#include "db/DataSet.h"
#include "db/DbError.h"
#include "db/SqliteExtensions.h"
#include "db/TDataSource.h"
#include "grid/ColumnChooser.h"
#include "grid/ColumnValueList.h"
#include "grid/FilterBuilderDialog.h"
#include "grid/FilterValues.h"
#include "grid/GridBars.h"
#include "grid/GridDelegate.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"
#include "messages/MessageSink.h"

#include <QCollator>
#include <QDataStream>
#include <QHash>
#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A width that shows a field's usual values.
int widthFor(const FieldDef &f, const QFontMetrics &fm)
{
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

GridSortOrder reversed(GridSortOrder o)
{
    return o == GridSortOrder::Ascending ? GridSortOrder::Descending : GridSortOrder::Ascending;
}

// Sort positions 0, 1, ... in the columns' present order; grouped columns take none.
void renumberSorting(QList<GridColumn> &cols)
{
    QList<int> sorted;
    for (int i = 0; i < cols.size(); ++i) {
        if (cols[i].isSorted() && !cols[i].isGrouped())
            sorted << i;
        else if (!cols[i].isGrouped())
            cols[i].sortIndex = -1;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        const int x = cols[a].sortIndex < 0 ? INT_MAX : cols[a].sortIndex;
        const int y = cols[b].sortIndex < 0 ? INT_MAX : cols[b].sortIndex;
        return x < y;
    });
    for (int n = 0; n < sorted.size(); ++n)
        cols[sorted[n]].sortIndex = n;
}

void renumberGrouping(QList<GridColumn> &cols, const QList<int> &order)
{
    for (GridColumn &c : cols)
        c.groupIndex = -1;
    for (int n = 0; n < order.size(); ++n) {
        GridColumn &c = cols[order[n]];
        c.groupIndex = n;
        c.sortIndex = -1;
        if (c.sortOrder == GridSortOrder::None)
            c.sortOrder = GridSortOrder::Ascending;
    }
}

} // namespace

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    m_view = new GridTableView(m_model, this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_header = new GridHeader(m_model, this, m_view);
    m_view->setHorizontalHeader(m_header);
    m_delegate = new GridDelegate(m_model, m_view);
    m_view->setItemDelegate(m_delegate);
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
        m_hScroll->setVisible(max > min);
    });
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
        if (!m_applying && column < m_model->gridColumnCount() && !m_options.columnAutoWidth)
            m_model->storeColumnWidth(column, size);
    });
    connect(m_view, &GridTableView::groupToggled, this, &DataGrid::setGroupExpanded);
    connect(m_view, &GridTableView::enteredFilterRow, this, [this] {
        const QModelIndex current = m_view->currentIndex();
        int column = current.isValid() ? current.column() : 0;
        while (column < columnCount() && m_view->isColumnHidden(column))
            ++column;
        m_header->editFilterCell(column);
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::onCurrentRowChanged);
    m_view->viewport()->installEventFilter(this);
    connect(m_groupBox, &GroupByBox::groupRequested, this, &DataGrid::onGroupRequested);
    connect(m_groupBox, &GroupByBox::orderToggled, this, [this](int column) {
        GridColumn c = this->column(column);
        c.sortOrder = reversed(c.sortOrder);
        setColumn(column, c);
    });
    connect(m_groupBox, &GroupByBox::menuRequested, this, &DataGrid::showGroupMenu);
    connect(m_filterBox, &FilterBox::activeToggled, this, &DataGrid::setFilterActive);
    connect(m_filterBox, &FilterBox::clearRequested, this, &DataGrid::clearFilter);
    connect(m_filterBox, &FilterBox::customiseRequested, this, [this] { showFilterBuilder(); });

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_selectedBeforeReset.clear();
        if (m_view->selectionModel()->hasSelection())
            m_selectedBeforeReset = selectedDataRows();
    });
    connect(m_model, &GridModel::rowsRebuilt, this, &DataGrid::onRowsRebuilt);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { syncFocusToDataSet(); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this] { QTimer::singleShot(0, this, [this] { syncFocusToDataSet(false); }); });
    updateBottomBar();
}

DataGrid::~DataGrid() = default;

// ---- data -----------------------------------------------------------------------

void DataGrid::setDataSource(TDataSource *source)
{
    m_dataSource = source;
    setDataSet(source ? source->dataSet() : nullptr);
}

void DataGrid::setDataSet(DataSet *dataSet)
{
    if (DataSet *old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    if (ServerModeSource *old = m_model->serverModeSource())
        disconnect(old, nullptr, this, nullptr);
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

void DataGrid::setServerModeSource(ServerModeSource *source)
{
    if (DataSet *old = m_model->dataSet())
        disconnect(old, nullptr, this, nullptr);
    if (ServerModeSource *old = m_model->serverModeSource())
        disconnect(old, nullptr, this, nullptr);
    if (source) {
        m_options.gridMode = false;
        QList<GridColumn> cols = m_model->columns();
        keepOneGroupLevel(cols);
        m_model->setColumns(cols);
    }
    m_model->setServerModeSource(source);
    setStatusText(source ? source->errorText() : QString(), true);
    if (source) {
        connect(source, &ServerModeSource::failed, this, [this](const QString &text) { setStatusText(text, true); });
        connect(source, &ServerModeSource::opened, this, [this] { setStatusText({}, false); });
        connect(source, &ServerModeSource::busyChanged, this, [this](bool busy) {
            if (!busy)
                updateNavigator();
        });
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

// ---- columns -----------------------------------------------------------------------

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
    m_nextId = qMax(m_nextId, c.id + 1);
    if (c.name.isEmpty())
        c.name = objectName() + c.fieldName;
    cols << c;
    setColumns(cols);
    return int(cols.size()) - 1;
}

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
        if (c.band >= bands.size()) {
            c.band = -1;
            changed = true;
        }
    }
    if (changed)
        setColumns(cols);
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
    if (!m_model->fieldDefs())
        return;
    QList<GridColumn> cols = m_model->columns();
    for (int i = int(cols.size()) - 1; i >= 0; --i)
        if (m_model->fieldIndex(cols[i].fieldName) < 0)
            cols.removeAt(i);
    if (cols.size() != m_model->columns().size())
        setColumns(cols);
}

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

void DataGrid::applyColumnsToView()
{
    m_applying = true;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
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
    if (shown.isEmpty() || available <= 0)
        return;
    m_applying = true;
    int used = 0;
    for (int n = 0; n < shown.size(); ++n) {
        const int i = shown[n];
        const int w = n + 1 == shown.size() ? available - used
                                            : int(qint64(qMax(1, column(i).width)) * available / total);
        m_header->resizeSection(i, qMax(8, w));
        used += w;
    }
    m_applying = false;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_options.columnAutoWidth)
        QTimer::singleShot(0, this, &DataGrid::applyAutoWidth);
    return QWidget::eventFilter(watched, event);
}

// ---- options ------------------------------------------------------------------------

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

void DataGrid::setGridMode(bool on)
{
    if (on == m_model->gridMode() || (on && isServerMode()))
        return;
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
    if (on)
        setGridMode(false);
    m_model->setFooterSummaries(on);
    m_footer->setVisible(on);
}

void DataGrid::setGroupByBoxVisible(bool on)
{
    m_options.groupByBox = on;
    m_groupBox->setVisible(on);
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

void DataGrid::setColumnAutoWidth(bool on)
{
    m_options.columnAutoWidth = on;
    applyColumnsToView();
}

void DataGrid::setCellAutoHeight(bool on)
{
    m_options.cellAutoHeight = on;
    m_delegate->wrapMemo = on;
    m_view->setCellAutoHeight(on);
}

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
    m_view->viewport()->update();
}

void DataGrid::setNavigatorFormat(const QString &format)
{
    m_navigatorFormat = format;
    updateNavigator();
}

// ---- filter ---------------------------------------------------------------------------

const GridFilter &DataGrid::filter() const
{
    return m_model->filter();
}

QString DataGrid::captionOf(const QString &fieldName) const
{
    const int c = columnOfField(fieldName);
    return c < 0 ? fieldName : m_model->headerData(c, Qt::Horizontal).toString();
}

QString DataGrid::filterText() const
{
    return filterDisplayText(filter(), [this](const QString &f) { return captionOf(f); });
}

void DataGrid::setFilter(const GridFilter &f)
{
    const QString text = filterDisplayText(f, [this](const QString &field) { return captionOf(field); });
    if (BeforeFilterChange)
        BeforeFilterChange(*this, f, text);
    for (int c = 0; c < columnCount(); ++c)
        m_header->clearRejectedFilterText(c);
    m_model->setFilter(f);
    updateBottomBar();
    m_header->viewport()->update();
    emit filterChanged();
}

void DataGrid::clearFilter()
{
    GridFilter f;
    f.wildcard = filter().wildcard;
    setFilter(f);
}

void DataGrid::setFilterActive(bool on)
{
    GridFilter f = filter();
    if (f.active == on)
        return;
    f.active = on;
    setFilter(f);
}

bool DataGrid::applyFilterRowText(int column, const QString &text)
{
    const GridColumn &c = this->column(column);
    const FilterRowResult r = filterRowCondition(c, m_model->fieldOf(column), text, filter().wildcard);
    if (!r.rejected.isEmpty()) {
        m_header->setRejectedFilterText(column, text, r.rejected);
        m_header->setToolTip(r.rejected);
        return false;
    }
    m_header->clearRejectedFilterText(column);
    m_header->setToolTip(QString());
    GridFilter next = filter();
    replaceRootCondition(next, c.fieldName, r.condition ? &*r.condition : nullptr);
    next.active = true;
    if (!(next == filter()))
        setFilter(next);
    return true;
}

void DataGrid::onFilterValueCommitted(int column, const QVariant &value, const QString &text)
{
    GridFilter next = filter();
    if (value.isNull()) {
        replaceRootCondition(next, this->column(column).fieldName, nullptr);
    } else {
        FilterCondition c;
        c.fieldName = this->column(column).fieldName;
        c.op = FilterOperator::Equal;
        c.values = {value};
        c.displayTexts = {text};
        replaceRootCondition(next, c.fieldName, &c);
    }
    next.active = true;
    if (!(next == filter()))
        setFilter(next);
}

void DataGrid::showFilterBuilder()
{
    auto *dialog = findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    if (!dialog) {
        dialog = new FilterBuilderDialog(m_model, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &FilterBuilderDialog::applied, this, &DataGrid::setFilter);
    }
    dialog->setFilter(filter());
    dialog->show();
    dialog->raise();
}

void DataGrid::showFilterBuilder(int column)
{
    showFilterBuilder();
    auto *dialog = findChild<FilterBuilderDialog *>(QStringLiteral("filterBuilder"));
    if (!dialog || column < 0 || column >= columnCount())
        return;
    FilterCondition c;
    c.fieldName = this->column(column).fieldName;
    dialog->tree()->setCurrentItem(dialog->addCondition(nullptr, c));
}

QVariantList DataGrid::columnValues(int column, QString *error) const
{
    const int field = m_model->fieldIndexOf(column);
    if (field < 0)
        return {};
    if (ServerModeSource *server = serverModeSource()) {
        QVariantList values = server->distinctValues(field, error);
        values.removeIf([](const QVariant &v) { return v.isNull(); });
        return values;
    }
    const DataSet *ds = dataSet();
    if (!ds || !ds->Active())
        return {};
    // Texts that differ only in case are one value, as the database's collation has them.
    QHash<QString, QVariant> distinct;
    for (int r = 0; r < ds->RecordCount(); ++r) {
        const QVariant v = ds->value(r, field);
        if (v.isNull())
            continue;
        // The first spelling met stands for the others.
        const QString key = v.typeId() == QMetaType::QString ? turkishFold(v.toString()) : v.toString();
        if (!distinct.contains(key))
            distinct.insert(key, v);
    }
    QVariantList values = distinct.values();
    QCollator turkish(QLocale(QLocale::Turkish, QLocale::Turkey));
    turkish.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(values.begin(), values.end(), [&turkish](const QVariant &a, const QVariant &b) {
        if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
            return turkish.compare(a.toString(), b.toString()) < 0;
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    });
    if (values.size() > ServerModeSource::kDistinctValues)
        values.resize(ServerModeSource::kDistinctValues);
    return values;
}

void DataGrid::showColumnValues(int column)
{
    QString error;
    const QVariantList values = columnValues(column, &error);
    if (!error.isEmpty()) {
        setStatusText(error, true);
        return;
    }
    QStringList texts;
    for (const QVariant &v : values)
        texts << m_model->cellText(column, v);
    auto *list = new ColumnValueList(texts, this);
    connect(list, &ColumnValueList::chosen, this, [this, column, values, texts](int entry) {
        if (entry == ColumnValueList::Custom) {
            showFilterBuilder(column);
            return;
        }
        if (entry == ColumnValueList::All)
            onFilterValueCommitted(column, QVariant(), QString());
        else
            onFilterValueCommitted(column, values.value(entry), texts.value(entry));
    });
    const int left = m_header->sectionViewportPosition(column);
    list->popUpAt(m_header->mapToGlobal(QPoint(left, m_header->filterRowTop())), m_header->sectionSize(column));
}

// ---- sorting ----------------------------------------------------------------------------

QList<DataGrid::SortItem> DataGrid::sortItems() const
{
    QList<SortItem> out;
    QList<int> sorted;
    for (int i = 0; i < columnCount(); ++i)
        if (column(i).isSorted() && !column(i).isGrouped())
            sorted << i;
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        const int x = column(a).sortIndex < 0 ? INT_MAX : column(a).sortIndex;
        const int y = column(b).sortIndex < 0 ? INT_MAX : column(b).sortIndex;
        return x < y;
    });
    for (int i : sorted)
        out.append({i, column(i).fieldName, column(i).sortOrder == GridSortOrder::Descending});
    return out;
}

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
        sortBy(column, c.isSorted() ? reversed(c.sortOrder) : GridSortOrder::Ascending, true);
    else
        sortBy(column, c.isSorted() ? reversed(c.sortOrder) : GridSortOrder::Ascending, false);
}

void DataGrid::tellSorting()
{
    if (SortingChanged)
        SortingChanged(*this);
    emit sortingChanged();
}

// ---- grouping -------------------------------------------------------------------------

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
    order.removeAll(column);
    if (isServerMode()) {
        // One level in server mode: the new column takes the place of the grouped one.
        QList<GridColumn> cols = m_model->columns();
        for (int c : order)
            cols[c].sortOrder = GridSortOrder::None;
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
    moveColumn(column, position > column ? position - 1 : position);
}

void DataGrid::onGroupRequested(int column, int level)
{
    groupBy(column, level);
}

// ---- rows, focus and selection ------------------------------------------------------------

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

int DataGrid::focusedRow() const
{
    m_model->flush();
    return m_view->currentIndex().row();
}

void DataGrid::setFocusedRow(int displayRow)
{
    m_model->flush();
    int column = m_view->currentIndex().column();
    for (column = qMax(0, column); column < columnCount() && m_view->isColumnHidden(column); ++column) {
    }
    m_view->selectionModel()->setCurrentIndex(m_model->index(displayRow, qMin(column, columnCount() - 1)),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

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

QString DataGrid::navigatorText() const
{
    m_model->flush();
    qint64 position = -1;
    if (const ServerModeSource *server = serverModeSource()) {
        position = server->dataPosition(m_view->currentIndex().row());
    } else {
        const DataSet *ds = dataSet();
        const int row = ds && ds->Active() ? ds->RecNo() - 1 : -1;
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
    m_filterBox->setVisible(filterShown || m_options.navigator || !m_statusText.isEmpty());
    updateNavigator();
}

void DataGrid::syncFocusToDataSet(bool expand)
{
    DataSet *ds = dataSet();
    if (!ds || !ds->Active() || ds->RecNo() <= 0) {
        updateNavigator();
        return;
    }
    const int row = ds->RecNo() - 1;
    if (expand)
        m_model->expandToDataRow(row);
    const DisplayRows &rows = m_model->rows();
    int shown = rows.visibleRowFor(row);
    const bool browsing = ds->State() == TDataSetState::dsBrowse;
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
    if (columnCount() == 0 && fields && !fields->isEmpty()) {
        createColumnsForFields();
        return;
    }
    applyColumnsToView();
    if (!m_selectedBeforeReset.isEmpty()) {
        QItemSelection selection;
        QList<int> shown;
        for (int row : m_selectedBeforeReset) {
            const int r = m_model->rows().displayRowOf(row);
            if (r >= 0)
                shown << r;
        }
        std::sort(shown.begin(), shown.end());
        const int last = qMax(0, columnCount() - 1);
        for (int i = 0; i < shown.size();) {
            int j = i;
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
    syncFocusToDataSet(false);
    updateBottomBar();
    m_footer->update();
    m_header->viewport()->update();
}

// ---- column tools -------------------------------------------------------------------------

void DataGrid::bestFit(int column)
{
    m_model->flush();
    setColumnWidth(column, m_view->bestFitWidth(column));
}

void DataGrid::bestFitAll()
{
    m_model->flush();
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

void DataGrid::showAllColumns()
{
    QList<GridColumn> cols = m_model->columns();
    for (GridColumn &c : cols)
        c.visible = true;
    setColumns(cols);
}

void DataGrid::showColumnChooser()
{
    if (!m_chooser) {
        m_chooser = new ColumnChooser(m_model, this);
        connect(m_chooser, &ColumnChooser::visibilityChanged, this, &DataGrid::setColumnVisible);
        connect(m_chooser, &ColumnChooser::columnMoved, this, &DataGrid::moveColumn);
    }
    m_chooser->refresh();
    m_chooser->show();
    m_chooser->raise();
}

// ---- menus ------------------------------------------------------------------------------

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    const int column = m_header->logicalIndexAt(pos);
    QMenu menu(this);
    if (column >= 0) {
        menu.addAction(QStringLiteral("Artan Sırala"), this, [this, column] { sortBy(column, GridSortOrder::Ascending); });
        menu.addAction(QStringLiteral("Azalan Sırala"), this, [this, column] { sortBy(column, GridSortOrder::Descending); });
        menu.addAction(QStringLiteral("Sıralamayı Kaldır"), this, [this, column] { sortBy(column, GridSortOrder::None, true); });
        menu.addSeparator();
        menu.addAction(QStringLiteral("Bu Sütuna Göre Grupla"), this, [this, column] { groupBy(column); });
    }
    QAction *box = menu.addAction(QStringLiteral("Gruplama Kutusu"), this, [this](bool on) { setGroupByBoxVisible(on); });
    box->setCheckable(true);
    box->setChecked(m_options.groupByBox);
    QAction *footer = menu.addAction(QStringLiteral("Alt Bilgi"), this, [this](bool on) { setFooterVisible(on); });
    footer->setCheckable(true);
    footer->setChecked(m_options.footer);
    menu.addSeparator();
    if (column >= 0) {
        menu.addAction(QStringLiteral("Sütunu Gizle"), this, [this, column] { setColumnVisible(column, false); });
        menu.addAction(QStringLiteral("En Uygun Genişlik"), this, [this, column] { bestFit(column); });
    }
    menu.addAction(QStringLiteral("En Uygun Genişlik (Tüm Sütunlar)"), this, &DataGrid::bestFitAll);
    QAction *autoWidth =
        menu.addAction(QStringLiteral("Otomatik Sütun Genişliği"), this, [this](bool on) { setColumnAutoWidth(on); });
    autoWidth->setCheckable(true);
    autoWidth->setChecked(m_options.columnAutoWidth);
    menu.addAction(QStringLiteral("Sütun Seçici"), this, &DataGrid::showColumnChooser);
    menu.addAction(QStringLiteral("Tüm Sütunları Gizle"), this, &DataGrid::hideAllColumns);
    menu.addAction(QStringLiteral("Tüm Sütunları Göster"), this, &DataGrid::showAllColumns);
    menu.addSeparator();
    addOutputMenu(menu);
    menu.exec(m_header->mapToGlobal(pos));
}

void DataGrid::showGroupMenu(const QPoint &globalPos, int column)
{
    QMenu menu(this);
    if (column >= 0)
        menu.addAction(QStringLiteral("Gruplamadan Çıkar"), this, [this, column] { ungroup(column); });
    menu.addAction(QStringLiteral("Tümünü Genişlet"), this, [this] { setAllGroupsExpanded(true); });
    menu.addAction(QStringLiteral("Tümünü Daralt"), this, [this] { setAllGroupsExpanded(false); });
    menu.addAction(QStringLiteral("Gruplamayı Kaldır"), this, &DataGrid::clearGrouping);
    menu.exec(globalPos);
}

void DataGrid::setRowColour(GridRowColourCallback callback)
{
    m_delegate->rowColour = std::move(callback);
    m_view->viewport()->update();
}

// ---- layouts ---------------------------------------------------------------------------------

GridLayout DataGrid::layout() const
{
    GridLayout out;
    for (int i = 0; i < columnCount(); ++i) {
        const GridColumn &c = column(i);
        GridLayoutColumn s;
        s.fieldName = c.fieldName;
        s.name = c.name;
        s.caption = c.caption;
        s.position = i;
        s.visible = c.visible;
        s.width = c.width;
        s.groupIndex = c.groupIndex;
        s.sortOrder = c.sortOrder;
        s.sortIndex = c.sortIndex;
        s.band = c.band;
        s.summaries = c.summaries;
        out.columns << s;
    }
    out.bands = bands();
    out.filter = filter();
    out.options = m_options;
    out.options.gridMode = gridMode();
    return out;
}

bool DataGrid::restoreLayout(const GridLayout &layout)
{
    QList<GridColumn> cols = m_model->columns();
    QList<GridLayoutColumn> stored = layout.columns;
    for (const GridLayoutColumn &s : stored) {
        int i = -1;
        for (int k = 0; k < cols.size() && i < 0; ++k)
            if (cols[k].fieldName.compare(s.fieldName, Qt::CaseInsensitive) == 0)
                i = k;
        if (i < 0) {
            GridColumn c = newColumn(s.fieldName);
            c.id = m_nextId++;
            cols << c;
            i = int(cols.size()) - 1;
        }
        GridColumn &c = cols[i];
        if (!s.name.isEmpty())
            c.name = s.name;
        if (!s.caption.isEmpty())
            c.caption = s.caption;
        c.visible = s.visible;
        c.width = s.width;
        c.groupIndex = s.groupIndex;
        c.sortOrder = s.sortOrder;
        c.sortIndex = s.sortIndex;
        c.band = s.band;
        c.summaries = s.summaries;
    }
    m_model->setBands(layout.bands);
    emit m_header->geometriesChanged();
    std::stable_sort(stored.begin(), stored.end(),
                     [](const GridLayoutColumn &a, const GridLayoutColumn &b) { return a.position < b.position; });
    for (const GridLayoutColumn &s : stored) {
        int from = -1;
        for (int k = 0; k < cols.size() && from < 0; ++k)
            if (cols[k].fieldName.compare(s.fieldName, Qt::CaseInsensitive) == 0)
                from = k;
        cols.move(from, qBound(0, s.position, int(cols.size()) - 1));
    }
    const GridViewOptions &o = layout.options;
    setGridMode(o.gridMode);
    setFooterVisible(o.footer);
    m_options.groupByBox = o.groupByBox;
    m_groupBox->setVisible(o.groupByBox);
    setGroupFooterMode(o.groupFooters);
    setFilterBoxMode(o.filterBox);
    setFilterRowVisible(o.filterRow);
    m_options.columnAutoWidth = o.columnAutoWidth;
    setCellAutoHeight(o.cellAutoHeight);
    setColumns(cols);
    setFilter(layout.filter);
    if (!sortItems().isEmpty())
        tellSorting();
    emit groupingChanged();
    return true;
}

void DataGrid::storeLayout(IniFile &ini, const QString &section) const
{
    writeGridLayout(ini, section, layout());
}

bool DataGrid::restoreLayout(const IniFile &ini, const QString &section)
{
    const std::optional<GridLayout> stored = readGridLayout(ini, section);
    return stored && restoreLayout(*stored);
}

void DataGrid::storeLayout(QDataStream &out, const QString &name) const
{
    writeGridLayout(out, name, layout());
}

bool DataGrid::restoreLayout(QDataStream &in, QString *name)
{
    const std::optional<GridLayout> stored = readGridLayout(in, name);
    return stored && restoreLayout(*stored);
}
