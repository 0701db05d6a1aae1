#pragma once

#include "db/DataSet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// Finds a lookup dataset's row by its key values through a hash of all its rows, built on
// the first question and dropped whenever the lookup dataset's rows change.
class LookupResolver : public QObject {
    Q_OBJECT
public:
    LookupResolver(DataSet *source, const QStringList &keyFields, const QString &resultField);

    // The result field of the row whose keys are `keys`; null when there is none.
    QVariant result(const QVariantList &keys);
    // The keys of the first row whose result field equals `value`; empty when none does.
    QVariantList keysOf(const QVariant &value);

    // The text two equal key values share: 5 and 5.0 alike, texts as they are.
    static QString keyText(const QVariantList &keys);

private:
    bool resolveColumns();
    void build();
    void invalidate() { m_built = false; }

    QPointer<DataSet> m_source;
    QStringList m_keyFields;
    QString m_resultField;
    QList<int> m_keyColumns;
    int m_resultColumn = -1;
    QHash<QString, int> m_rows;   // key text -> the lookup dataset's row
    bool m_built = false;
};

struct DataSet::DerivedFields {
    struct Lookup {
        int column = -1;
        QList<int> keyColumns;
        std::unique_ptr<LookupResolver> resolver;
    };
    std::vector<Lookup> lookups;
    QList<int> lookupOfColumn;     // per field: its entry in `lookups`, or -1
    QList<int> calculatedColumns;
};
