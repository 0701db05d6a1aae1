#pragma once

#include "db/DataSet.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace report {

class DataSetLink;
class Report;

// The rows of a detail link that follows its master by field lists, found by the values
// of those fields.
class FieldListIndex {
public:
    explicit FieldListIndex(const DataSetLink &detail);
    // The detail's record numbers for the master's current row, in their order.
    const std::vector<int> &rowsForMaster() const;

private:
    const DataSetLink &m_detail;
    QHash<QString, std::vector<int>> m_rows;
};

// One run of a data band over its dataset: every row, or the rows a field-list index
// gives for the master's row. It moves the dataset's own cursor.
class RowWalk {
public:
    void begin(DataSetLink &link, const FieldListIndex *index);
    bool atEnd() const { return m_position >= m_count; }
    // Puts the cursor back on the walk's row, where someone else may have moved it.
    void sync() const;
    // To the next row; false (the cursor staying on the last) at the end of the run.
    bool next();
    // To the previous row and back again, for what prints after a row and before the next.
    void stepBack();
    void stepForward();
    // Whether the dataset is still there and open.
    bool isAlive() const { return m_dataSet && m_dataSet->Active(); }

private:
    int recNo() const { return m_rows ? (*m_rows)[size_t(m_position)] : m_position + 1; }

    QPointer<DataSet> m_dataSet;
    const std::vector<int> *m_rows = nullptr;
    int m_position = 0;
    int m_count = 0;
};

// The datasets a preparation walks: their controls disabled and their rows noted when it
// starts, put back on those rows and their controls enabled when it ends.
class CursorKeeper {
public:
    ~CursorKeeper() { restore(); }
    void keep(DataSet *dataSet);
    void restore();

private:
    struct Kept {
        QPointer<DataSet> dataSet;
        TBookmark bookmark;
        int recNo;
    };
    std::vector<Kept> m_kept;
};

// The queries a design defines on its data page: one dataset each on the report's
// database, bound under the query's user name for the time of a preparation (a dataset
// the host bound under that name is bound again afterwards). A query with
// a master fills its parameters from the master's fields ("ID=MASTERID": the master's
// field ID gives the parameter MASTERID) and reads its rows again when they change.
class DesignQueries {
public:
    // Throws ReportError when the design has queries and the report no database.
    explicit DesignQueries(Report &report);
    ~DesignQueries();
    // Opens every query (those with a master for the master's current row).
    void openAll();
    // Opens the query bound to the link for the master's current row; nothing for a link
    // that is not a design query.
    void refresh(const DataSetLink &link);

private:
    struct Query {
        std::unique_ptr<DataSet> dataSet;
        DataSetLink *link = nullptr;
        QPointer<DataSet> hostDataSet;
        bool hostOpens = true;
        const DataSetLink *master = nullptr;
        QList<QPair<QString, QString>> fields;  // master field -> parameter
    };
    std::vector<Query> m_queries;
};

} // namespace report
