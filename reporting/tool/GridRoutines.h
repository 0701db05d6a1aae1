#pragma once

#include <QString>

class DataGrid;
class DataSet;
class QUuid;
class QWidget;
class ServerModeSource;
class TCvnReportDesigner;
struct GridPageSettings;

// The grid routines of the reporting tool: report grids made and freed, their columns
// kept in step with the result's fields, lookup columns fed, summaries applied, readable
// captions, and the printout's page settings.

// A new grid owned by `AOwner`, in server mode over `source` when one is given.
DataGrid *CreateServerModeView(QWidget *AOwner);
DataGrid *CreateServerModeView(QWidget *AOwner, ServerModeSource &source);
// A new grid owned by `AOwner` over the dataset, through a data source AOwner owns too.
DataGrid *CreateDBTableView(QWidget *AOwner, DataSet *AQuery);
// Unbinds the grid from its rows, frees it and clears the pointer.
void FreeGridView(DataGrid *&AView);

// A column for every field of the grid's data that has none; then RemoveUnboundColumns.
void SyncGridColumns(DataGrid *AView);
// While the data is open: the columns whose field it lacks are removed.
void RemoveUnboundColumns(DataGrid *AView);

// Lookup columns (a header hint and the lookup editor) get their list rows: the hint is a
// table or view name or a whole SELECT. A statement that does not run is reported with
// the column's caption; the list stays empty and the report goes on.
void PrepareLookupColumns(DataGrid *AView, TCvnReportDesigner *ADesigner);
void PrepareLookupColumn(DataGrid *AView, int AColumn, TCvnReportDesigner *ADesigner);
// The definition's summary items onto the grid's columns.
void ApplySummaryItems(DataGrid *AView, TCvnReportDesigner *ADesigner);

// "MUSTERI_ADI" -> "Musteri Adi": the letters A to Z lowered, the first letter and each
// letter after a blank or "_" raised, each "_" before another character a blank.
QString ReadableFieldLabel(const QString &fieldName);
void SetFieldDisplayLabels(ServerModeSource &ADataSource);
// Captions that are their column's field name become readable; others stay.
void SetColumnCaptionsFromFieldNames(DataGrid *AView);

// The definition's page design into the grid printout's settings, when it holds more
// than 10 bytes; one that does not read (another program's) changes nothing.
void LoadPageDesign(GridPageSettings &APrinter, const TCvnReportDesigner &ADesigner);

void NewReportGuid(QUuid &AGuid);
