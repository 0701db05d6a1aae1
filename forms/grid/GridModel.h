#pragma once

#include "grid/DisplayRows.h"
#include "grid/GridColumn.h"
#include "grid/GridFilter.h"
#include "grid/ServerModeSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

#include <functional>

class DataSet;
struct FieldDef;

// The grid's data: its columns over a dataset's fields and the display rows (see
// DisplayRows), kept in step with the dataset. One model column per grid column, in the
// columns' order; hidden and grouped columns stay in the model and the view hides them.
// Editing a cell moves the dataset to its row, starts an edit and sets the field.
//
// In server mode the rows come from a ServerModeSource instead of a dataset: the model
// hands it what the rows are made of and shows what has arrived; a row not read yet has
// no values and says so (PlaceholderRole). Nothing is edited in server mode.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        RowKindRole = Qt::UserRole + 1,   // DisplayRowKind
        DataRowRole,                      // the dataset row, -1 for group rows and footers
        GroupRole,                        // the group of a group row or footer, -1
        LevelRole,                        // indentation level
        PlaceholderRole                   // true for a data row whose values have not arrived
    };

    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }
    // Server mode on (a source) or off (null); the dataset is let go.
    void setServerModeSource(ServerModeSource *source);
    ServerModeSource *serverModeSource() const { return m_server; }
    // The fields the columns can show: the dataset's or the server-mode source's (null when
    // there are none).
    const QList<FieldDef> *fieldDefs() const;
    // The index among `fieldDefs()` of the field of that name (any case), or -1.
    int fieldIndex(const QString &fieldName) const;

    // Columns.
    int gridColumnCount() const { return int(m_columns.size()); }
    const GridColumn &column(int i) const { return m_columns[i]; }
    // Changing columns resets the model; `updateColumn` repaints and rebuilds as needed.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    void updateColumn(int i, const GridColumn &column);
    // A width the view already shows: stored without telling anyone.
    void storeColumnWidth(int i, int width) { m_columns[i].width = width; }
    int columnOfField(const QString &fieldName) const;
    // The bands the columns may belong to (GridColumn::band).
    const QList<GridBand> &bands() const { return m_bands; }
    void setBands(const QList<GridBand> &bands);
    // Whether a band row shows above the headers: a visible band that a shown column uses.
    bool showsBands() const;
    // The dataset field a column shows, or null (no dataset, or no such field).
    const FieldDef *fieldOf(int column) const;
    int fieldIndexOf(int column) const;
    QString cellText(int column, const QVariant &value) const;
    // A summary as it shows: in the footer (`group` -1), a group footer or a group row.
    QString summaryCellText(int column, SummaryPosition position, int group = -1) const;
    // A group row's text: the column's caption, the group's value and its group-row
    // summaries ("Şehir : ANKARA (Toplam Tutar: 1.250,00)").
    QString groupRowText(int group) const;

    // What the rows are made of.
    const GridFilter &filter() const { return m_filter; }
    void setFilter(const GridFilter &filter);
    bool gridMode() const { return m_gridMode; }
    void setGridMode(bool on);
    void setGroupFooterMode(GroupFooterMode mode);
    GroupFooterMode groupFooterMode() const { return m_groupFooters; }
    void setFooterSummaries(bool on);
    // Rebuilds the rows (after sort or grouping changes of the columns).
    void rebuild();
    // A rebuild that a dataset change asked for and that has not run yet runs now.
    void flush();

    // The rows in memory mode (empty in server mode).
    const DisplayRows &rows() const { return m_rows; }
    // The rows the view shows, in either mode.
    const GridRows &shownRows() const;
    void setGroupExpanded(int group, bool expanded);
    void setAllGroupsExpanded(bool expanded);
    void expandToDataRow(int dataRow);

    // Editing switches.
    bool editing = true;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The rows were rebuilt (filter, sort, grouping, reopened data); views restore focus.
    void rowsRebuilt();
    // Server mode: the footer's and the groups' summaries arrived.
    void summariesChanged();

private:
    void bindFields();
    DisplayRowsPlan plan() const;
    void rebuildRows();
    QVariant serverData(const QModelIndex &index, int role) const;
    // Alignment and colours of a column's cells.
    QVariant looks(int column, int role) const;
    // Resets the model around a change of the rows and tells the views.
    void changeRows(const std::function<void()> &change);
    void scheduleRebuild();
    void onDataReset();
    void onRowChanged(int row);
    void onRowAboutToBeInserted(int row);
    void onRowInserted(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);

    QPointer<DataSet> m_dataSet;
    QPointer<ServerModeSource> m_server;
    bool m_resetting = false;
    QList<GridColumn> m_columns;
    QList<GridBand> m_bands;
    QList<int> m_fieldOf;
    QList<int> m_alignments;
    ColumnTexts m_texts;
    DisplayRows m_rows;
    GridFilter m_filter;
    bool m_gridMode = false;
    bool m_footerSummaries = false;
    GroupFooterMode m_groupFooters = GroupFooterMode::Never;
    bool m_rebuildPending = false;
    bool m_rowsChangedSinceBuild = false;
    // How the dataset's pending insert or remove shows in the model.
    enum class Change { None, Insert, Remove, Reset } m_change = Change::None;
    int m_changeRow = -1;
};
