/*
 * Turns a grid's filter and sort order into SQL around the report statement and runs the query
 * again. The hooks set by bind lead to filterChanging and sortingChanged. Each rewrites its own
 * stored piece of SQL, and statement joins both pieces with the report statement whenever reopen
 * needs it. The query's completion signal then ends the cycle and brings up an error.
 */
#include "tool/GridModeBinder.h"

#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "grid/FilterSql.h"
#include "messages/MessageSink.h"
#include "tool/GridFilterSql.h"
#include "tool/ReportQuery.h"

GridModeBinder::GridModeBinder(DataGrid &grid, ReportQuery &query, QObject *parent)
    : QObject(parent), m_grid(grid), m_query(&query)
{
    connect(&query, &ReportQuery::fetchComplete, this, [this](const QString &error) {
        // The signal arrives for other fetches of the query too; only one started by reopen is
        // reported here.
        if (!m_reopening)
            return;
        m_reopening = false;
        if (!error.isEmpty())
            messageSink().showError(error);
    });
}

GridModeBinder::~GridModeBinder() = default;

QString GridModeBinder::statement() const
{
    const QString order = m_gridOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + m_gridOrder;
    if (!m_gridFilter.isEmpty())
        return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + m_finalSql + QStringLiteral(") T WHERE 1=1 AND ") +
               m_gridFilter + QLatin1Char(' ') + order;
    if (!m_gridOrder.isEmpty())
        return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + m_finalSql + QStringLiteral(") T ") + order;
    return m_finalSql + QLatin1Char(' ');
}

void GridModeBinder::bind()
{
    m_grid.BeforeFilterChange = [this](DataGrid &, const GridFilter &filter, const QString &) { filterChanging(filter); };
    m_grid.SortingChanged = [this](DataGrid &) { sortingChanged(); };
}

void GridModeBinder::unbind()
{
    m_grid.BeforeFilterChange = nullptr;
    m_grid.SortingChanged = nullptr;
}

void GridModeBinder::filterChanging(const GridFilter &filter)
{
    // Cleared before the checks, so no old condition survives when grid mode is off.
    m_gridFilter.clear();
    if (!m_grid.gridMode() || !m_query)
        return;
    const TCorvanaDB *db = m_query->Connection();
    m_gridFilter = GridFilterCondition(filter, {filterSqlFieldsOf(m_query), db ? &db->dialect() : nullptr});
    reopen();
}

void GridModeBinder::sortingChanged()
{
    m_gridOrder.clear();
    if (!m_grid.gridMode())
        return;
    m_gridOrder = GridOrderList(m_grid);
    // An emptied order is stored but runs nothing by itself, so the rows keep their present order
    // until the next run.
    if (!m_gridOrder.isEmpty() && m_query && m_query->Active())
        reopen();
}

void GridModeBinder::reopen()
{
    if (!m_query)
        return;
    // Set before the call, so a completion signalled during Reopen is already recognised.
    m_reopening = true;
    m_query->Reopen(statement());
}
