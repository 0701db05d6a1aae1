/*
 * Makes report definitions, copies them and tracks their changes. The SQL is kept as lines:
 * ReportSqlText joins them and SetReportSql splits a text back through textLines. The tracked
 * setters go through setTracked, which raises FDesigned only on a real difference. Code that fills
 * a definition without meaning a change must therefore write the fields directly or lower the flag
 * afterwards, as CreateNewReport does.
 */
#include "tool/ReportDesigner.h"

#include "db/TDataSource.h"
#include "engine/DataSetLink.h"
#include "engine/Report.h"
#include "preview/ReportPreview.h"
#include "tool/ReportFilterFrame.h"
#include "tool/ReportGuid.h"
#include "tool/ReportQuery.h"

namespace {

// The lines of a text as a list of lines takes it: a line ends at CR LF, CR or LF, and a
// break at the very end opens no further line.
QStringList textLines(const QString &text)
{
    // For example "a\r\n\nb\r\n" gives "a", "" and "b"; an empty text gives no lines.
    QStringList lines;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        lines << text.mid(start, i - start);
        // CR and then LF are each skipped at most once, so a CR LF pair ends one line while LF LF
        // ends two.
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && text[i] == QLatin1Char('\n'))
            ++i;
    }
    return lines;
}

template <class T>
void setTracked(T &field, const T &value, bool &designed)
{
    if (field == value)
        return;
    field = value;
    designed = true;
}

// A copied stream: only one of 10 bytes or more replaces what the target had.
void copyStream(QByteArray &target, const QByteArray &source)
{
    if (source.size() > TCvnReportDesigner::kStoredStreamMinimum)
        target = source;
}

} // namespace

TCvnReportDesigner::TCvnReportDesigner(QObject *parent) : QObject(parent) {}

TCvnReportDesigner::~TCvnReportDesigner()
{
    // The named queries and sources are held as raw pointers, so they are freed by hand; this also
    // drops the link before the own query is destroyed.
    FreeAllDatasets();
}

std::unique_ptr<TCvnReportDesigner> TCvnReportDesigner::CreateNewReport(int AAktif_Modul, const QString &AReportTitle,
                                                                        const QString &AMasterGuid)
{
    auto d = std::make_unique<TCvnReportDesigner>();
    d->setReportCaption(AReportTitle);
    d->setReportId(QUuid::createUuid());
    if (!AMasterGuid.isEmpty())
        d->setMasterGuid(ReportGuidFromText(AMasterGuid));
    d->FNew = true;
    // The setters above raised the flag, so it is lowered only after them.
    d->FDesigned = false;
    d->Aktif_Modul = AAktif_Modul;
    return d;
}

// The fields are assigned directly, so the changed flag comes from the source and not from
// setters. The copy takes over the GUID and the new flag, so it stands for the same row, and it
// shares the connections by pointer. The report query, named datasets and filter frame stay the
// target's own.
void TCvnReportDesigner::CopyFrom(const TCvnReportDesigner &Source)
{
    FLoading = Source.FLoading;
    FReportSql = Source.FReportSql;
    FForPreview = Source.FForPreview;
    Aktif_Modul = Source.Aktif_Modul;
    FNew = Source.FNew;
    FRprName = Source.FRprName;
    FDesigned = Source.FDesigned;
    FLoadFailed = Source.FLoadFailed;
    FMasterGuid = Source.FMasterGuid;
    FGridStyleName = Source.FGridStyleName;
    FReportDescription = Source.FReportDescription;
    FCnn = Source.FCnn;
    FCnnList = Source.FCnnList;
    FDBName = Source.FDBName;
    FDefaultReportType = Source.FDefaultReportType;
    FReportCaption = Source.FReportCaption;
    FReportId = Source.FReportId;
    FKeyFields = Source.FKeyFields;
    copyStream(FFastReportDesign, Source.FFastReportDesign);
    for (size_t i = 0; i < FPreviews.size(); ++i)
        copyStream(FPreviews[i], Source.FPreviews[i]);
    copyStream(FPreviewDesign, Source.FPreviewDesign);
    copyStream(FPivotDesign, Source.FPivotDesign);
    copyStream(FGridDesign, Source.FGridDesign);
}

QString TCvnReportDesigner::ReportSqlText() const
{
    QString text;
    for (const QString &line : FReportSql)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TCvnReportDesigner::setSqlText(const QString &text)
{
    FReportSql = textLines(text);
}

void TCvnReportDesigner::SetReportSql(const QString &Value)
{
    // The joined text ends in CR LF, so a value without that last break counts as different even
    // when its lines are equal.
    if (Value == ReportSqlText())
        return;
    setSqlText(Value);
    FDesigned = true;
}

void TCvnReportDesigner::setReportCaption(const QString &value)
{
    setTracked(FReportCaption, value, FDesigned);
}

void TCvnReportDesigner::setReportDescription(const QString &value)
{
    setTracked(FReportDescription, value, FDesigned);
}

void TCvnReportDesigner::setDefaultReportType(TCvnReportTypes value)
{
    setTracked(FDefaultReportType, value, FDesigned);
}

void TCvnReportDesigner::setKeyFields(const QString &value)
{
    setTracked(FKeyFields, value, FDesigned);
}

void TCvnReportDesigner::setGridStyleName(const QString &value)
{
    setTracked(FGridStyleName, value, FDesigned);
}

void TCvnReportDesigner::setMasterGuid(const QUuid &value)
{
    setTracked(FMasterGuid, value, FDesigned);
}

void TCvnReportDesigner::setFrameFilter(ReportFilterFrame *frame)
{
    // The frame is owned: resetting to the same pointer would delete the frame and keep a dangling
    // pointer to it.
    if (frame != FFrameFilter.get())
        FFrameFilter.reset(frame);
}
