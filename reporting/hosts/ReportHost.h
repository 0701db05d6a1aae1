#pragma once

#include "engine/Report.h"
#include "hosts/AdoExecOnayi.h"
#include "preview/ReportMailExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class AlanTablosu;
class DataSet;
class QWidget;
class TDDSet;
class ReportHost;

namespace report {
class PreparedReport;
}

// A script function a host offers designs, as the designer lists it (category "Corvana").
struct HostFunction {
    const char *declaration;
    const char *description;
    QVariant (*body)(ReportHost &host, const QVariantList &args);
};

// What tells one host from another: its datasets, its functions and its preview rules.
struct ReportHostConfig {
    // The program-wide name a service finds it by ("FFastReport3").
    QString name;
    // The number of dataset links "frDB", "frDB2" ... "frDB<n>".
    int dataLinks = 6;
    // Links with no dataset, for designs that name them.
    QStringList spareLinks;
    std::vector<HostFunction> functions;
    // The preview's edit button follows "Rapor" / "FR Rapor Görüntüleri Değiştirilebilsin";
    // otherwise it is offered as the design's preview buttons say.
    bool editButtonFromSetting = false;
    // The field table Duzenle reads a text list design into (one per kind of host).
    AlanTablosu *fieldTable = nullptr;
};

// A report engine host: one report ("fr") with the datasets a design may use ("frDB" ...,
// "Subeler" over the branch table), the suite's script functions, the "USER" variable, the
// detail queries of a design, the mail export through the user's mail program, and the
// start-of-run rules (preview buttons, the invoice rule, hidden branch bands). It builds a
// list design from a text list design (Duzenle), previews, prints, mails and exports a
// design, and opens the design editor on it. It shows no window of its own.
class ReportHost : public QObject {
    Q_OBJECT
public:
    explicit ReportHost(ReportHostConfig config, QObject *parent = nullptr);
    ~ReportHost() override;

    const ReportHostConfig &config() const { return m_config; }
    report::Report &fr() { return m_fr; }

    // The dataset of link `number` (1 is "frDB"); none unbinds it. "frDB" never opens its
    // dataset itself.
    void setDataSet(int number, DataSet *data);
    DataSet *dataSet(int number) const;
    static QString linkName(int number);

    // Detail queries on the main connection for a design's "SQLD" and "SQLD2".
    TDDSet *qFRD;
    TDDSet *QFRD2;
    TDDSet *QFRD3;

    // The text list design Duzenle reads, in the Tsr folder.
    QString TSRFile;
    // The records and the date range of the list the report is run for (GetRecordId,
    // GetRecordIds, FilterStartDate, FilterEndDate).
    QStringList recordIds;
    QDateTime filterDate1;
    QDateTime filterDate2;

    // The mail export: a design's SetMailExportInfo sets its address, subject and message.
    report::ReportMailExport &frxMailExport1() { return m_mail; }

    // The design. Loading and saving throw ReportError with the file and the reason.
    void useBuiltInDesign();
    void loadDesign(const QString &path);
    void saveDesign(const QString &path);
    // The stored form of the design as loaded, saved or built (what AdoExec approvals name).
    QByteArray designContent();

    // Builds the list design from TSRFile over "frDB"'s dataset, then clears the data
    // module's RaporKosullari and RaporBasligi. Throws ReportError when the text design
    // cannot be read.
    void Duzenle();
    void DizayniOku();
    void AlanlariBelirle();
    void AlanlariYarat();
    void AlanlariSifirla();
    const QStringList &tasarimSatirlari() const { return m_tsrLines; }

    // The start of every run: the preview buttons, the invoice rule and the branch bands.
    void frBeginDoc();

    // Shows the report in the preview, modally, once prepared; the preview closes again
    // when its first preparation fails or is stopped. `prepared` is told of a first
    // preparation that finished.
    void showPreview(QWidget *parent = nullptr, const std::function<void()> &prepared = {});
    // Prepares the report while a window shows the progress with "Durdur"; null when the
    // preparation failed (its error shown) or was stopped.
    std::shared_ptr<const report::PreparedReport> prepare(QWidget *parent = nullptr);
    // Prints the prepared report on the printer named, or through the print dialog.
    void print(const report::PreparedReport &pages, const QString &printerName, QWidget *parent = nullptr);
    // Mails the prepared report through the mail export.
    void mail(const report::PreparedReport &pages);
    // Opens the design editor on the report; "Kaydet" writes the design to `path` (FR3
    // folder), "Farklı Kaydet" to a file the user chooses there. True when it was saved.
    bool design(const QString &path, QWidget *parent = nullptr);

    // The mail export's handler: sends the attachment through the user's mail program and
    // sets the export's values back to ".". Always empty: the handler reports its own failure.
    QString frxMailExport1SendMail(const QString &attachment);
    // AdoExec: runs the statement on the main connection once the user allowed this
    // design's statements; the rows affected, 0 when not allowed.
    int adoExec(const QString &sql);

private:
    void bindLinks();

    ReportHostConfig m_config;
    report::Report m_fr;
    report::ReportMailExport m_mail;
    QByteArray m_designContent;
    QStringList m_tsrLines;
    AdoExecOnayi m_adoExec;
};
