/*
 * Helpers for creating, filling and freeing the grid views of a report. Views come from one of the
 * Create functions and go through FreeGridView; in between, columns are matched to the fields,
 * lookup columns get their own queries, and stored summaries and readable captions are applied.
 * Changes to columns are made on a copy and handed back to the view, so an edit to the copy alone
 * has no effect.
 */
#include "tool/GridRoutines.h"

#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "grid/ServerModeSource.h"
#include "messages/MessageSink.h"
#include "tool/GridEditorClasses.h"
#include "tool/ReportDesigner.h"
#include "tool/ReportQuery.h"
#include "tool/SqlHelper.h"

#include <QDataStream>
#include <QUuid>

namespace {

// Summary items name their columns by this, so it is the same for both kinds of grid.
const QString kViewName = QStringLiteral("ReportView");

DataGrid *newView(QWidget *owner)
{
    auto *view = new DataGrid(owner);
    view->setObjectName(kViewName);
    return view;
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// Raises only a to z, independent of the locale: "i" becomes "I", and a letter such as "ş" stays
// as it is.
QChar asciiRaised(QChar c)
{
    return isAsciiLower(c) ? QChar(c.unicode() - 'a' + 'A') : c;
}

} // namespace

DataGrid *CreateServerModeView(QWidget *AOwner)
{
    return newView(AOwner);
}

DataGrid *CreateServerModeView(QWidget *AOwner, ServerModeSource &source)
{
    DataGrid *view = newView(AOwner);
    view->setServerModeSource(&source);
    return view;
}

DataGrid *CreateDBTableView(QWidget *AOwner, DataSet *AQuery)
{
    DataGrid *view = newView(AOwner);
    view->setDataSource(new TDataSource(AQuery, AOwner));
    return view;
}

// Accepts null. A server mode source is detached before the view is destroyed, and the caller's
// pointer is cleared before the delete, so code that runs during the destruction already finds it
// null.
void FreeGridView(DataGrid *&AView)
{
    if (!AView)
        return;
    if (AView->isServerMode())
        AView->setServerModeSource(nullptr);
    DataGrid *view = AView;
    AView = nullptr;
    delete view;
}

void SyncGridColumns(DataGrid *AView)
{
    // Columns for the fields are created first, then those without a field are removed.
    AView->createColumnsForFields();
    RemoveUnboundColumns(AView);
}

void RemoveUnboundColumns(DataGrid *AView)
{
    AView->removeUnboundColumns();
}

void PrepareLookupColumns(DataGrid *AView, TCvnReportDesigner *ADesigner)
{
    for (int i = AView->columnCount() - 1; i >= 0; --i) {
        // Only a lookup combo column with a header hint qualifies, as the hint supplies the table
        // or the statement for its list.
        const GridColumn &c = AView->column(i);
        if (!c.headerHint.isEmpty() && c.editor.propertiesClass.compare(kLookupComboEditorClass, Qt::CaseInsensitive) == 0)
            PrepareLookupColumn(AView, i, ADesigner);
    }
}

void PrepareLookupColumn(DataGrid *AView, int AColumn, TCvnReportDesigner *ADesigner)
{
    // A copy: the list source set below reaches the view only through setColumn at the end.
    GridColumn c = AView->column(AColumn);
    ReportQuery *query = nullptr;
    TDataSource *source = nullptr;
    // The column's id is added to the field name to tell apart two columns on the same field, as
    // in CITY_7.
    ADesigner->CreateDataset(query, source, c.fieldName + QLatin1Char('_') + QString::number(c.id));
    // A lookup separates several fields with ';', a statement with ','.
    const QString keys = QString(c.editor.keyFieldNames).replace(QLatin1Char(';'), QLatin1Char(',')).trimmed();
    const QString list = QString(c.editor.listFieldNames).replace(QLatin1Char(';'), QLatin1Char(',')).trimmed();
    const QString fields = !keys.isEmpty() && !list.isEmpty() ? keys + QLatin1Char(',') + list : QString();
    // A hint containing SELECT in any case is taken as a full statement, otherwise as a table
    // name. Keys "ID", list "CODE;NAME" and hint "CITIES" give "SELECT ID,CODE,NAME FROM CITIES";
    // if keys or list are blank, "*" stands for the fields.
    const QString sql = c.headerHint.toUpper().contains(QLatin1String("SELECT"))
                            ? c.headerHint
                            : QStringLiteral("SELECT ") + (fields.isEmpty() ? QStringLiteral("*") : fields) +
                                  QStringLiteral(" FROM ") + c.headerHint;
    query->setCommandText(sql);
    // Without a connection, or when the test fails, the user gets the message and the query stays
    // unopened, yet it still becomes the column's list source.
    if (ADesigner->Cnn() && TestSql(sql, *ADesigner->Cnn()))
        query->Open();
    else
        messageSink().showMessage(c.shownCaption() + QStringLiteral(" için oluşturulan SQL hatalı.\r\r") + sql);
    c.editor.listSource = query;
    AView->setColumn(AColumn, c);
}

void ApplySummaryItems(DataGrid *AView, TCvnReportDesigner *ADesigner)
{
    QList<GridColumn> columns = AView->model()->columns();
    bool changed = false;
    for (const TCvnGridSumItem &item : ADesigner->SummaryItems) {
        // A kind of 0 is skipped and so never clears a summary the column has; the position must
        // be 0 to 2 before it is cast.
        if (item.Kind == 0 || item.Position < 0 || item.Position > 2)
            continue;
        for (GridColumn &c : columns) {
            if (c.name != item.ColumnName)
                continue;
            SummarySetting &s = c.summary(SummaryPosition(item.Position));
            // The stored format is taken only together with a different kind; where the kind
            // already matches, the column's present format stays.
            if (int(s.kind) != item.Kind) {
                s.kind = SummaryKind(item.Kind);
                s.format = item.Format;
                changed = true;
            }
            break;
        }
    }
    if (changed)
        AView->replaceColumns(columns);
}

// Lowers A to Z, then raises the first letter and each one after a blank or underscore, turning
// underscores into blanks: CUSTOMER_NAME becomes "Customer Name". The loop ends before the last
// character, so a trailing underscore remains: NAME_ gives "Name_". An empty name stays empty.
QString ReadableFieldLabel(const QString &fieldName)
{
    QString label = fieldName;
    for (QChar &c : label)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    if (!label.isEmpty())
        label[0] = asciiRaised(label[0]);
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label[i] == QLatin1Char(' ') || label[i] == QLatin1Char('_')) {
            label[i] = QLatin1Char(' ');
            label[i + 1] = asciiRaised(label[i + 1]);
        }
    }
    return label;
}

