/*
 * Sets batch-optimistic locking and makes a fetch take its columns from the design fields.
 */
#include "dataset/MemoryDataSet.h"

MemoryDataSet::MemoryDataSet(QObject *parent) : DataSet(parent)
{
    setLockType(TLockType::ltBatchOptimistic);
}

void MemoryDataSet::fetch()
{
    m_fields = designFields();
}
