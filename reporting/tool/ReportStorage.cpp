// The definition's row in RT_REPORTS: load, save, upload to the standard library, and the
// two report tables.

#include "tool/ReportDesigner.h"

#include "db/DbError.h"
#include "db/TCorvanaDB.h"
#include "engine/Report.h"
#include "formml/ModalCalistir.h"
#include "sdm/EConvertError.h"
#include "messages/MessageSink.h"
#include "sdm/RaporErisimKodu.h"
#include "setup/ReportTables.h"
#include "text/MemoBytes.h"
#include "tool/ReportGuid.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kReportMissing = QStringLiteral("Rapor yüklemedi. (Rapor Yok)");

// assignRow looks these up by name, so their order is free as long as the select and the lookup
// both take the list from storedColumns. REPORTTYPE is read with the rest, but assignRow puts it
// in no member; SaveReport writes 1 there.
const QStringList kRowColumns = {QStringLiteral("TITLE"),         QStringLiteral("SQL"),        QStringLiteral("GRIDDESIGN"),
                                 QStringLiteral("FRDESIGN"),      QStringLiteral("REPORTTYPE"), QStringLiteral("PAGEDESIGN"),
                                 QStringLiteral("STYLESNAME"),    QStringLiteral("DEFAULTFORMAT"),
                                 QStringLiteral("PIVOTDESIGN"),   QStringLiteral("GUID"),       QStringLiteral("MASTERGUID"),
                                 QStringLiteral("KEYFIELDS"),     QStringLiteral("MODULEID"),   QStringLiteral("RPRNAME")};

QStringList viewColumns()
{
    QStringList out;
    for (int i = 1; i <= 5; ++i)
        out << QStringLiteral("VIEW%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        out << QStringLiteral("VIEW%1_TITLE").arg(i);
    return out;
}

// A design or view stream out of its text column (8-bit memo); NULL gives no bytes.
QByteArray streamOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    // A driver may hand the column over as bytes already; those are taken as they are, without the
    // text conversion.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return memoBytesFromText(value.toString());
}

QVariant nullText()
{
    // The null keeps the type of a string, so the bound parameter is a NULL text and not a value
    // without a type.
    return QVariant(QMetaType::fromType<QString>());
}

// A stream as its column takes it: under 10 bytes it is emptied and stored as NULL.
QVariant storedStream(QByteArray &stream)
{
    // The argument is the designer's own member, so memory and row agree after a save: a stream of
    // 9 bytes is gone from both, one of 10 is kept in both.
    if (stream.size() < TCvnReportDesigner::kStoredStreamMinimum) {
        stream.clear();
        return nullText();
    }
    return memoTextFromBytes(stream);
}

QString guidColumn(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

bool hasRow(TCorvanaDB &db, const QString &sql, const QVariantList &params)
{
    return db.Execute(sql, params).next();
}

// Restores what a scope changed, however it ends.
template <class F>
class OnExit {
public:
    explicit OnExit(F f) : m_f(std::move(f)) {}
    ~OnExit() { m_f(); }
    // A copy would run the restoring function a second time, so copying is barred.
    OnExit(const OnExit &) = delete;
    OnExit &operator=(const OnExit &) = delete;

private:
    F m_f;
};

} // namespace

// The answer depends on FForPreview. LoadReport sets that flag before it builds the select, and it
// must not change before assignRow has run, or names and values would no longer line up.
QStringList TCvnReportDesigner::storedColumns() const
{
    return FForPreview ? kRowColumns + viewColumns() : kRowColumns;
}

// Takes the values in the order of storedColumns. A name that is not in the list gives index -1,
// for which QList::value returns an invalid QVariant: an empty text or the number 0.
void TCvnReportDesigner::assignRow(const QVariantList &values, bool withViews)
{
    const QStringList names = storedColumns();
    const auto value = [&](const QString &column) { return values.value(names.indexOf(column)); };
    FReportId = ReportGuidFromText(guidColumn(value(QStringLiteral("GUID"))));
    FMasterGuid = ReportGuidFromText(guidColumn(value(QStringLiteral("MASTERGUID"))));
    FReportCaption = value(QStringLiteral("TITLE")).toString();
    FRprName = value(QStringLiteral("RPRNAME")).toString();
    FKeyFields = value(QStringLiteral("KEYFIELDS")).toString();
    Aktif_Modul = value(QStringLiteral("MODULEID")).toInt();
    // What belongs to the definition held so far is dropped before the new statement is set. The
    // report m_frxR may not have been made yet, hence the test.
    FreeAllDatasets();
    if (m_frxR)
        m_frxR->clear();
    setSqlText(value(QStringLiteral("SQL")).toString());
    FGridDesign = streamOf(value(QStringLiteral("GRIDDESIGN")));
    FFastReportDesign = streamOf(value(QStringLiteral("FRDESIGN")));
    FPreviewDesign = streamOf(value(QStringLiteral("PAGEDESIGN")));
    FPivotDesign = streamOf(value(QStringLiteral("PIVOTDESIGN")));
    FGridStyleName = value(QStringLiteral("STYLESNAME")).toString();
    // A NULL reads as 0, which is tcvnRTGrid.
    FDefaultReportType = TCvnReportTypes(value(QStringLiteral("DEFAULTFORMAT")).toInt());
    if (!withViews)
        return;
    for (int i = 1; i <= 5; ++i) {
        // The columns count from 1 and the arrays from 0: VIEW1 goes to slot 0, VIEW5 to slot 4.
        FPreviews[size_t(i - 1)] = streamOf(value(QStringLiteral("VIEW%1").arg(i)));
        FPreviewCaptions[size_t(i - 1)] = value(QStringLiteral("VIEW%1_TITLE").arg(i)).toString();
    }
}

