#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

class DataSet;

// Shows a dataset in a grid: one row per visible dataset row, one column per visible
// field. Cells are read from the dataset's row buffer when the view paints them, so a
// large dataset costs the view nothing up front. Editing a cell moves the dataset to that
// row, puts it into edit state and sets the field; the dataset posts as usual (on
// scrolling away or by an explicit Post).
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    // The dataset field shown in a column, or -1.
    int fieldOfColumn(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rebuildColumns();
    void onReset();
    void onRowChanged(int row);
    void onRowAboutToBeInserted(int row);
    void onRowInserted();
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved();

    QPointer<DataSet> m_dataSet;
    QList<int> m_columns;
};
