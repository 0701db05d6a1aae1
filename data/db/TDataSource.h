#pragma once

#include <QObject>
#include <QPointer>

class DataSet;

// Links a dataset to what shows or follows it: grids and edit controls of a form, and
// detail datasets, whose named parameters take the values of the same-named fields of the
// source's current row and which re-read their rows whenever that row changes.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(QObject *parent = nullptr) : QObject(parent) {}
    TDataSource(DataSet *dataSet, QObject *parent) : QObject(parent), m_dataSet(dataSet) {}

    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }

    // Controls put the dataset into edit state when the user types into them.
    bool AutoEdit = true;

private:
    QPointer<DataSet> m_dataSet;
};
