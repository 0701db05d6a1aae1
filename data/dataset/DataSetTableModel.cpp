/*
 * Adapts a DataSet to Qt's table model without keeping cell values of its own. The dataset's
 * signals drive the slots, which pass resets, changes, insertions and removals on to the views.
 * m_columns maps view columns to field indexes and is rebuilt on each reset, so cell access goes
 * through fieldOfColumn first. The dataset is held by a QPointer that turns null when it is
 * destroyed, which is why the accessors test it.
 */
#include "dataset/DataSetTableModel.h"

#include "db/DataSet.h"

DataSetTableModel::DataSetTableModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), m_dataSet(dataSet)
{
    rebuildColumns();
    connect(dataSet, &DataSet::dataReset, this, &DataSetTableModel::onReset);
    connect(dataSet, &DataSet::rowChanged, this, &DataSetTableModel::onRowChanged);
    connect(dataSet, &DataSet::rowAboutToBeInserted, this, &DataSetTableModel::onRowAboutToBeInserted);
    connect(dataSet, &DataSet::rowInserted, this, &DataSetTableModel::onRowInserted);
    connect(dataSet, &DataSet::rowAboutToBeRemoved, this, &DataSetTableModel::onRowAboutToBeRemoved);
    connect(dataSet, &DataSet::rowRemoved, this, &DataSetTableModel::onRowRemoved);
}

void DataSetTableModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet)
        return;
    const QList<FieldDef> &defs = m_dataSet->fieldDefs();
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].visible)
            m_columns << i;
}

int DataSetTableModel::fieldOfColumn(int column) const
{
    return m_columns.value(column, -1);
}

int DataSetTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() || !m_dataSet ? 0 : m_dataSet->RecordCount();
}

int DataSetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !index.isValid())
        return {};
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return {};
    const FieldDef &def = m_dataSet->fieldDefs()[field];
    switch (role) {
    case Qt::DisplayRole:
        return fieldValueText(def, m_dataSet->value(index.row(), field));
    case Qt::EditRole:
        return m_dataSet->value(index.row(), field);
    case Qt::TextAlignmentRole:
        if (isNumberField(def.dataType))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_dataSet)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = fieldOfColumn(section);
    if (field < 0)
        return {};
    return m_dataSet->Fields(field).DisplayLabel();
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = index.isValid() ? fieldOfColumn(index.column()) : -1;
    // Only real data fields of a writable dataset can be edited; the remaining field kinds stay
    // read-only even when their readOnly flag is off.
    if (field >= 0 && m_dataSet && !m_dataSet->fieldDefs()[field].readOnly &&
        m_dataSet->fieldDefs()[field].fieldKind == TFieldKind::fkData && m_dataSet->LockType() != TLockType::ltReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_dataSet || !index.isValid())
        return false;
    const int field = fieldOfColumn(index.column());
    if (field < 0)
        return false;
    // RecNo counts from 1, model rows from 0. The move is skipped when the dataset is already
    // there, because leaving a row posts its pending edit.
    if (m_dataSet->RecNo() != index.row() + 1)
        m_dataSet->setRecNo(index.row() + 1);
    // Edit state has to come before the value is set. No dataChanged is emitted here; views hear
    // of changes through onRowChanged.
    m_dataSet->Edit();
    m_dataSet->Fields(field).setValue(value);
    return true;
}

void DataSetTableModel::onReset()
{
    beginResetModel();
    // Visible fields may have changed, so the columns are rebuilt between begin and end, where
    // views expect the model's shape to change.
    rebuildColumns();
    endResetModel();
}

void DataSetTableModel::onRowChanged(int row)
{
    // Without a row or a column there is no valid index to report.
    if (row < 0 || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DataSetTableModel::onRowAboutToBeInserted(int row)
{
    // Must run before RecordCount grows, with onRowInserted following once it has; Qt requires
    // each begin call to be matched by its end call.
    beginInsertRows({}, row, row);
}

void DataSetTableModel::onRowInserted()
{
    endInsertRows();
}

void DataSetTableModel::onRowAboutToBeRemoved(int row)
{
    // The same pairing for removal: the row must still be counted here and be gone by the time
    // onRowRemoved runs.
    beginRemoveRows({}, row, row);
}

void DataSetTableModel::onRowRemoved()
{
    endRemoveRows();
}
