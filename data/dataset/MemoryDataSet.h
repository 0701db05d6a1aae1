#pragma once

#include "db/DataSet.h"

// A dataset whose rows live only in memory: it opens without a connection, empty, with
// its design fields, and its posts and deletes stay in it (nothing is written anywhere).
class MemoryDataSet : public DataSet {
    Q_OBJECT
public:
    explicit MemoryDataSet(QObject *parent = nullptr);

protected:
    void fetch() override;
};
