#pragma once

#include "db/TDataSource.h"
#include "export/TableFile.h"
#include "grid/ColumnChooser.h"
#include "grid/DataAware.h"
#include "grid/DisplayRows.h"
#include "grid/GridColumn.h"
#include "grid/GridFilter.h"
#include "grid/GridLayout.h"
#include "grid/GridOptions.h"
#include "grid/GridPageSettings.h"
#include "grid/RowColours.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class DataSet;
class FilterBox;
class FooterStrip;
class GridDelegate;
class GridHeader;
class GridModel;
class GridTableView;
class GroupByBox;
class IniFile;
class QDataStream;
class QMenu;
class QScrollBar;
class ServerModeSource;

// The program's list grid: a table view over a dataset with its own columns, header-click
// sorting, a filter row, a filter box and builder, grouping with group rows, group footers
// and a footer, column tools and stored layouts.
//
// In memory mode the grid filters, sorts, groups and sums the dataset's rows itself; in
// grid mode it shows the rows as the dataset holds them and hands filter and sort changes
// to its owner (BeforeFilterChange, SortingChanged), who reopens the dataset with SQL.
// Showing the footer or grouping needs every row and switches grid mode off.
//
// The focused row and the dataset's cursor follow each other; editing a cell puts the
// dataset into edit state and sets the field, and leaving the row posts it. The display
// rows (`shownRows()`) are what the view paints, and what printing and exports walk.
//
// In server mode (`setServerModeSource`) the rows are those of one SQL statement, read a
// part at a time by the source; filter, sorting, one level of grouping and the summaries
// become SQL, the rows are read-only, and the status line at the bottom shows the
// database's text when a statement fails.
class DataGrid : public QWidget, public DataAware {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    // ---- data
    void setDataSource(TDataSource *source);
    TDataSource *dataSource() const { return m_dataSource; }
    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const;
    // Server mode on (the source need not be open yet) or off (null).
    void setServerModeSource(ServerModeSource *source);
    ServerModeSource *serverModeSource() const;
    bool isServerMode() const { return serverModeSource() != nullptr; }

    // ---- columns (a column's name is the grid's object name followed by its field name)
    int columnCount() const;
    const GridColumn &column(int i) const;
    int columnOfField(const QString &fieldName) const;
    // A column for the field, with the field's display label, its default editor and a width
    // for its size; returns its index.
    int addColumn(const QString &fieldName);
    int addColumn(const GridColumn &column);
    void setColumn(int i, const GridColumn &column);
    void removeColumn(int i);
    // Moves a column so that it ends up at `toIndex`.
    void moveColumn(int i, int toIndex);
    void setColumnVisible(int i, bool visible);
    void setColumnWidth(int i, int width);
    // What addColumn(fieldName) adds, not yet added (no id).
    GridColumn newColumn(const QString &fieldName) const;
    // Every column at once, in one update of the view; a column without an id or a name
    // gets them as addColumn gives them (DataGridColumns.cpp).
    void replaceColumns(QList<GridColumn> columns);
    // A column for every field of the dataset that has none (visible as the field is).
    void createColumnsForFields();
    // Removes the columns whose field the open dataset does not have.
    void removeUnboundColumns();

    // ---- bands: an optional row above the headers; a column belongs to one band or none
    const QList<GridBand> &bands() const;
    void setBands(const QList<GridBand> &bands);
    void setColumnBand(int column, int band);

    // ---- options
    const GridViewOptions &options() const { return m_options; }
    void setOptions(const GridViewOptions &options);
    bool gridMode() const;
    void setGridMode(bool on);
    void setFooterVisible(bool on);
    void setGroupByBoxVisible(bool on);
    void setGroupFooterMode(GroupFooterMode mode);
    void setFilterBoxMode(FilterBoxMode mode);
    void setFilterRowVisible(bool on);
    void setColumnAutoWidth(bool on);
    void setCellAutoHeight(bool on);
    void setEditing(bool editing, bool inserting, bool appending);
    // The user's rights: without them the grid shows its rows but edits, inserts and
    // appends nothing, whatever its own switches say.
    bool isDataGrid() const override { return true; }
    void setGridEditing(bool on) override;
    void setMultiSelect(bool on);
    void setFilterRowHint(const QString &hint);
    void setEmptyText(const QString &text);
    // "[RecordIndex]" and "[RecordCount]" are replaced.
    void setNavigatorFormat(const QString &format);

    // ---- filter
    const GridFilter &filter() const;
    // Goes through BeforeFilterChange, then applies (memory mode) or keeps (grid mode).
    void setFilter(const GridFilter &filter);
    void clearFilter();
    void setFilterActive(bool on);
    QString filterText() const;
    // As if the text were typed into the column's filter-row cell; false when it does not
    // read as the column's kind (the cell is marked and the filter stays as it was).
    bool applyFilterRowText(int column, const QString &text);
    void showFilterBuilder();
    // The builder with a new condition on the column to fill in.
    void showFilterBuilder(int column);
    // The column's different values (nulls left out), in order, at most 1,000 of them: of
    // the dataset's rows in memory mode, by SELECT DISTINCT in server mode.
    QVariantList columnValues(int column, QString *error = nullptr) const;
    // Drops the column's value list down from its header.
    void showColumnValues(int column);

    // ---- sorting
    struct SortItem {
        int column;
        QString fieldName;
        bool descending;
    };
    // The sorted columns in sort order (grouped columns not included).
    QList<SortItem> sortItems() const;
    // As a header click does: `add` keeps the other sorted columns (Shift).
    void sortBy(int column, GridSortOrder order, bool add = false);
    void clearSorting();

