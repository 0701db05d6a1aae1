#pragma once

#include "db/DataSet.h"
#include "db/TableCatalog.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class TCorvanaDB;

// Writes one dataset row to its table: INSERT of the columns that hold a value (the
// identity fetched back through the dialect), UPDATE of the changed columns only, DELETE,
// each keyed by the table's primary key as the catalog reports it (all comparable columns
// when the table has none). Fields that are not columns of the table (expressions, joined
// columns, calculated fields), identity and computed columns are never written.
class RowWriter {
public:
    RowWriter(TCorvanaDB &db, const QString &table);

    // The values the database generated, by field index (the identity column's).
    QHash<int, QVariant> insert(const QList<FieldDef> &fields, const QVariantList &values);
    // Sends nothing when no column changed.
    void update(const QList<FieldDef> &fields, const QVariantList &oldValues, const QVariantList &values);
    void remove(const QList<FieldDef> &fields, const QVariantList &oldValues);
    // The row read again by its key, in field order; false when it is gone.
    bool reread(const QList<FieldDef> &fields, const QVariantList &keyValues, QVariantList *values);

    const TableSchema &schema() const { return m_schema; }

private:
    struct Condition {
        QString sql;
        QVariantList params;
    };
    Condition keyCondition(const QList<FieldDef> &fields, const QVariantList &values) const;
    int writableColumn(const FieldDef &field) const;
    void expectOneRow(int affected) const;

    TCorvanaDB &m_db;
    TableSchema m_schema;
};

// Whether two field values are the same (NULL equals only NULL; numbers by value).
bool sameFieldValue(const QVariant &a, const QVariant &b);