void SetFieldDisplayLabels(ServerModeSource &ADataSource)
{
    for (int i = 0; i < ADataSource.fields().size(); ++i)
        ADataSource.setFieldDisplayLabel(i, ReadableFieldLabel(ADataSource.fields().at(i).name));
}

void SetColumnCaptionsFromFieldNames(DataGrid *AView)
{
    QList<GridColumn> columns = AView->model()->columns();
    bool changed = false;
    for (GridColumn &c : columns) {
        // Only a caption still equal to the field name is replaced, so one that was set
        // differently is kept.
        if (!c.caption.isEmpty() && c.caption == c.fieldName) {
            c.caption = ReadableFieldLabel(c.fieldName);
            changed = true;
        }
    }
    if (changed)
        AView->replaceColumns(columns);
}

void LoadPageDesign(GridPageSettings &APrinter, const TCvnReportDesigner &ADesigner)
{
    // A stored design no larger than the minimum counts as none, and APrinter keeps its settings.
    if (ADesigner.PreviewDesign().size() <= TCvnReportDesigner::kStoredStreamMinimum)
        return;
    QDataStream in(ADesigner.PreviewDesign());
    APrinter.read(in);
}

void NewReportGuid(QUuid &AGuid)
{
    AGuid = QUuid::createUuid();
}
