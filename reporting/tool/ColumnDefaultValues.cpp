/*
 * Keeps the defaults in a list searched by exact, case-sensitive name; setValue overwrites in
 * place, so a name has one entry.
 */
#include "tool/ColumnDefaultValues.h"

QString ColumnDefaultValues::value(const QString &columnName) const
{
    for (const auto &e : m_entries)
        if (e.first == columnName)
            return e.second;
    // A stored empty text looks the same; contains tells them apart.
    return {};
}

bool ColumnDefaultValues::contains(const QString &columnName) const
{
    for (const auto &e : m_entries)
        if (e.first == columnName)
            return true;
    return false;
}

void ColumnDefaultValues::setValue(const QString &columnName, const QString &value)
{
    for (auto &e : m_entries) {
        if (e.first == columnName) {
            e.second = value;
            return;
        }
    }
    m_entries.append({columnName, value});
}
