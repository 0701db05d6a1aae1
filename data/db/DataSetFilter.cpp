// DataSet's filter: the rows the filter expression lets through, the visible rows rebuilt when
// it changes.

#include "db/DataSet.h"

#include "db/DbError.h"
#include "db/FilterExpression.h"

// Keeps m_view, the list of m_rows positions that pass the filter, in step with the filter text
// and its on/off switch. On an open set a change goes through refilter, which rebuilds the view
// and puts the cursor on the first visible row, or -1 if there is none.
void DataSet::SetFilter(const QString &text)
{
    m_filter = text.trimmed().isEmpty() ? nullptr : std::make_shared<FilterExpression>(text);
    m_filterText = text;
    if (m_active && m_filtered)
        refilter();
}

void DataSet::SetFiltered(bool on)
{
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (m_active)
        refilter();
}

void DataSet::refilter()
{
    CheckBrowseMode();
    rebuildView();
    m_cursor = visibleCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = visibleCount() == 0;
    notifyReset();
}

bool DataSet::rowPassesFilter(const Row &row) const
{
    return m_filter->matches([&](const QString &name) {
        const int col = fieldIndex(name);
        if (col < 0)
            throw fieldNotFound(name);
        return rowValue(row, col);
    });
}

void DataSet::rebuildView()
{
    m_view.clear();
    // rowPassesFilter uses m_filter unchecked, so the loop below must run only while this is true.
    m_useView = m_filtered && m_filter;
    if (!m_useView)
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        if (rowPassesFilter(m_rows[i]))
            m_view << i;
}
