#pragma once

#include "engine/ReportError.h"
#include "tool/ColumnDefaultValues.h"
#include "tool/ReportDatabases.h"
#include "tool/ReportTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <memory>

class ReportFilterFrame;
class ReportQuery;
class TCorvanaDB;
class TDataSource;

namespace report {
class DataSetLink;
class Report;
class ReportPreview;
}

// A reporting-tool report: one row of RT_REPORTS in memory. Its SQL text, its display
// designs (grid design text, band design, page design of the grid printout, pivot design,
// five saved views), its identity (GUID, master GUID, module) and the two connections it
// works on: the data connection `Cnn` its SQL runs on, and the list connection `CnnList`
// through which RT_REPORTS of the database `FDBName` is read and written.
//
// The design and view streams are bytes, stored in their text columns through the 8-bit
// memo form (MemoBytes.h); a stream shorter than 10 bytes is stored as NULL.
//
// A definition counts as changed (`isDesigned`) after a change through a tracking writer
// or SetDesigned(true), until the next load or save. A load that fails leaves a mix of two
// reports behind: the definition is then unusable and SaveReport refuses it until a load
// succeeds.
class TCvnReportDesigner : public QObject {
    Q_OBJECT
public:
    static constexpr int kStoredStreamMinimum = 10;

    explicit TCvnReportDesigner(QObject *parent = nullptr);
    ~TCvnReportDesigner() override;

    // ---- making definitions (the caller owns the result)
    // A new, unsaved definition. A master GUID text that is not one throws EConvertError.
    static std::unique_ptr<TCvnReportDesigner> CreateNewReport(int AAktif_Modul, const QString &AReportTitle,
                                                               const QString &AMasterGuid);
    // A new, unsaved definition read from a text report design (.rpr); without a file name
    // the user picks one in the RPR folder. Null when no file was read.
    static std::unique_ptr<TCvnReportDesigner> CreateNewReportFromRprFile(int AAktif_Modul, const QString &AFileName,
                                                                          const QString &AMasterGuid);
    // The definition an .rpr design makes: its SQL, caption and grid columns. Throws
    // report::ReportError with the system's text when the file cannot be read.
    static std::unique_ptr<TCvnReportDesigner> ReadRprFile(const QString &AFileName);
    // The stored report whose RPRNAME is the name, loaded; null when there is none. The
    // module is not part of the lookup.
    static std::unique_ptr<TCvnReportDesigner> GetByRprName(int AAktif_Modul, TCorvanaDB *ADB, const QString &ARprName,
                                                            const QString &ADBName, bool AForPreview);
    // Creates RT_USERRIGHTS and RT_REPORTS in VESNOSETUP on the connection; throws
    // EDatabaseError in the server's words (a table that exists: nothing is created).
    static void DBBakim(TCorvanaDB &Cnn);

    // ---- storage
    void CopyFrom(const TCvnReportDesigner &Source);
    // Loads the row of that GUID text (with AForPreview also the saved views). A failure is
    // shown in a plain message box and leaves the definition unusable.
    void LoadReport(const QString &AReportId, bool AForPreview);
    // Inserts or updates the row. Throws report::ReportError or EDatabaseError; then
    // `New` and `isDesigned` are as they were and nothing is written.
    void SaveReport();
    // Uploads the definition into the standard library after the report access code;
    // `FDBName`, `Cnn`, `New` and the changed flag are the same afterwards in every case.
    void SaveReportToVesnoServer();
    // Whether the standard library has a row of this GUID (errors reach the caller).
    bool isThereServerCopy() const;

    bool isNew() const { return FNew; }
    void setNew(bool value) { FNew = value; }
    bool isDesigned() const { return FDesigned; }
    void SetDesigned(bool AValue) { FDesigned = AValue; }
    bool isUsable() const { return !FLoadFailed; }
    bool isLoading() const { return FLoading; }
    bool ForPreview() const { return FForPreview; }

    // ---- the report's SQL and its datasets (ReportDatasets.cpp)
    // The lines of the SQL text.
    QStringList &ReportSql() { return FReportSql; }
    const QStringList &ReportSql() const { return FReportSql; }
    // The whole text: the lines, each followed by CR LF.
    QString ReportSqlText() const;
    // Replaces the text (and marks the definition changed) when it differs from the whole text.
    void SetReportSql(const QString &Value);
    // The SQL text with the business-date word BUGUN replaced by the business-date subquery.
    QString GetSql() const;

    // The report query, created on first use (a query set here stays its owner's).
    ReportQuery *AdoQuery();
    void setAdoQuery(ReportQuery *query);
    // Reopens the report query with the SQL text as stored (waits for its rows).
    void PrepareAdoQuery();
    // The report query under the name "MasterDataSet", as band designs name its fields.
    report::DataSetLink *FRDataSet();

    // The named dataset "Q_" + AName and its data source "DS_" + AName, made when missing;
    // the query closed, on `Cnn`. The caller sets its SQL and opens it.
    void CreateDataset(ReportQuery *&Q, TDataSource *&DS, const QString &AName);
    ReportQuery *FindDataSetByName(const QString &AName) const;
    TDataSource *FindDataSourceByName(const QString &AName) const;
    // Frees the named datasets and data sources and the "MasterDataSet" link.
    void FreeAllDatasets();