// Finds the row by its GUID and lets assignRow fill the members. The three error kinds caught
// below do not reach the caller: they are shown as a message and leave FLoadFailed set, which
// makes SaveReport refuse.
void TCvnReportDesigner::LoadReport(const QString &AReportId, bool AForPreview)
{
    if (FCnn && !FCnn->Connected())
        FCnn->Open();
    // Noted before anything is opened, so that only a connection this call opened is closed again.
    const bool listWasConnected = FCnnList && FCnnList->Connected();
    // Stands outside the try block, so it also runs after a caught error. The query lives inside
    // that block and is therefore gone before the connection is closed.
    const OnExit done([&] {
        FDesigned = false;
        if (FCnnList && !listWasConnected)
            FCnnList->Close();
    });
    // Must come before the select is built, since storedColumns adds the ten view columns by this
    // flag.
    FForPreview = AForPreview;
    try {
        if (!FCnnList)
            throw report::ReportError(QStringLiteral("Rapor listesinin bağlantısı atanmamış."));
        TCorvanaDB &list = *FCnnList;
        if (!list.Connected())
            list.Open();
        ReachReportDatabase(list, FDBName);
        QSqlQuery q = list.Execute(QStringLiteral("--- Rapor yükle toplam 1 kayıt \r\nSELECT ") +
                                       storedColumns().join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                                       ReportTableName(FDBName) + QStringLiteral(" WHERE GUID = ?"),
                                   {AReportId});
        const QSqlRecord columns = q.record();
        // Without a row assignRow is not reached, so the members still hold the definition from
        // before the call.
        if (!q.next())
            throw report::ReportError(kReportMissing);
        assignRow(list.rowValues(q, columns), AForPreview);
        FLoadFailed = false;
    } catch (const EDatabaseError &e) {
        FLoadFailed = true;
        messageSink().showMessage(e.message());
    } catch (const EConvertError &e) {
        FLoadFailed = true;
        messageSink().showMessage(e.message());
    } catch (const report::ReportError &e) {
        FLoadFailed = true;
        messageSink().showMessage(e.message());
    }
}

// Checks whether the GUID has a row and then inserts or updates it. Unlike LoadReport, it lets its
// errors go to the caller.
void TCvnReportDesigner::SaveReport()
{
    // After a failed load the members do not hold what is stored, and writing them could replace a
    // good row.
    if (FLoadFailed)
        throw report::ReportError(QStringLiteral("Rapor yüklenemediği için kaydedilemez."));
    if (Aktif_Modul == -1)
        throw report::ReportError(QStringLiteral("Aktif modül atanmamış."));
    // The standard library is reached over a connection made here, which `own` keeps until the
    // function ends. Any other database uses FCnnList, which is only borrowed.
    const bool library = FDBName.compare(kStandardReportsDatabase, Qt::CaseInsensitive) == 0;
    std::unique_ptr<TCorvanaDB> own;
    if (library)
        own = OpenMakerServerConnection();
    TCorvanaDB *list = library ? own.get() : FCnnList;
    if (!list)
        throw report::ReportError(QStringLiteral("Rapor listesinin bağlantısı atanmamış."));
    if (!list->Connected())
        list->Open();
    ReachReportDatabase(*list, FDBName);
    const QString table = ReportTableName(FDBName);
    const QString guid = ReportGuidText(FReportId);
    const bool exists = hasRow(*list, QStringLiteral("SELECT GUID FROM ") + table + QStringLiteral(" WHERE GUID = ?"), {guid});
    // A report that was loaded but whose row has since gone is not silently made again. In the
    // library a missing row is normal, as with a first upload, and leads to the insert below.
    if (!FNew && !exists && !library)
        throw report::ReportError(kReportMissing);

    // Columns and values are paired by position, 14 of each; an addition to one list needs its
    // partner at the same place in the other.
    QStringList columns = {QStringLiteral("GUID"),       QStringLiteral("MASTERGUID"), QStringLiteral("TITLE"),
                           QStringLiteral("KEYFIELDS"),  QStringLiteral("MODULEID"),   QStringLiteral("SQL"),
                           QStringLiteral("REPORTTYPE"), QStringLiteral("RPRNAME"),    QStringLiteral("GRIDDESIGN"),
                           QStringLiteral("FRDESIGN"),   QStringLiteral("PAGEDESIGN"), QStringLiteral("PIVOTDESIGN"),
                           QStringLiteral("STYLESNAME"), QStringLiteral("DEFAULTFORMAT")};
    // The streams as written: one under 10 bytes is emptied here too.
    QVariantList values = {guid,
                           ReportGuidText(FMasterGuid),
                           FReportCaption,
                           FKeyFields,
                           Aktif_Modul,
                           ReportSqlText(),
                           1,
                           FRprName,
                           storedStream(FGridDesign),
                           storedStream(FFastReportDesign),
                           storedStream(FPreviewDesign),
                           storedStream(FPivotDesign),
                           FGridStyleName,
                           int(FDefaultReportType)};
    // Without the preview flag the views were not loaded, so their columns stay out of the
    // statement and an update leaves the stored ones alone.
    if (FForPreview) {
        for (int i = 1; i <= 5; ++i) {
            columns << QStringLiteral("VIEW%1").arg(i);
            values << storedStream(FPreviews[size_t(i - 1)]);
        }
    }
    if (FNew || !exists) {
        // One question mark for each column: 14, or 19 with the views.
        list->Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (") + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                          QLatin1Char(')'),
                      values);
    } else {
        QStringList assignments;
        for (const QString &c : columns)
            assignments << c + QStringLiteral(" = ?");
        // The GUID is appended last because the mark of the WHERE clause follows those of the
        // assignments: 15 values for 14 columns.
        list->Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
                          QStringLiteral(" WHERE GUID = ?"),
                      values << guid);
    }
    // Reached only when the statement went through; after an exception the report still counts as
    // new or changed.
    FNew = false;
    FDesigned = false;
}

