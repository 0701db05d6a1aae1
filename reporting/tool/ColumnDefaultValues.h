#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A default filter value per grid column of a report (the grid design's DefaultValue1 or
// DefaultValue2), the column named by its component name, in the order they were set.
class ColumnDefaultValues {
public:
    // Empty when the column has none.
    QString value(const QString &columnName) const;
    bool contains(const QString &columnName) const;
    // Replaces the column's entry, or adds one.
    void setValue(const QString &columnName, const QString &value);
    void clear() { m_entries.clear(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<QPair<QString, QString>> &entries() const { return m_entries; }

private:
    QList<QPair<QString, QString>> m_entries;
};
