#pragma once

#include "db/DataSet.h"
#include "db/FieldType.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report {

// A report's view of one of the program's datasets under a user name ("MasterDataSet",
// "frDB", "Subeler"): its fields by name and type, its record count and a walk over its
// rows. A link opens a closed dataset when a run needs it, unless it is told not to; it
// never closes one. The dataset stays its owner's.
class DataSetLink {
public:
    DataSetLink(const QString &userName, DataSet *dataSet, bool opensDataSet = true);

    const QString &userName() const { return m_userName; }
    DataSet *dataSet() const { return m_dataSet; }
    void setDataSet(DataSet *dataSet, bool opensDataSet = true);
    bool opensDataSet() const { return m_opensDataSet; }

    // Readies the dataset for a run: opens it when it is closed and the link may open it.
    // Returns whether it is open.
    bool open();
    bool isActive() const;

    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;
    // ftUnknown when there is no such field.
    TFieldType fieldType(const QString &name) const;
    // The current row's value of the field, in the form expressions work on. Throws
    // EvaluationError when the dataset is not open or has no such field.
    QVariant value(const QString &fieldName) const;

    // A detail link's rows for a master link's row: those whose `detailFields` hold the
    // values of the master's `masterFields` (pairs in order). The walk of a report keeps
    // to them for each row of the master.
    void follow(const DataSetLink *master, const QStringList &masterFields, const QStringList &detailFields);
    const DataSetLink *master() const { return m_master; }
    const QStringList &masterFields() const { return m_masterFields; }
    const QStringList &detailFields() const { return m_detailFields; }

    int recordCount() const;
    int recNo() const;
    void first();
    void next();
    bool eof() const;

private:
    DataSet &openDataSet() const;

    QString m_userName;
    QPointer<DataSet> m_dataSet;
    bool m_opensDataSet;
    const DataSetLink *m_master = nullptr;
    QStringList m_masterFields;
    QStringList m_detailFields;
};

} // namespace report
