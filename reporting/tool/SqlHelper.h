#pragma once

#include <QString>
#include <QStringList>

class DataGrid;
class ReportFilterFrame;
class TCorvanaDB;

// Report statements are wrapped, never edited: a filter or a sort order makes the
// statement a derived table T, so that conditions and orders name the result's columns.

// The statement limited by the filter frame's WHERE text:
// "SELECT TOP 100 PERCENT * FROM (<sql>) T WHERE <where> "; unchanged without one.
QString ApplyFilterToSql(const QString &ASql, ReportFilterFrame *AFilter);
// "SELECT TOP 100 PERCENT * FROM (<sql>) T ORDER BY <order>"; unchanged without an order.
QString WrapOrderBy(const QString &ASql, const QString &AOrderBy);
// The ORDER BY list of the grid's sorted columns by their sort index: field names, each
// descending one followed by " DESC ", joined by ",". A name that is not a plain one is
// bracket-quoted. Empty without sorted columns.
QString GetGridOrderBy(const DataGrid &AView);
// The field names of the statement's result (its first row at most is read). Throws
// EDatabaseError.
QStringList GetSqlFieldList(const QString &ASql, TCorvanaDB &ACnn);
// Whether the text runs without an error (it is run).
bool TestSql(const QString &ASql, TCorvanaDB &ACnn);
