// The report's SQL as it runs, and the datasets a definition holds: the report query with
// its "MasterDataSet" link, the named datasets of lookup columns and the own report object.

#include "tool/ReportDesigner.h"

#include "db/TDataSource.h"
#include "engine/DataSetLink.h"
#include "engine/Report.h"
#include "formml/ModalCalistir.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPreviewWindow.h"
#include "tool/ReportQuery.h"

namespace {

const QString kBusinessDate = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");

} // namespace

QString TCvnReportDesigner::GetSql() const
{
    // The word is replaced only where it touches an operator, a bracket or its quotes, in the same
    // case. "T>=BUGUN" is caught by the "=" pass and becomes "T>=(SELECT MAX(P.TARIH) FROM PTARIH
    // AS P)"; "T= BUGUN" with a blank stays. The subquery does not hold the word, so later passes
    // leave it alone.
    QString sql = ReportSqlText();
    for (const char *op : {"=", ">", "<", "<=", ">="})
        sql.replace(QLatin1String(op) + QStringLiteral("BUGUN"), QLatin1String(op) + kBusinessDate);
    sql.replace(QStringLiteral("(BUGUN"), QLatin1Char('(') + kBusinessDate);
    sql.replace(QStringLiteral("BUGUN)"), kBusinessDate + QLatin1Char(')'));
    sql.replace(QStringLiteral("\"BUGUN\""), kBusinessDate);
    return sql;
}

// Gives the query that was set while it lives, else one made here: the guarded pointer turns null
// when a foreign query is destroyed.
ReportQuery *TCvnReportDesigner::AdoQuery()
{
    if (!FAdoQuery) {
        m_ownAdoQuery = std::make_unique<ReportQuery>();
        FAdoQuery = m_ownAdoQuery.get();
    }
    if (!FAdoQuery->Connection())
        FAdoQuery->setConnection(FCnn);
    // An open or fetching query keeps the text it runs with; edits to the SQL lines reach it only
    // once it is idle.
    if (!FAdoQuery->Active() && !FAdoQuery->isFetching())
        FAdoQuery->setCommandText(ReportSqlText());
    return FAdoQuery;
}

void TCvnReportDesigner::setAdoQuery(ReportQuery *query)
{
    FAdoQuery = query;
}

void TCvnReportDesigner::PrepareAdoQuery()
{
    ReportQuery *q = AdoQuery();
    // Closing first also cancels a running fetch, so Open cannot pick up rows of the old text.
    q->Close();
    q->setCommandText(ReportSqlText());
    q->Open();
}

report::DataSetLink *TCvnReportDesigner::FRDataSet()
{
    ReportQuery *q = AdoQuery();
    // The link is kept and only aimed anew when the query behind it changed, so a pointer handed
    // out earlier stays valid until FreeAllDatasets.
    if (!FFRDataSet)
        FFRDataSet = std::make_unique<report::DataSetLink>(QStringLiteral("MasterDataSet"), q);
    else if (FFRDataSet->dataSet() != q)
        FFRDataSet->setDataSet(q);
    return FFRDataSet.get();
}

void TCvnReportDesigner::CreateDataset(ReportQuery *&Q, TDataSource *&DS, const QString &AName)
{
    // Looking up by name first keeps one query per AName when the same name is prepared again; the
    // list owns what is made here.
    ReportQuery *q = FindDataSetByName(QStringLiteral("Q_") + AName);
    if (!q) {
        q = new ReportQuery;
        q->setObjectName(QStringLiteral("Q_") + AName);
        Datasets << q;
    }
    q->setConnection(FCnn);
    q->Close();
    TDataSource *ds = FindDataSourceByName(QStringLiteral("DS_") + AName);
    if (!ds) {
        ds = new TDataSource(q, nullptr);
        ds->setObjectName(QStringLiteral("DS_") + AName);
        Datasources << ds;
    }
    Q = q;
    DS = ds;
}

ReportQuery *TCvnReportDesigner::FindDataSetByName(const QString &AName) const
{
    for (ReportQuery *q : Datasets)
        if (q->objectName() == AName)
            return q;
    return nullptr;
}

TDataSource *TCvnReportDesigner::FindDataSourceByName(const QString &AName) const
{
    for (TDataSource *ds : Datasources)
        if (ds->objectName() == AName)
            return ds;
    return nullptr;
}

void TCvnReportDesigner::FreeAllDatasets()
{
    // The sources go before the queries they were made on.
    while (!Datasources.isEmpty())
        delete Datasources.takeLast();
    while (!Datasets.isEmpty()) {
        ReportQuery *q = Datasets.takeLast();
        q->Close();
        delete q;
    }
    FFRDataSet.reset();
}

void TCvnReportDesigner::LoadFRDesign(report::Report &frx)
{
    report::DataSetLink *link = FRDataSet();
    // The own report object is reused between previews, so the bindings of an earlier run are
    // dropped first.
    frx.unbindAll();
    frx.bindDataSet(link->userName(), link->dataSet());
    frx.load(FFastReportDesign);
}

report::Report &TCvnReportDesigner::ownReport()
{
    if (!m_frxR)
        m_frxR = std::make_unique<report::Report>();
    return *m_frxR;
}

void TCvnReportDesigner::SetFrxPreviewObject(report::ReportPreview *Preview)
{
    ownReport();
    m_frxPreview = Preview;
}

void TCvnReportDesigner::PreviewAsFastReport()
{
    if (FFastReportDesign.size() < kStoredStreamMinimum)
        return;
    report::Report &frx = ownReport();
    LoadFRDesign(frx);
    // Once the preview is destroyed the guarded pointer is null and the window below is used
    // instead.
    if (m_frxPreview) {
        m_frxPreview->cancel();
        m_frxPreview->clear();
        m_frxPreview->prepare(frx);
        return;
    }
    report::ReportPreviewWindow window(frx);
    ModalCalistir(window);
}
