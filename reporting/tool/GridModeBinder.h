#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DataGrid;
class ReportQuery;
struct GridFilter;

// The grid mode of a report grid bound to the report query: the grid shows the rows as the
// query holds them, and its filter and sort order become SQL around the report statement
// (GridFilterSql.h), after which the query runs again. The rows stay while it runs; a
// statement the database refuses is reported with the database's text and the rows stay
// as they were, until the next change writes the SQL afresh.
class GridModeBinder : public QObject {
    Q_OBJECT
public:
    GridModeBinder(DataGrid &grid, ReportQuery &query, QObject *parent = nullptr);
    ~GridModeBinder() override;

    // The report statement (FinalSql) the filter and the order wrap.
    void setFinalSql(const QString &sql) { m_finalSql = sql; }
    const QString &FinalSql() const { return m_finalSql; }
    // The grid's condition and sort order as SQL; empty while grid mode is off.
    const QString &FGridFilter() const { return m_gridFilter; }
    const QString &FGridOrder() const { return m_gridOrder; }

    // What the query runs: with a condition
    // "SELECT TOP 100 PERCENT * FROM (<FinalSql>) T WHERE 1=1 AND <condition> <order>",
    // with an order alone "SELECT TOP 100 PERCENT * FROM (<FinalSql>) T <order>", the order
    // being " ORDER BY <list>"; otherwise the statement followed by a blank.
    QString statement() const;

    // The grid's filter and sorting hooks come here.
    void bind();
    void unbind();

    // The filter is about to change: the condition is written afresh (nothing while grid
    // mode is off) and the query runs again.
    void filterChanging(const GridFilter &filter);
    // The sorting changed: the order is written afresh; when it is not empty, an open
    // query runs again.
    void sortingChanged();

private:
    void reopen();

    DataGrid &m_grid;
    QPointer<ReportQuery> m_query;
    QString m_finalSql;
    QString m_gridFilter;
    QString m_gridOrder;
    bool m_reopening = false;
};
