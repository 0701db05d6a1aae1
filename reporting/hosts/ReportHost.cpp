/*
 * Runs one report from its design to preview, print, mail or designer, and keeps the datasets,
 * script functions and mail values it needs. The constructor sets up a built-in design and empty
 * links, which callers then fill with setDataSet and replace with loadDesign or Duzenle. Both
 * showPreview and prepare call frBeginDoc first, so its rules act on the report before its pages
 * are made. The stored design content is kept beside the report, and adoExec ties the user's
 * approval to it.
 */
#include "hosts/ReportHost.h"

#include "dataset/TDDSet.h"
#include "designer/DesignHost.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "hosts/AlanTablosu.h"
#include "hosts/ListeTasarimi.h"
#include "hosts/RaporHazirlama.h"
#include "hosts/RaporMaili.h"
#include "hosts/VarsayilanTasarim.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPreviewWindow.h"
#include "preview/ReportPrinting.h"
#include "formml/ModalCalistir.h"
#include "sdm/FormKancalari.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/RaporBaglami.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace report;

namespace {

QString okunamadi(const QString &path, const QString &reason)
{
    // Both values go in with one arg call, so a "%2" inside the path is not taken for the place of
    // the reason.
    return QStringLiteral("%1 okunamadı: %2").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

ReportHost::ReportHost(ReportHostConfig config, QObject *parent) : QObject(parent), m_config(std::move(config))
{
    setObjectName(m_config.name);
    for (const HostFunction &f : m_config.functions) {
        // The function pointer is copied into the lambda, which passes this host to the body, so
        // the plain functions in the configuration can reach the host's state.
        const auto body = f.body;
        m_fr.functions().add(QString::fromUtf8(f.declaration), QString::fromUtf8(f.description), QStringLiteral("Corvana"),
                             [this, body](const QVariantList &args) { return body(*this, args); });
    }
    // Returning false leaves a name unanswered here. USER matches in any letter case and needs the
    // data module to exist.
    m_fr.valueRequest = [](const QString &name, QVariant *value) {
        if (name.compare(QLatin1String("USER"), Qt::CaseInsensitive) != 0 || !FSDM)
            return false;
        *value = FSDM->User;
        return true;
    };
    // The export's own dialog stays off, and its delivery is routed to frxMailExport1SendMail,
    // which hands the PDF to the user's mail program.
    m_mail.showDialog = false;
    m_mail.delivery = [this](const MailDelivery &mail) { return frxMailExport1SendMail(mail.attachment); };

    // The queries are children of the host and are freed with it. Without a data module they get
    // no connection.
    qFRD = new TDDSet(this);
    QFRD2 = new TDDSet(this);
    QFRD3 = new TDDSet(this);
    for (TDDSet *q : {qFRD, QFRD2, QFRD3}) {
        q->setObjectName(q == qFRD ? QStringLiteral("qFRD") : q == QFRD2 ? QStringLiteral("QFRD2") : QStringLiteral("QFRD3"));
        if (FSDM)
            q->setConnection(FSDM->DB);
    }
    if (FSDM)
        m_fr.setDatabase(FSDM->DB);
    useBuiltInDesign();
    bindLinks();
}

ReportHost::~ReportHost() = default;

QString ReportHost::linkName(int number)
{
    // Link 1 has no number in its name: 1 gives "frDB", 2 gives "frDB2".
    return number == 1 ? QStringLiteral("frDB") : QStringLiteral("frDB%1").arg(number);
}

void ReportHost::bindLinks()
{
    // The links exist from the start without data, so a design can name one that the caller never
    // fills. The last argument is false for link 1 alone, here and in setDataSet, and the two have
    // to agree.
    for (int i = 1; i <= m_config.dataLinks; ++i)
        m_fr.bindDataSet(linkName(i), nullptr, i != 1);
    for (const QString &spare : m_config.spareLinks)
        m_fr.bindDataSet(spare, nullptr);
    m_fr.bindDataSet(QStringLiteral("Subeler"), FSDM ? FSDM->tSube : nullptr);
}

void ReportHost::setDataSet(int number, DataSet *data)
{
    m_fr.bindDataSet(linkName(number), data, number != 1);
}

DataSet *ReportHost::dataSet(int number) const
{
    const DataSetLink *link = m_fr.findLink(linkName(number));
    return link ? link->dataSet() : nullptr;
}

void ReportHost::useBuiltInDesign()
{
    VarsayilanTasarimiKur(m_fr);
    // Emptied so that designContent saves the new design on its next call instead of returning the
    // previous one.
    m_designContent.clear();
}

void ReportHost::loadDesign(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(okunamadi(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    m_fr.load(bytes);
    // The name and the bytes are taken over after the load, so when loading throws both keep their
    // earlier values. The bytes are kept exactly as read rather than saved anew.
    m_fr.setFileName(path);
    m_designContent = bytes;
}

void ReportHost::saveDesign(const QString &path)
{
    m_fr.saveToFile(path);
    m_fr.setFileName(path);
    m_designContent = m_fr.save();
}

QByteArray ReportHost::designContent()
{
    // Made on first demand and then kept, so later changes to the report in memory do not alter it
    // until a load, a save or a rebuild.
    if (m_designContent.isEmpty())
        m_designContent = m_fr.save();
    return m_designContent;
}

void ReportHost::AlanlariSifirla()
{
    m_config.fieldTable->AlanlariSifirla();
}

void ReportHost::DizayniOku()
{
    m_tsrLines = ::DizayniOku(TSRFile);
}

void ReportHost::AlanlariBelirle()
{
    DataSet *main = dataSet(1);
    // The field table asks for names by zero-based index. An index outside the dataset, or no
    // dataset on link 1, gives an empty name.
    m_config.fieldTable->AlanlariBelirle(m_tsrLines, [main](int index) {
        return main && index >= 0 && index < main->FieldCount() ? main->fieldDefs()[index].name : QString();
    });
}

void ReportHost::AlanlariYarat()
{
    ::AlanlariYarat(m_fr, *m_config.fieldTable, dataSet(1));
    m_designContent.clear();
}

void ReportHost::Duzenle()
{
    // Each step uses the result of the one before: the lines read, the fields found in them, the
    // objects built from those fields. TSRFile and link 1 have to be set earlier.
    DizayniOku();
    AlanlariBelirle();
    AlanlariYarat();
    RaporKosullari.clear();
    RaporBasligi.clear();
}

void ReportHost::frBeginDoc()
{
    if (m_config.editButtonFromSetting) {
        // The setting defaults to "0", which removes the edit bit and leaves the other buttons.
        // Just "1" offers them all.
        const bool editable = ParamGetir(QStringLiteral("Rapor"), QStringLiteral("FR Rapor Görüntüleri Değiştirilebilsin"),
                                         QStringLiteral("0")) == QLatin1String("1");
        m_fr.setPreviewButtons(editable ? PreviewAllButtons : PreviewAllButtons & ~PreviewEdit);
    }
    // Invoices of the hotel's invoice form run none of a design's own code or queries.
    DataSet *main = dataSet(1);
    // The rule applies when the setting holds something other than "Cvn", which is also its
    // default, the FOtelFatura form is found and link 1 has an ISINVOICE field. One condition
    // missing leaves the design's script and queries as they are.
    if (ParamGetir(QStringLiteral("Corvana"), QStringLiteral("Fatura Kod Kontrol Aktif"), QStringLiteral("Cvn")) !=
            QLatin1String("Cvn") &&
        UygulamaFormuBul(QStringLiteral("FOtelFatura")) && main && main->fieldIndex(QStringLiteral("ISINVOICE")) >= 0) {
        // The script becomes an empty block and the queries lose their SQL in memory; the design
        // file is not written.
        m_fr.setScriptText(QStringLiteral("begin\r\nend."));
        for (ReportPage *page : m_fr.pages())
            for (ReportObject *object : page->objects())
                if (auto *query = dynamic_cast<QueryObject *>(object))
                    query->setSql(QString());
    }
    if (ParamGetir(QStringLiteral("Raporlar"), QStringLiteral("Raporlarda Sube Grup/Master/Footer Gorunmesin"),
                   QStringLiteral("0")) == QLatin1String("1"))
        for (const QString name : {QStringLiteral("SubeFooter"), QStringLiteral("SubeMaster"), QStringLiteral("SubeHeader")})
            if (ReportNode *node = m_fr.findObject(name))
                node->setValue(Prop::Visible, false);
}

void ReportHost::showPreview(QWidget *parent, const std::function<void()> &prepared)
{
    // Has to come before the window is created, because the preparation may already be running, or
    // over, right after that.
    frBeginDoc();
    ReportPreviewWindow window(m_fr, parent);
    window.mailExport().showDialog = false;
    // The preview has a mail export of its own. Sharing the delivery makes its mail button use the
    // address, subject and message kept in this host.
    window.mailExport().delivery = m_mail.delivery;
    // The password is asked on each edit. False tells the preview that the design was not saved.
    window.setEditHandler([this, &window](Report &) {
        if (!SifreSor(QStringLiteral("FR Rapor Tasarım"))) {
            MesajVer(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
            return false;
        }
        return design(m_fr.fileName(), &window);
    });
    ReportPreview *preview = window.preview();
    if (!preview->isBusy()) {
        // The preparation stopped before it began (its reason is shown).
        if (!preview->preparedReport())
            return;
        if (prepared)
            prepared();
    } else {
        // The preview can prepare again later, for example after an edit. The shared flag makes
        // the first result alone close the window or call `prepared`.
        auto first = std::make_shared<bool>(true);
        QObject::connect(preview, &ReportPreview::preparationStopped, &window,
                         [first, &window, prepared](PreparationOutcome outcome, const QString &) {
                             if (!*first)
                                 return;
                             *first = false;
                             if (outcome != PreparationOutcome::Finished)
                                 window.close();
                             else if (prepared)
                                 prepared();
                         });
    }
    ModalCalistir(window);
}

std::shared_ptr<const PreparedReport> ReportHost::prepare(QWidget *parent)
{
    frBeginDoc();
    return RaporuHazirla(m_fr, parent);
}

void ReportHost::print(const PreparedReport &pages, const QString &printerName, QWidget *parent)
{
    // Print errors are shown and not passed on, so the caller is not told of a failure.
    try {
        printReport(pages, printerName, parent);
    } catch (const ReportError &e) {
        MesajVer(e.message());
    }
}

void ReportHost::mail(const PreparedReport &pages)
{
    try {
        m_mail.send(pages);
    } catch (const ReportError &e) {
        MesajVer(e.message());
    }
}

bool ReportHost::design(const QString &path, QWidget *parent)
{
    DesignHost host;
    host.openFolder = FR3KlasoruGetir();
    host.saveFolder = host.openFolder;
    // Holds the path of the last successful save. It is shared with the handler, which runs while
    // the designer is open.
    auto savedAt = std::make_shared<QString>();
    host.saveHandler = [this, path, savedAt](Report &report, bool saveAs) -> SaveAnswer {
        QString target = path;
        // The dialog is used for a save under another name and for a design without a path. With
        // no dialog installed, or a cancelled or empty choice, the handler answers false and
        // writes nothing.
        if (saveAs || target.isEmpty()) {
            const auto &dialog = formKancalari().kayitDosyasi;
            if (!dialog || !dialog(FR3KlasoruGetir(), QStringLiteral("FR3|*.fr3"), QStringLiteral("FR3"), target) ||
                target.isEmpty())
                return {false, {}};
        }
        report.saveToFile(target);
        m_designContent = report.save();
        *savedAt = target;
        return {true, {}};
    };
    if (!designReport(m_fr, host, parent))
        return false;
    // After a save under another name the report carries the new file name from here on.
    m_fr.setFileName(*savedAt);
    return true;
}

QString ReportHost::frxMailExport1SendMail(const QString &attachment)
{
    const RaporMaili mail = RaporMailiniHazirla({m_mail.address, m_mail.subject, m_mail.message}, dataSet(1), dataSet(2));
    MapiMailGonder(mail.konu, mail.govde, attachment, mail.alicilar, {}, QStringLiteral(" "), {});
    // Reset after each mail, so a recipient or text that a script set for one report is not used
    // for the next.
    m_mail.address = m_mail.subject = m_mail.message = QStringLiteral(".");
    return {};
}

int ReportHost::adoExec(const QString &sql)
{
    // The approval is asked for the design's content and the statement together. A refusal returns
    // 0 before the database is touched.
    if (!m_adoExec.izinVar(designContent(), sql))
        return 0;
    return SQLCalistir(sql, &mainConnection());
}