    // ---- grouping
    // Groups by a column at a level (-1: as the last level).
    void groupBy(int column, int level = -1);
    void ungroup(int column);
    void clearGrouping();
    QList<int> groupedColumns() const;
    void setGroupExpanded(int group, bool expanded);
    void setAllGroupsExpanded(bool expanded);

    // ---- rows, focus and selection
    // The rows in memory mode.
    const DisplayRows &rows() const;
    // The rows as shown, in either mode.
    const GridRows &shownRows() const;
    GridModel *model() const { return m_model; }
    GridTableView *view() const { return m_view; }
    GridHeader *header() const { return m_header; }
    int focusedRow() const;
    void setFocusedRow(int displayRow);
    // The dataset rows of the selected data rows, in display order.
    QList<int> selectedDataRows() const;
    // The selected rows of any kind, in display order.
    QList<int> selectedDisplayRows() const;
    void selectAll();
    void clearSelection();
    QString navigatorText() const;
    // The status line (server mode: the text of a statement that failed).
    QString statusText() const;

    // ---- column tools
    void bestFit(int column);
    void bestFitAll();
    void hideAllColumns();
    void showAllColumns();
    void showColumnChooser();
    ColumnChooser *columnChooser() const { return m_chooser; }

    // ---- stored layouts: a layout that does not parse or has another version is ignored and
    // the view keeps its design (false). Restoring creates the stored columns the view lacks
    // and keeps the others.
    GridLayout layout() const;
    bool restoreLayout(const GridLayout &layout);
    void storeLayout(IniFile &ini, const QString &section) const;
    bool restoreLayout(const IniFile &ini, const QString &section);
    void storeLayout(QDataStream &out, const QString &name) const;
    bool restoreLayout(QDataStream &in, QString *name = nullptr);

    // ---- printing and exports: what the user sees (shown columns, band row, group rows,
    // group footers, footer), every group expanded, all rows; the same walk for both
    // (GridOutput.h). In server mode the rows are read in one statement.
    GridPageSettings &pageSettings() { return m_pageSettings; }
    const GridPageSettings &pageSettings() const { return m_pageSettings; }
    void setPageSettings(const GridPageSettings &settings) { m_pageSettings = settings; }
    // The print preview ("Önizle"), modal.
    void showPrintPreview();
    // The print dialog, then the printout ("Yazdır"); false when cancelled or failed.
    bool printWithDialog();
    // "Sayfa Ayarları"; true when the settings were accepted.
    bool showPageSetup();
    // Writes the printout as a PDF file; false with the path and the reason.
    bool exportToPdf(const QString &path, QString *error) const;
    // Writes the rows as a file of the kind: values in their own kinds, or the texts the
    // cells show (`displayedTexts`). The table is titled after the page settings' title.
    bool exportToFile(TableFileFormat format, const QString &path, bool displayedTexts, QString *error,
                      const TextTableOptions &text = {}) const;
    // The menu's commands: a file asked for with a save dialog, then written; a failure
    // is shown.
    void exportWithDialog(TableFileFormat format);
    void exportPdfWithDialog();

    // ---- hooks
    // Before a filter change takes effect: the new tree and its text.
    std::function<void(DataGrid &grid, const GridFilter &filter, const QString &text)> BeforeFilterChange;
    // After the sorted columns changed (sortItems() gives them).
    std::function<void(DataGrid &grid)> SortingChanged;
    // A click on a column's title; when set, the owner decides what it does and the grid
    // sorts nothing itself.
    std::function<void(DataGrid &grid, int column)> TitleClicked;
    void setRowColour(GridRowColourCallback callback);

signals:
    void focusedRowChanged(int displayRow);
    void filterChanged();
    void sortingChanged();
    void groupingChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColumns(const QList<GridColumn> &columns);
    void applyColumnsToView();
    void applyAutoWidth();
    void updateBottomBar();
    void updateNavigator();
    // Focuses the dataset's row; `expand` opens the groups that hide it (a cursor moved by
    // the dataset), otherwise its collapsed group takes the focus (rows rebuilt).
    void syncFocusToDataSet(bool expand = true);
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void onDataSetRowChanged(int row);
    void onRowsRebuilt();
    void onSortRequested(int column, Qt::KeyboardModifiers modifiers);
    void onFilterValueCommitted(int column, const QVariant &value, const QString &text);
    void onColumnDropped(int column, int position);
    void onGroupRequested(int column, int level);
    void showHeaderMenu(const QPoint &pos);
    void showGroupMenu(const QPoint &globalPos, int column);
    void addOutputMenu(QMenu &menu);
    void showOutputError(const QString &text);
    // The name a save dialog proposes: the page settings' title ("Liste" without one), no
    // folder separators in it.
    QString proposedFileName(const QString &extension) const;
    void tellSorting();
    void setStatusText(const QString &text, bool error);
    // At most one grouped column in server mode: the first level stays.
    void keepOneGroupLevel(QList<GridColumn> &cols) const;
    QString captionOf(const QString &fieldName) const;

    GridViewOptions m_options;
    QPointer<TDataSource> m_dataSource;
    GridModel *m_model;
    GridTableView *m_view;
    GridHeader *m_header;
    GridDelegate *m_delegate;
    GroupByBox *m_groupBox;
    FooterStrip *m_footer;
    QScrollBar *m_hScroll;
    FilterBox *m_filterBox;
    QPointer<ColumnChooser> m_chooser;
    QString m_navigatorFormat = QStringLiteral("[RecordIndex] / [RecordCount]");
    QList<int> m_selectedBeforeReset;
    QString m_statusText;
    GridPageSettings m_pageSettings;
    bool m_editingAllowed = true;
    bool m_applying = false;
    bool m_syncing = false;
    int m_nextId = 0;
};
