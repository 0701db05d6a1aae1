/*
 * Rebuilds the items from the list dataset when its rows or state change, or when the source or a
 * field name is set, then selects the field's item again. The properties can be set in any order:
 * the list stays empty until the dataset is open and the names are found.
 */
#include "dbctrls/TDBLookupComboBox.h"

#include "db/DataSet.h"
#include "db/TDataSource.h"

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : DataComboBox(parent)
{
    setProperty("ceviriDisi", true);
}

void TDBLookupComboBox::setListSource(TDataSource *source)
{
    // The former dataset would otherwise go on refilling the list.
    if (m_listDataSet)
        disconnect(m_listDataSet, nullptr, this, nullptr);
    m_listSource = source;
    m_listDataSet = source ? source->dataSet() : nullptr;
    if (DataSet *ds = m_listDataSet) {
        connect(ds, &DataSet::dataReset, this, &TDBLookupComboBox::fillList);
        connect(ds, &DataSet::stateChanged, this, &TDBLookupComboBox::fillList);
        connect(ds, &DataSet::rowChanged, this, &TDBLookupComboBox::fillList);
        connect(ds, &DataSet::rowInserted, this, &TDBLookupComboBox::fillList);
        connect(ds, &DataSet::rowRemoved, this, &TDBLookupComboBox::fillList);
    }
    fillList();
}

void TDBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    fillList();
}

void TDBLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    fillList();
}

void TDBLookupComboBox::fillList()
{
    clear();
    DataSet *ds = m_listDataSet;
    if (ds && ds->Active()) {
        const int key = ds->fieldIndex(m_keyField);
        // Without a ListField the key itself is shown.
        const int shown = m_listField.isEmpty() ? key : ds->fieldIndex(m_listField);
        if (key >= 0 && shown >= 0)
            for (int row = 0; row < ds->RecordCount(); ++row)
                addItem(fieldValueText(ds->fieldDefs()[shown], ds->value(row, shown)), ds->value(row, key));
    }
    // clear lost the selection, so the item is looked up again. Changes made by code do not fire
    // activated, so a refill writes nothing to the field.
    goster();
}