// Points the designer at the standard library for the length of one SaveReport and then back. A
// cancelled prompt or a wrong code ends it before any member is touched.
void TCvnReportDesigner::SaveReportToVesnoServer()
{
    QString code;
    if (!GizliGirdiSor(nullptr, QStringLiteral("Rapor Şifresi"), QStringLiteral("Lütfen sunucuya göndermek için şifreyi girin."),
                       code))
        return;
    if (!RaporErisimKoduDogru(code)) {
        messageSink().showMessage(QStringLiteral("Hatalı şifre girildi!"));
        return;
    }
    const QString database = FDBName;
    TCorvanaDB *const cnn = FCnn;
    // SaveReport clears both flags, but an upload saves nothing in the site's own table, so they
    // have to come back as they were.
    const bool wasNew = FNew;
    const bool designed = FDesigned;
    // Declared before `restore` because locals are destroyed in reverse order: FCnn gets its
    // former value back first, and only then does the server connection go.
    std::unique_ptr<TCorvanaDB> server;
    const OnExit restore([&] {
        FDBName = database;
        FCnn = cnn;
        FNew = wasNew;
        FDesigned = designed;
    });
    server = OpenMakerServerConnection();
    FCnn = server.get();
    FDBName = kStandardReportsDatabase;
    SaveReport();
    server->Close();
}

bool TCvnReportDesigner::isThereServerCopy() const
{
    const std::unique_ptr<TCorvanaDB> server = OpenMakerServerConnection();
    return hasRow(*server, QStringLiteral("SELECT GUID FROM ") + ReportTableName(kStandardReportsDatabase) + QStringLiteral(" WHERE GUID = ?"),
                  {ReportGuidText(FReportId)});
}

// Looks up the GUID by RPRNAME and leaves the rest to LoadReport. Gives null when no row has the
// name; with several, the first row returned is taken. The connection stays the caller's and
// serves as both the data and the list connection.
std::unique_ptr<TCvnReportDesigner> TCvnReportDesigner::GetByRprName(int, TCorvanaDB *ADB, const QString &ARprName,
                                                                     const QString &ADBName, bool AForPreview)
{
    ReachReportDatabase(*ADB, ADBName);
    QSqlQuery q = ADB->Execute(QStringLiteral("SELECT GUID FROM ") + ReportTableName(ADBName) + QStringLiteral(" WHERE RPRNAME = ?"),
                               {ARprName});
    if (!q.next())
        return nullptr;
    const QString guid = q.value(0).toString();
    // Ends this result before LoadReport runs its own select on the same connection.
    q.finish();
    auto d = std::make_unique<TCvnReportDesigner>();
    // Database name and connections have to be in place first, since LoadReport reads them from
    // the members.
    d->FDBName = ADBName;
    d->setCnn(ADB);
    d->setCnnList(ADB);
    d->LoadReport(guid, AForPreview);
    return d;
}

void TCvnReportDesigner::DBBakim(TCorvanaDB &Cnn)
{
    RaporTablolariniYarat(Cnn, kSiteReportsDatabase);
}
