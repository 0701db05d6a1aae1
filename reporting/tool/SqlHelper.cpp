/*
 * Wraps a report's statement for filtering or sorting, turns a grid's sorting into ORDER BY text,
 * and runs statements to learn their fields or whether they work. The wrappers nest the statement
 * as derived table T; SQL Server accepts an ORDER BY inside one only with TOP.
 */
#include "tool/SqlHelper.h"

#include "db/DbError.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"
#include "grid/DataGrid.h"
#include "tool/ReportFilterFrame.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

QString ApplyFilterToSql(const QString &ASql, ReportFilterFrame *AFilter)
{
    const QString where = AFilter ? AFilter->GetWhere() : QString();
    if (where.isEmpty())
        return ASql;
    // Both texts go in with one arg call, so a "%1" inside the statement is not replaced.
    return QStringLiteral("SELECT TOP 100 PERCENT * FROM (%1) T WHERE %2 ").arg(ASql, where);
}

QString WrapOrderBy(const QString &ASql, const QString &AOrderBy)
{
    if (AOrderBy.isEmpty())
        return ASql;
    return QStringLiteral("SELECT TOP 100 PERCENT * FROM (") + ASql + QStringLiteral(") T ORDER BY ") + AOrderBy;
}

QString GetGridOrderBy(const DataGrid &AView)
{
    QList<const GridColumn *> sorted;
    for (int i = 0; i < AView.columnCount(); ++i)
        if (AView.column(i).isSorted())
            sorted << &AView.column(i);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const GridColumn *a, const GridColumn *b) { return a->sortIndex < b->sortIndex; });
    QString order;
    for (const GridColumn *c : sorted)
        order += SqlDialect::quoteIdentifierWhenNeeded(c->fieldName) +
                 (c->sortOrder == GridSortOrder::Descending ? QStringLiteral(" DESC ") : QString()) + QLatin1Char(',');
    // Drops the last comma; with no sorted column the text stays empty and WrapOrderBy returns its
    // statement unchanged.
    order.chop(1);
    return order;
}

QStringList GetSqlFieldList(const QString &ASql, TCorvanaDB &ACnn)
{
    const QSqlQuery q = ACnn.Execute(QStringLiteral("--- Field listesini getir toplam 1 kayıt\r\n") + ASql);
    const QSqlRecord record = q.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

bool TestSql(const QString &ASql, TCorvanaDB &ACnn)
{
    // The statement is really executed, with whatever effects it has.
    try {
        ACnn.Execute(ASql);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}
