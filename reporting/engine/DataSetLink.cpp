/*
 * Forwards field reads and cursor moves to a dataset it does not own, held by a QPointer that
 * turns null when the dataset is destroyed. Queries such as recordCount(), recNo() and eof() give
 * a neutral answer for a missing or closed dataset, while value(), first() and next() go through
 * openDataSet() and throw. A run therefore calls open() and checks its result before it moves or
 * reads.
 */
#include "engine/DataSetLink.h"

#include "engine/ReportError.h"
#include "engine/Values.h"

#include "db/DataSet.h"

namespace report {

DataSetLink::DataSetLink(const QString &userName, DataSet *dataSet, bool opensDataSet)
    : m_userName(userName), m_dataSet(dataSet), m_opensDataSet(opensDataSet)
{
}

void DataSetLink::setDataSet(DataSet *dataSet, bool opensDataSet)
{
    m_dataSet = dataSet;
    m_opensDataSet = opensDataSet;
}

bool DataSetLink::open()
{
    if (!m_dataSet)
        return false;
    // A closed dataset that the link may not open stays closed, and the return below reports false
    // instead of throwing.
    if (!m_dataSet->Active() && m_opensDataSet)
        m_dataSet->Open();
    return m_dataSet->Active();
}

bool DataSetLink::isActive() const
{
    return m_dataSet && m_dataSet->Active();
}

DataSet &DataSetLink::openDataSet() const
{
    if (!m_dataSet)
        throw EvaluationError(QStringLiteral("the dataset \"%1\" is not connected").arg(m_userName));
    if (!m_dataSet->Active())
        throw EvaluationError(QStringLiteral("the dataset \"%1\" is not open").arg(m_userName));
    return *m_dataSet;
}

int DataSetLink::fieldIndex(const QString &name) const
{
    return m_dataSet ? m_dataSet->fieldIndex(name) : -1;
}

QStringList DataSetLink::fieldNames() const
{
    QStringList names;
    if (m_dataSet)
        for (const FieldDef &f : m_dataSet->fieldDefs())
            names << f.name;
    return names;
}

TFieldType DataSetLink::fieldType(const QString &name) const
{
    const int i = fieldIndex(name);
    // A negative index covers a missing dataset as well as an unknown name, so m_dataSet is not
    // dereferenced in either case.
    return i < 0 ? TFieldType::ftUnknown : m_dataSet->fieldDefs()[i].dataType;
}

QVariant DataSetLink::value(const QString &fieldName) const
{
    DataSet &ds = openDataSet();
    const int i = ds.fieldIndex(fieldName);
    if (i < 0)
        throw EvaluationError(QStringLiteral("unknown field \"%1\" of the dataset \"%2\"").arg(fieldName, m_userName));
    // The name is checked before this, so an unknown field throws even when there are no rows; a
    // known one gives a null value.
    if (ds.IsEmpty())
        return {};
    return values::normalized(ds.currentValue(i));
}

void DataSetLink::follow(const DataSetLink *master, const QStringList &masterFields, const QStringList &detailFields)
{
    // Checked before anything is assigned, so a refused call leaves the earlier master and fields
    // in place.
    if (master && masterFields.size() != detailFields.size())
        throw ReportError(QStringLiteral("The dataset \"%1\" is linked to its master by %2 field(s) of the master and %3 of its own")
                              .arg(m_userName)
                              .arg(masterFields.size())
                              .arg(detailFields.size()));
    // A plain pointer: the master link must outlive this one or be replaced by another call.
    // Passing null ends the following and clears both lists.
    m_master = master;
    m_masterFields = master ? masterFields : QStringList();
    m_detailFields = master ? detailFields : QStringList();
}

int DataSetLink::recordCount() const
{
    return isActive() ? m_dataSet->RecordCount() : 0;
}

int DataSetLink::recNo() const
{
    return isActive() ? m_dataSet->RecNo() : 0;
}

void DataSetLink::first()
{
    openDataSet().First();
}

void DataSetLink::next()
{
    openDataSet().Next();
}

bool DataSetLink::eof() const
{
    // A closed dataset counts as ended, so a loop on eof() stops before next() would throw.
    return !isActive() || m_dataSet->Eof();
}

} // namespace report
