/*
 * Supplies the report services for showing, printing and exporting, plus the list output's
 * rendering, and registers them for the program. A run creates or takes over the shared
 * FFastReport3 host, binds the caller's datasets to its numbered links, loads a design and then
 * previews, prints, mails, exports or designs it. What is read from the design, such as the detail
 * queries, has to wait until the design is loaded. Engine errors caught here become messages, and
 * guard objects on the stack free the host and clear the shared report values however a run ends.
 */
#include "hosts/RaporServisleriKur.h"

#include "dataset/TDDSet.h"
#include "dialogs/TFRSor.h"
#include "engine/DataSetLink.h"
#include "engine/ReportError.h"
#include "engine/ReportExport.h"
#include "engine/PreparedReport.h"
#include "engine/Variable.h"
#include "hosts/BaslikNesneleri.h"
#include "hosts/TFFastReport3.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/FormKancalari.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/RaporBaglami.h"
#include "sdm/RaporServisleri.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

using namespace report;

namespace {

// A design of the FR3 folder of the interface language, matched without regard to case.
QString fr3Yolu(const QString &fileName)
{
    // The folder name and the file name are joined with one slash below the program folder, so
    // `fileName` is expected to be a bare name such as "Liste.FR3".
    return ProgramYolu(FR3KlasoruAdi + QLatin1Char('/') + fileName);
}

// A folder of that name does not count as a design, since isFile is false for it.
bool tasarimVar(const QString &fileName)
{
    return QFileInfo(fr3Yolu(fileName)).isFile();
}

// The parent for dialogs and previews. It is null when none of the application's windows is
// active, and the window then opens without a parent.
QWidget *pencere()
{
    return QApplication::activeWindow();
}

// Designing needs the operation password; a refusal ends the action.
void tasarimYetkisiIste()
{
    if (!SifreSor(QStringLiteral("FR Rapor Tasarım")))
        HataVer(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
}

// The host of one run: the program-wide FFastReport3 while it lasts, freed at its end.
class Calisma {
public:
    // With false a new host takes the place of the shared one even when one exists. With true a
    // host that PrepareForm made earlier is used, so the recordIds set there are still on it
    // during the run.
    explicit Calisma(bool mevcuduKullan)
    {
        if (!mevcuduKullan || !FFastReport3)
            FFastReport3 = new TFFastReport3(QCoreApplication::instance());
        m_host = FFastReport3;
    }
    // A host taken over is freed here as well, not just one created here. If FFastReport3 still
    // points to it, that pointer becomes null by itself, and the next run creates a new host. A
    // host destroyed earlier leaves m_host null, and deleting null does nothing.
    ~Calisma() { delete m_host.data(); }
    Calisma(const Calisma &) = delete;
    Calisma &operator=(const Calisma &) = delete;
    TFFastReport3 &host() { return *m_host; }

private:
    QPointer<TFFastReport3> m_host;
};

// A missing design becomes the built-in design under its name, read back, for the designer.
void yeniTasarim(TFFastReport3 &host, const QString &fileName)
{
    // Saving before loading gives the report its file name, which callers pass to the designer as
    // the target of its save, and makes the stored design content equal to the bytes on disk.
    const QString path = FR3KlasoruGetir() + fileName;
    host.useBuiltInDesign();
    host.saveDesign(path);
    host.loadDesign(path);
}

// A design that cannot be read ends the action with the reason.
void tasarimiOku(ReportHost &host, const QString &path)
{
    try {
        host.loadDesign(path);
    } catch (const ReportError &e) {
        HataVer(e.message());
    }
}

// Gives link 6 the branch table, opening it first when it is closed. The table belongs to the data
// module and stays open after the run.
void tSubeyiVer(ReportHost &host)
{
    TDDSet *sube = dataModule().tSube;
    if (!sube->Active())
        sube->Open();
    host.setDataSet(6, sube);
}

// The output-choice dialog's answer.
int ciktiSor()
{
    // The answer is the form's modal result, which the callers compare with the TFRSor::mr
    // constants.
    QPointer<TFRSor> form;
    return ModalFormAc(form);
}

// A design's "SQLD" and "SQLD2" become detail queries in "frDB2" and "frDB3" that follow
// the rows of the data module's query q by "MFIELD" and "DFIELD".
class DetaySorgulari {
public:
    // Needs a loaded design, because the variables are read from it. The object has to live as
    // long as the run, since it may own the master link that the detail links follow.
    explicit DetaySorgulari(ReportHost &host)
    {
        Report &fr = host.fr();
        const bool master = fr.findVariable(QStringLiteral("MFIELD"));
        const bool detail = fr.findVariable(QStringLiteral("DFIELD"));
        // The two lists name fields separated by semicolons, and empty parts are dropped:
        // "ID;;YIL" gives the two fields ID and YIL.
        const QStringList masterFields = fr.variableText(QStringLiteral("MFIELD")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList detailFields = fr.variableText(QStringLiteral("DFIELD")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // SQLD runs in qFRD on link 2 (frDB2) and SQLD2 in QFRD2 on link 3 (frDB3). Both use the
        // same MFIELD and DFIELD lists.
        const struct {
            const char *variable;
            TDDSet *query;
            int link;
        } rows[] = {{"SQLD", host.qFRD, 2}, {"SQLD2", host.QFRD2, 3}};
        for (const auto &row : rows) {
            const QString variable = QString::fromLatin1(row.variable);
            if (!fr.findVariable(variable))
                continue;
            // The query is closed before its text is replaced, as it may still be open with an
            // earlier statement.
            row.query->Close();
            row.query->setCommandText(fr.variableText(variable));
            if (!master)
                MesajVer(QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"));
            if (!detail)
                MesajVer(QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?"));
            // The query is bound even when a field variable is missing. After the message the
            // report then runs with a detail that does not follow the master rows.
            host.setDataSet(row.link, row.query);
            if (!master || !detail)
                continue;
            try {
                fr.findLink(ReportHost::linkName(row.link))->follow(masterLink(fr), masterFields, detailFields);
            } catch (const ReportError &e) {
                // A link that cannot follow the master is reported and the loop goes on, so a
                // fault in SQLD does not keep SQLD2 from being set up.
                MesajVer(e.message());
            }
        }
    }

private:
    // The report's link over q, or one of its own.
    const DataSetLink *masterLink(Report &fr)
    {
        // A link of the report that already reads q is preferred, so the detail follows the same
        // link the bands use. Otherwise one link of this object is created on first need and
        // shared by both details.
        DataSet *q = dataModule().q;
        for (const DataSetLink *link : fr.links())
            if (link->dataSet() == q)
                return link;
        if (!m_master)
            m_master = std::make_unique<DataSetLink>(QStringLiteral("q"), q);
        return m_master.get();
    }

    std::unique_ptr<DataSetLink> m_master;
};

void goster(const QString &fileName, DataSet *data)
{
    struct Son {
        ~Son()
        {
            // Runs on each way out, exceptions included, so the conditions and the title of this
            // report do not show up on the next one.
            RaporKosullari.clear();
            RaporBasligi.clear();
        }
    } son;
    Calisma calisma(false);
    TFFastReport3 &host = calisma.host();
    host.setDataSet(1, data);
    if (!tasarimVar(fileName)) {
        // Declining ends the run before the password is asked and before a file is written.
        if (!OnayAl(QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")))
            return;
        tasarimYetkisiIste();
        yeniTasarim(host, fileName);
        MesajVer(QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız..."));
        host.design(host.fr().fileName(), pencere());
        return;
    }
    const QString path = fr3Yolu(fileName);
    tasarimiOku(host, path);
    DetaySorgulari detaylar(host);
    AktifRaporAdi = fileName;
    BaslikNesneleriniDoldur(host.fr(), BaslikKapsami::Goster);
    VardiyaDegiskenleriniDoldur(host.fr(), fileName);
    tSubeyiVer(host);
    // Level 5 and below, or an open FFilitre form, goes straight to the preview. Level 6 and above
    // without that form is asked for the output first.
    if (UygulamaFormuBul(QStringLiteral("FFilitre")) || KullaniciSeviyesi <= 5) {
        host.showPreview(pencere());
        return;
    }
    switch (ciktiSor()) {
    case TFRSor::mrVazgec:
        return;
    case TFRSor::mrDizayn:
        tasarimYetkisiIste();
        BeklemeBitir();
        host.design(path, pencere());
        return;
    default:
        // The print and mail answers also lead to the preview here; yazdir is the service that
        // acts on them.
        host.showPreview(pencere());
    }
}

enum class Cikti { Onizleme, Yazici, Mail };

void yazdir(const QString &fileName, const RaporVeriKumeleri &data, bool printAtOnce, bool mail)
{
    struct Son {
        // Clears the printer name at the end of the run, so the next print does not inherit it.
        ~Son() { RaporYazicisi.clear(); }
    } son;
    Calisma calisma(true);
    TFFastReport3 &host = calisma.host();
    // Entries 0 to 4 go to links 1 to 5. A null entry is skipped rather than unbound, so a host
    // taken over keeps the dataset already on that link.
    for (int i = 0; i < 5; ++i)
        if (data[size_t(i)])
            host.setDataSet(i + 1, data[size_t(i)]);
    if (data[5])
        host.setDataSet(6, data[5]);
    else
        tSubeyiVer(host);
    if (!tasarimVar(fileName)) {
        tasarimYetkisiIste();
        yeniTasarim(host, fileName);
        // The caller may have set a wait cursor; it is taken off before the designer opens for the
        // user.
        QApplication::restoreOverrideCursor();
        host.design(host.fr().fileName(), pencere());
        return;
    }
    const QString path = fr3Yolu(fileName);
    tasarimiOku(host, path);
    AktifRaporAdi = fileName;
    // Printing at once outranks mailing, and mailing outranks the preview: with both flags true
    // the report is printed.
    Cikti cikti = printAtOnce ? Cikti::Yazici : mail ? Cikti::Mail : Cikti::Onizleme;
    if (!printAtOnce && KullaniciSeviyesi > 5) {
        switch (ciktiSor()) {
        case TFRSor::mrVazgec:
            return;
        case TFRSor::mrDizayn:
            tasarimYetkisiIste();
            host.design(path, pencere());
            return;
        case TFRSor::mrYazdir: cikti = Cikti::Yazici; break;
        case TFRSor::mrMail: cikti = Cikti::Mail; break;
        // Other answers keep the output the caller asked for, so a call with `mail` set still
        // mails.
        default: break;
        }
    }
    // Filling the heading objects is optional for the output: a standard exception here is dropped
    // and the report goes on.
    try {
        BaslikNesneleriniDoldur(host.fr(), BaslikKapsami::Yazdir);
    } catch (const std::exception &) {
    }
    if (cikti == Cikti::Onizleme) {
        host.showPreview(pencere());
        return;
    }
    const auto pages = host.prepare(pencere());
    if (!pages)
        return;
    if (cikti == Cikti::Mail)
        host.mail(*pages);
    else
        host.print(*pages, RaporYazicisi, pencere());
}

void disaAktar(const QString &FRName, const QString &FlName, const QString &ExportType, DataSet *tFR, DataSet *tFR2,
               DataSet *tFR3)
{
    const QString folder = ExportKlasoruGetir();
    Calisma calisma(true);
    TFFastReport3 &host = calisma.host();
    // Unlike yazdir, a null dataset is passed on and unbinds its link, so nothing from an earlier
    // use of the host gets into the export.
    host.setDataSet(1, tFR);
    host.setDataSet(2, tFR2);
    host.setDataSet(3, tFR3);
    host.setDataSet(6, dataModule().tSube);
    const QString path = ProgramYolu(QStringLiteral("FR3/") + FRName);
    // A design that is not there is not exported as an empty report.
    if (!QFileInfo(path).isFile())
        HataVerFmt(QStringLiteral("%s tasarımı bulunamadı; dışa aktarılmadı."), {QDir::toNativeSeparators(path)});
    tasarimiOku(host, path);
    try {
        BaslikNesneleriniDoldur(host.fr(), BaslikKapsami::DisaAktar);
    } catch (const std::exception &) {
    }
    const auto pages = host.prepare(pencere());
    if (!pages)
        return;
    // The comparison is exact: "HTML" gives HTML, while "html", an empty text or another word
    // gives PDF.
    const ExportFormat format = ExportType == QLatin1String("HTML") ? ExportFormat::Html : ExportFormat::Pdf;
    try {
        // The folder and the file name are joined as they are, so ExportKlasoruGetir has to return
        // the folder with its closing separator.
        exportReport(*pages, format, folder + FlName);
    } catch (const ReportError &e) {
        HataVer(e.message());
    }
}

// The list output's rendering of a text list design: the list design built from it,
// previewed, and kept in the FR3 folder under the design's name the first time.
void listeRaporu(const QString &designName, DataSet &data)
{
    Calisma calisma(false);
    TFFastReport3 &host = calisma.host();
    // The dataset comes first because Duzenle looks up the field names in link 1.
    host.setDataSet(1, &data);
    host.TSRFile = designName;
    try {
        host.Duzenle();
    } catch (const ReportError &e) {
        HataVer(e.message());
    }
    // Only the last suffix is replaced: "Stok.Liste.tsr" becomes "Stok.Liste.FR3".
    const QString fr3 = QFileInfo(designName).completeBaseName() + QStringLiteral(".FR3");
    // Called after the first preparation has finished, so a list that failed or was stopped leaves
    // no design behind. An existing file is not overwritten. Holding the host by reference works
    // because the preview is modal and ends before `calisma`.
    host.showPreview(pencere(), [&host, fr3] {
        if (tasarimVar(fr3))
            return;
        const QString path = FR3KlasoruGetir() + fr3;
        try {
            host.fr().saveToFile(path);
        } catch (const ReportError &) {
            MesajVer(path + QStringLiteral(" Tasarımı Kaydedilemedi"));
        }
    });
}

} // namespace

void RaporHostlariniKur()
{
    // The order of the three functions is the order of the fields they initialise: show, print,
    // export.
    RaporServisleriniKaydet({goster, yazdir, disaAktar});
    formKancalari().listeRaporu = listeRaporu;
    formKancalari().raporTasarimi = [](const QString &designName, DataSet *data) { FR3RaporGoster(designName, data); };
}