    // The band design into `frx` with the report query as its only dataset.
    void LoadFRDesign(report::Report &frx);
    // Where the definition's own report object shows its pages.
    void SetFrxPreviewObject(report::ReportPreview *Preview);
    // Shows the band design: in the preview set above, or in the engine's preview window.
    // Nothing with a design under 10 bytes.
    void PreviewAsFastReport();
    // The definition's own report object; null until first needed.
    report::Report *frxR() const { return m_frxR.get(); }

    // ---- tracked properties (a new value marks the definition changed)
    QString ReportCaption() const { return FReportCaption; }
    void setReportCaption(const QString &value);
    QString ReportDescription() const { return FReportDescription; }
    void setReportDescription(const QString &value);
    TCvnReportTypes DefaultReportType() const { return FDefaultReportType; }
    void setDefaultReportType(TCvnReportTypes value);
    QString KeyFields() const { return FKeyFields; }
    void setKeyFields(const QString &value);
    QString GridStyleName() const { return FGridStyleName; }
    void setGridStyleName(const QString &value);
    QUuid MasterGuid() const { return FMasterGuid; }
    void setMasterGuid(const QUuid &value);

    // ---- untracked properties
    QUuid ReportId() const { return FReportId; }
    void setReportId(const QUuid &value) { FReportId = value; }
    QString RprName() const { return FRprName; }
    void setRprName(const QString &value) { FRprName = value; }
    TCorvanaDB *Cnn() const { return FCnn; }
    void setCnn(TCorvanaDB *value) { FCnn = value; }
    TCorvanaDB *CnnList() const { return FCnnList; }
    void setCnnList(TCorvanaDB *value) { FCnnList = value; }
    // The filter frame attached to the definition, owned by it.
    ReportFilterFrame *FrameFilter() const { return FFrameFilter.get(); }
    void setFrameFilter(ReportFilterFrame *frame);

    // ---- streams
    QByteArray &GridDesign() { return FGridDesign; }
    const QByteArray &GridDesign() const { return FGridDesign; }
    QByteArray &FastReportDesign() { return FFastReportDesign; }
    const QByteArray &FastReportDesign() const { return FFastReportDesign; }
    QByteArray &PreviewDesign() { return FPreviewDesign; }
    const QByteArray &PreviewDesign() const { return FPreviewDesign; }
    QByteArray &PivotDesign() { return FPivotDesign; }
    const QByteArray &PivotDesign() const { return FPivotDesign; }
    // Saved views 1 to 5 and their titles.
    QByteArray &Preview(int slot) { return FPreviews.at(size_t(slot - 1)); }
    const QByteArray &Preview(int slot) const { return FPreviews.at(size_t(slot - 1)); }
    void setPreview(int slot, const QByteArray &view) { FPreviews.at(size_t(slot - 1)) = view; }
    QString PreviewCaption(int slot) const { return FPreviewCaptions.at(size_t(slot - 1)); }
    void setPreviewCaption(int slot, const QString &title) { FPreviewCaptions.at(size_t(slot - 1)) = title; }

    // ---- plain fields
    TCvnReportTypes SelectedReportType = tcvnRTGrid;   // the view chosen for the current run
    int Aktif_Modul = -1;                              // MODULEID; -1 not set
    QString FDBName = kSiteReportsDatabase;            // the database of RT_REPORTS
    // First and second default filter value of the grid's columns.
    ColumnDefaultValues FDefaultValues;
    ColumnDefaultValues FDefaultValues2;
    // The grid's summaries, as its grid design holds them.
    QList<TCvnGridSumItem> SummaryItems;

private:
    // The row's text columns; with views when loaded with views.
    QStringList storedColumns() const;
    // Replaces the SQL lines with those of the text, untracked.
    void setSqlText(const QString &text);
    void assignRow(const QVariantList &values, bool withViews);
    report::Report &ownReport();

    bool FLoading = false;
    QStringList FReportSql;
    QByteArray FFastReportDesign;
    QUuid FReportId;
    QString FReportCaption;
    QByteArray FGridDesign;
    QByteArray FPivotDesign;
    QByteArray FPreviewDesign;
    TCvnReportTypes FDefaultReportType = tcvnRTGrid;
    TCorvanaDB *FCnn = nullptr;
    QString FReportDescription;
    QString FGridStyleName;
    QUuid FMasterGuid;
    bool FDesigned = false;
    QString FKeyFields;
    std::array<QByteArray, 5> FPreviews;
    std::array<QString, 5> FPreviewCaptions;
    std::unique_ptr<ReportFilterFrame> FFrameFilter;
    QString FRprName;
    bool FNew = false;
    TCorvanaDB *FCnnList = nullptr;
    bool FForPreview = false;
    bool FLoadFailed = false;

    QPointer<ReportQuery> FAdoQuery;
    std::unique_ptr<ReportQuery> m_ownAdoQuery;   // the report query the definition made
    std::unique_ptr<report::DataSetLink> FFRDataSet;
    QList<ReportQuery *> Datasets;
    QList<TDataSource *> Datasources;
    std::unique_ptr<report::Report> m_frxR;
    QPointer<report::ReportPreview> m_frxPreview;
};
