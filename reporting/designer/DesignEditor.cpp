/*
 * Runs the design dialog around a working copy, from which changes flow to the preview and, on
 * saving, to the host. Edits made in place end in designChanged and a design exchanged as a whole
 * goes through designReplaced; both restart one timer, and when it fires a fresh copy is handed to
 * the preview. Commands first commit text still pending in the property editor, and that editor
 * must let go of a node before the node disappears. Saving, and leaving a design with unsaved
 * changes, both go through store, which updates the host's report last.
 */
#include "designer/DesignEditor.h"

#include "designer/DesignEdits.h"
#include "designer/DesignTree.h"
#include "designer/FunctionList.h"
#include "designer/PropertyEditor.h"
#include "designer/PropertyRows.h"
#include "designer/XmlTab.h"
#include "engine/Band.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "formml/ModalCalistir.h"
#include "messages/SilentAbort.h"
#include "preview/ReportPreview.h"
#include "sdm/Messages.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace report {
namespace {

// How long the preview waits after a change before it is prepared again.
constexpr int kPreviewDelayMs = 400;

const QString kDesignFilter = QStringLiteral("Rapor Tasarımları (*.fr3);;Tüm Dosyalar (*)");

// The entries of the "Bant Ekle" menu in their order; a kind that is not listed here cannot be
// added from the toolbar.
const Kind kBandKinds[] = {Kind::ReportTitle, Kind::PageHeader,  Kind::ColumnHeader,  Kind::GroupHeader, Kind::MasterData,
                           Kind::DetailData,  Kind::GroupFooter, Kind::Footer, Kind::ReportSummary, Kind::PageFooter};

// Adding a page hands its ownership to the tab widget, and the first page added becomes the
// current one, so the dialog opens on the preview.
QTabWidget *tabsOf(QWidget *parent, std::initializer_list<std::pair<QWidget *, QString>> pages)
{
    auto *tabs = new QTabWidget(parent);
    for (const auto &[page, caption] : pages)
        tabs->addTab(page, caption);
    return tabs;
}

// The last widget takes what the window gains.
QSplitter *splitterOf(Qt::Orientation orientation, QWidget *parent, std::initializer_list<QWidget *> widgets, const QList<int> &sizes)
{
    auto *splitter = new QSplitter(orientation, parent);
    for (QWidget *w : widgets)
        splitter->addWidget(w);
    splitter->setStretchFactor(splitter->count() - 1, 1);
    splitter->setSizes(sizes);
    return splitter;
}

// The node itself or the nearest one above it of the group.
ReportNode *nearest(ReportNode *node, KindGroup group)
{
    // For an object and the group Band this ends at the band holding it; for a page and Band it
    // runs past the root and gives null. A null start gives null too.
    while (node && node->group() != group)
        node = node->parent();
    return node;
}

} // namespace

// Copying the report can throw ReportError before any widget exists; designReport catches it. The
// signals are connected before the tree gets the report, so that a selection made while it loads
// reaches the property editor.
DesignEditor::DesignEditor(Report &report, const DesignHost &host, QWidget *parent)
    : QDialog(parent), m_hostReport(report), m_host(host), m_report(copyReport(report))
{
    setObjectName(QStringLiteral("FRaporTasarim"));
    for (const auto &[name, dataSet] : m_host.dataSets)
        m_report->bindDataSet(name, dataSet);

    // Has to come before the tree is set up, which looks up "actSil" in the finished toolbar.
    buildToolBar();
    m_scriptNotice = new QLabel(this);
    m_scriptNotice->setObjectName(QStringLiteral("lblBetik"));
    m_scriptNotice->setText(QStringLiteral("Bu tasarım betik kodu içeriyor: kod tasarımda saklanır ve kaydedilir, "
                                           "ama bu programda çalıştırılmaz."));
    m_scriptNotice->setWordWrap(true);
    m_scriptNotice->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #d9b84a; padding: 4px; }"));

    m_tree = new DesignTree(this);
    // "Del" deletes in the tree only: in a row's editor it deletes text.
    m_tree->addAction(m_toolBar->findChild<QAction *>(QStringLiteral("actSil")));
    m_properties = new PropertyEditor(this);
    m_functions = new FunctionList(this);
    // The list comes from this particular report object, so takeReport has to set it again when it
    // replaces the object.
    m_functions->setFunctions(m_report->functions());
    QTabWidget *sideTabs = tabsOf(this, {{m_properties, QStringLiteral("Özellikler")}, {m_functions, QStringLiteral("Fonksiyonlar")}});
    m_preview = new ReportPreview(this);
    m_xml = new XmlTab(this);
    m_views = tabsOf(this, {{m_preview, QStringLiteral("Önizleme")}, {m_xml, QStringLiteral("XML")}});
    QSplitter *left = splitterOf(Qt::Vertical, this, {m_tree, sideTabs}, {260, 440});
    QSplitter *main = splitterOf(Qt::Horizontal, this, {left, m_views}, {460, 820});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblTasarimDurum"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scriptNotice);
    layout->addWidget(main, 1);
    layout->addWidget(m_status);

    m_previewTimer = new QTimer(this);
    // Single shot: each start begins the wait anew, and a burst of edits leads to one preparation.
    m_previewTimer->setSingleShot(true);
    connect(m_previewTimer, &QTimer::timeout, this, &DesignEditor::refreshPreview);
    connect(m_preview, &ReportPreview::preparationStopped, this, &DesignEditor::onPreparationStopped);
    // When the tree reports the node already shown, its rows are only read again; setNode is for a
    // real change of node.
    connect(m_tree, &DesignTree::currentNodeChanged, this, [this](ReportNode *node) {
        if (node != m_properties->node())
            m_properties->setNode(node);
        else
            m_properties->refresh();
    });
    connect(m_tree, &DesignTree::renameRequested, this, &DesignEditor::rename);
    connect(m_properties, &PropertyEditor::changed, this, &DesignEditor::onNodeChanged);
    connect(m_functions, &FunctionList::insertRequested, this, &DesignEditor::insertFunction);
    connect(m_xml, &XmlTab::applyRequested, this, &DesignEditor::applyXml);
    // The XML text is not kept up to date while its tab is hidden, so it is written when the tab
    // comes to the front. Text the user has edited but not applied is left alone, or switching
    // tabs would discard it.
    connect(m_views, &QTabWidget::currentChanged, this, [this] {
        if (m_views->currentWidget() == m_xml && !m_xml->isEdited())
            m_xml->showDesign(*m_report);
    });

    m_tree->setReport(m_report.get());
    m_xml->showDesign(*m_report);
    updateScriptNotice();
    updateTitle();
    resize(1280, 800);
    // With a delay of 0 the first preparation starts from the event loop, once the constructor has
    // returned.
    schedulePreview(0);
}

// Members are destroyed before the QDialog base deletes its child widgets. Without the explicit
// delete, m_previewReport would be gone while the preview still existed.
DesignEditor::~DesignEditor()
{
    // The preview's preparation works on the preview's copy of the design: it goes first.
    delete m_preview;
    m_preview = nullptr;
}

// The property editor lets go of its node and the timer stops before the report moves out, so
// neither can reach into a design that now belongs to the caller. Clearing the change mark keeps a
// later close from asking about the empty design.
std::unique_ptr<Report> DesignEditor::takeReport()
{
    m_properties->setNode(nullptr);
    m_previewTimer->stop();
    std::unique_ptr<Report> taken = std::move(m_report);
    // m_report must never stay null: the title, the preview and report() dereference it without a
    // check.
    m_report = std::make_unique<Report>();
    m_functions->setFunctions(m_report->functions());
    m_tree->setReport(m_report.get());
    setChanged(false);
    return taken;
}

void DesignEditor::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbTasarim"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto add = [this](const QString &name, const QString &text, auto slot) {
        QAction *a = m_toolBar->addAction(text, this, slot);
        // The object names serve as keys for findChild, as with "actSil" in the constructor.
        a->setObjectName(name);
        return a;
    };
    add(QStringLiteral("actYeni"), QStringLiteral("Yeni"), [this] { newDesign(); });
    add(QStringLiteral("actAc"), QStringLiteral("Aç..."), [this] { openDesign(); });
    add(QStringLiteral("actKaydet"), QStringLiteral("Kaydet"), [this] { save(); })->setShortcut(QKeySequence::Save);
    add(QStringLiteral("actFarkliKaydet"), QStringLiteral("Farklı Kaydet..."), [this] { saveAs(); });
    m_toolBar->addSeparator();
    add(QStringLiteral("actSayfaEkle"), QStringLiteral("Sayfa Ekle"), [this] { addPage(); });
    auto *bands = new QMenu(this);
    for (Kind kind : kBandKinds)
        bands->addAction(kindCaption(kind), this, [this, kind] { addBand(kind); });
    QAction *band = m_toolBar->addAction(QStringLiteral("Bant Ekle"));
    band->setObjectName(QStringLiteral("actBantEkle"));
    band->setMenu(bands);
    // The band action has no slot of its own. InstantPopup makes a plain click on its button open
    // the menu.
    if (auto *button = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(band)))
        button->setPopupMode(QToolButton::InstantPopup);
    add(QStringLiteral("actMetinEkle"), QStringLiteral("Metin Ekle"), [this] { addObject(Kind::Text); });
    add(QStringLiteral("actResimEkle"), QStringLiteral("Resim Ekle"), [this] { addObject(Kind::Picture); });
    add(QStringLiteral("actCizgiEkle"), QStringLiteral("Çizgi Ekle"), [this] { addObject(Kind::Line); });
    m_toolBar->addSeparator();
    add(QStringLiteral("actYenidenAdlandir"), QStringLiteral("Yeniden Adlandır"), [this] { renameSelected(); });
    QAction *remove = add(QStringLiteral("actSil"), QStringLiteral("Sil"), [this] { deleteSelected(); });
    remove->setShortcut(QKeySequence::Delete);
    // The shortcut works only while a widget holding the action has the focus, which is why the
    // constructor also adds the action to the tree.
    remove->setShortcutContext(Qt::WidgetShortcut);
    m_toolBar->addSeparator();
    add(QStringLiteral("actKapat"), QStringLiteral("Kapat"), [this] { close(); });
}

QString DesignEditor::statusText() const
{
    return m_status->text();
}

bool DesignEditor::isPreviewPending() const
{
    // m_previewAgain covers the time in which a cancelled preparation has yet to report its end
    // and another one is due.
    return m_previewTimer->isActive() || m_preview->isBusy() || m_previewAgain;
}

bool DesignEditor::isScriptNoticeShown() const
{
    // isVisible would be false as long as the dialog itself is not shown; isHidden tells whether
    // the notice was hidden on its own account.
    return !m_scriptNotice->isHidden();
}

void DesignEditor::setChanged(bool changed)
{
    m_changed = changed;
    updateTitle();
}

void DesignEditor::updateTitle()
{
    // The file name comes first, then the description, then a fixed text. A changed design from
    // "Stok.fr3" gives "Rapor Tasarımı - Stok.fr3 *".
    QString name = QFileInfo(m_report->fileName()).fileName();
    if (name.isEmpty())
        name = m_report->description();
    if (name.isEmpty())
        name = QStringLiteral("Yeni Rapor");
    setWindowTitle(QStringLiteral("Rapor Tasarımı - ") + name + (m_changed ? QStringLiteral(" *") : QString()));
}

void DesignEditor::updateScriptNotice()
{
    m_scriptNotice->setVisible(holdsScriptCode(m_report->scriptText()));
}

// For edits that leave the other nodes in place; when the whole design is exchanged,
// designReplaced is needed, since the tree and the property editor hold node pointers.
void DesignEditor::designChanged()
{
    setChanged(true);
    if (m_views->currentWidget() == m_xml && !m_xml->isEdited())
        m_xml->showDesign(*m_report);
    previewLater();
}

void DesignEditor::previewLater()
{
    // A preparation of the design as it was is of no use: it stops before its next row.
    if (m_preview->isBusy()) {
        // Set before cancel, so that the flag is found even if the end is reported from within
        // that call.
        m_previewAgain = true;
        m_preview->cancel();
    }
    schedulePreview(kPreviewDelayMs);
}

void DesignEditor::schedulePreview(int delayMs)
{
    // Starting a running timer restarts it: with a delay of 400 ms, edits at 0, 200 and 300 ms
    // lead to one preparation at 700 ms.
    m_previewTimer->start(delayMs);
}

// Leaves the change mark to the caller, which sets it afterwards: true for applied XML, false for
// a new or opened design.
void DesignEditor::designReplaced()
{
    // Every node of the old design is gone: nothing may point at one any more.
    m_properties->setNode(nullptr);
    m_tree->rebuild();
    // Unlike designChanged, this overwrites edited text as well, since that text described the
    // design just replaced or was applied to it.
    m_xml->showDesign(*m_report);
    updateScriptNotice();
    updateTitle();
    previewLater();
}

void DesignEditor::refreshPreview()
{
    // Reached when a cancelled preparation has not ended by the time the timer fires. Setting the
    // flag again makes onPreparationStopped start the next one.
    if (m_preview->isBusy()) {
        // The preparation stops before its next row; then the preview starts again.
        m_previewAgain = true;
        m_preview->cancel();
        return;
    }
    // The preview prepares a copy: editing never changes a design under a preparation.
    try {
        // The assignment destroys the previous copy, which is allowed only because the check above
        // has ruled out a running preparation.
        m_previewReport = copyReport(*m_report);
    } catch (const ReportError &e) {
        m_status->setText(e.message());
        return;
    }
    m_status->setText(QStringLiteral("Önizleme hazırlanıyor..."));
    m_preview->prepare(*m_previewReport);
}

void DesignEditor::onPreparationStopped(PreparationOutcome outcome, const QString &error)
{
    // An end that only makes way for the next preparation is not shown in the status line. If it
    // comes 50 ms after an edit, the timer is still running and will start the preview; if it
    // comes after 600 ms, the timer has already fired, so the preview is started here without
    // delay.
    if (m_previewAgain) {
        m_previewAgain = false;
        if (!m_previewTimer->isActive())
            schedulePreview(0);
        return;
    }
    // The empty style sheet takes back the red that an earlier failure may have left.
    m_status->setStyleSheet(outcome == PreparationOutcome::Failed ? QStringLiteral("QLabel { color: #b00000; }") : QString());
    switch (outcome) {
    case PreparationOutcome::Finished:
        m_status->setText(QStringLiteral("Önizleme güncel."));
        break;
    case PreparationOutcome::Failed:
        m_status->setText(error);
        break;
    case PreparationOutcome::Cancelled:
        m_status->setText(QStringLiteral("Önizleme durduruldu."));
        break;
    }
}

// The property editor has already stored the value; what is left is to update the views that
// depend on this property.
void DesignEditor::onNodeChanged(ReportNode *node, Prop prop)
{
    if (prop == Prop::Name)
        m_tree->showName(node);
    if (prop == Prop::Script)
        updateScriptNotice();
    // A band's place decides where it prints: the tree follows once the editor is done.
    if (prop == Prop::Top && node->group() == KindGroup::Band)
        QTimer::singleShot(0, m_tree, &DesignTree::rebuild);
    designChanged();
}

void DesignEditor::rename(ReportNode *node, const QString &name)
{
    // An empty answer means the name was accepted; otherwise it holds the reason for the refusal.
    const QString refusal = applyValue(*node, Prop::Name, name);
    // Runs in both cases: after a refusal it replaces the text typed in the tree with the name the
    // node still has.
    m_tree->showName(node);
    if (!refusal.isEmpty()) {
        MesajVer(refusal);
        return;
    }
    m_properties->refresh();
    designChanged();
}

ReportNode *DesignEditor::selectedEditable()
{
    ReportNode *node = m_tree->currentNode();
    if (!node || node->kind() == Kind::Report)
        return nullptr;
    if (node->kind() == Kind::Unknown) {
        MesajVer(QStringLiteral("Bilinmeyen öğeler salt okunurdur."));
        return nullptr;
    }
    return node;
}

void DesignEditor::renameSelected()
{
    ReportNode *node = selectedEditable();
    if (!node)
        return;
    // Only opens the editor in the tree's first column; the typed name comes back through
    // renameRequested to rename.
    m_tree->editItem(m_tree->itemOf(node), 0);
}

void DesignEditor::insertFunction(const QString &text)
{
    if (!m_properties->insertIntoText(text))
        MesajVer(QStringLiteral("Fonksiyonu eklemek için önce bir metin nesnesi seçin."));
}

void DesignEditor::showAdded(ReportNode *node)
{
    // The new node has no tree item before the rebuild, so it can be selected only afterwards.
    m_tree->rebuild();
    m_tree->select(node);
    designChanged();
}

ReportNode *DesignEditor::selectedIn(KindGroup group, const QString &missing)
{
    // Text still in a row's editor goes to its node first, before the command adds anything or
    // moves the selection.
    m_properties->commitPending();
    ReportNode *node = nearest(m_tree->currentNode(), group);
    if (!node)
        MesajVer(missing);
    return node;
}

void DesignEditor::addPage()
{
    m_properties->commitPending();
    ReportPage *page = m_report->addPage();
    showAdded(page);
}

void DesignEditor::addBand(Kind kind)
{
    // The cast relies on selectedIn returning either null or a node of the group asked for.
    auto *page = static_cast<ReportPage *>(selectedIn(KindGroup::Page, QStringLiteral("Bant eklemek için önce bir sayfa seçin.")));
    if (!page)
        return;
    if (page->isDataPage()) {
        MesajVer(QStringLiteral("Veri sayfasına bant eklenmez."));
        return;
    }
    // Qualified because the member function of the same name hides the free one.
    Band *band = report::addBand(*page, kind);
    showAdded(band);
}

void DesignEditor::addObject(Kind kind)
{
    auto *band = static_cast<Band *>(
        selectedIn(KindGroup::Band, QStringLiteral("Metin, resim ya da çizgi eklemek için önce bir bant seçin.")));
    if (!band)
        return;
    // On a dot matrix page a picture is refused and a text becomes a DotMatrixText, while a line
    // keeps its kind.
    const ReportNode *page = nearest(band, KindGroup::Page);
    if (page && page->kind() == Kind::DotMatrixPage) {
        if (kind == Kind::Picture) {
            MesajVer(QStringLiteral("Nokta vuruşlu sayfalarda resim bulunmaz."));
            return;
        }
        if (kind == Kind::Text)
            kind = Kind::DotMatrixText;
    }
    ReportObject *object = report::addObject(*band, kind);
    showAdded(object);
}

void DesignEditor::deleteSelected()
{
    m_properties->commitPending();
    ReportNode *node = selectedEditable();
    if (!node)
        return;
    if (!OnayAlFmt(QStringLiteral("\"%s\" silinsin mi?"), {node->name()}))
        return;
    // Read before the node is taken out, because the parent is selected afterwards. It exists,
    // since selectedEditable never returns the report itself.
    ReportNode *parent = node->parent();
    // The property editor must not keep showing a node that is about to leave the design.
    m_properties->setNode(nullptr);
    parent->takeChild(node);
    m_tree->rebuild();
    m_tree->select(parent);
    designChanged();
}

bool DesignEditor::applyXml()
{
    m_properties->commitPending();
    try {
        // Unchanged text counts as success without rebuilding the tree or marking the design as
        // changed. The commit above matters here: the comparison has to see the latest property
        // values.
        if (m_xml->text() == XmlTab::designText(*m_report))
            return true;  // nothing to apply
    } catch (const ReportError &) {
        // A design that cannot be written now is replaced by the text all the more.
    }
    const QString refusal = XmlTab::applyDesignText(*m_report, m_xml->text());
    if (!refusal.isEmpty()) {
        MesajVer(refusal);
        // The refusal also serves to find the place in the text. The typed text stays in the tab
        // for correction.
        m_xml->showPlaceOf(refusal);
        return false;
    }
    designReplaced();
    // The text has reached only the working copy, so the design counts as unsaved.
    setChanged(true);
    return true;
}

void DesignEditor::newDesign()
{
    m_properties->commitPending();
    if (!mayLeaveDesign())
        return;
    m_report->clear();
    // Without a file name the next save to a file asks for a path instead of overwriting the file
    // of the design just left.
    m_report->setFileName({});
    designReplaced();
    setChanged(false);
}

bool DesignEditor::openDesign()
{
    m_properties->commitPending();
    // Asked before the file dialog opens. If that dialog is then cancelled, the present design
    // stays in the editor.
    if (!mayLeaveDesign())
        return false;
    QFileDialog dialog(this, QStringLiteral("Rapor Aç"), m_host.openFolder, kDesignFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().constFirst();
    try {
        m_report->loadFromFile(path);
    } catch (const ReportError &e) {
        MesajVer(e.message());
        return false;
    }
    designReplaced();
    // The working copy now matches its file. The host's report is not touched by opening; it takes
    // the design at the next successful save.
    setChanged(false);
    return true;
}

bool DesignEditor::save()
{
    return store(false);
}

bool DesignEditor::saveAs()
{
    return store(true);
}

// Returns an empty path when the dialog is cancelled. The default suffix turns a typed "Stok" into
// "Stok.fr3".
QString DesignEditor::askSavePath()
{
    QFileDialog dialog(this, QStringLiteral("Farklı Kaydet"), m_host.saveFolder, kDesignFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("fr3"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString current = QFileInfo(m_report->fileName()).fileName();
    dialog.selectFile(current.isEmpty() ? QStringLiteral("Rapor.fr3") : current);
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Stores through the host's handler if there is one, otherwise to a file, and then copies the
// design into the host's report. It returns true only when both steps succeeded; the title's
// change mark stays until then.
bool DesignEditor::store(bool saveAs)
{
    m_properties->commitPending();
    if (m_host.saveHandler) {
        SaveAnswer answer;
        try {
            // The handler is told whether "save as" was chosen and picks the destination itself;
            // the editor's file dialog is not used on this path.
            answer = m_host.saveHandler(*m_report, saveAs);
        } catch (const ReportError &e) {
            answer = {false, e.message()};
        } catch (const SilentAbort &) {
            answer = {};  // the handler has said what went wrong
        } catch (const std::exception &e) {
            answer = {false, QString::fromUtf8(e.what())};
        }
        if (!answer.saved) {
            // An empty message means there is nothing more to show, as after a SilentAbort.
            if (!answer.message.isEmpty())
                MesajVer(answer.message);
            return false;
        }
    } else {
        QString path = m_report->fileName();
        // A design without a file name is asked for one on a plain save too; a path still empty
        // after that means the user cancelled.
        if (saveAs || path.isEmpty())
            path = askSavePath();
        if (path.isEmpty())
            return false;
        try {
            m_report->saveToFile(path);
        } catch (const ReportError &e) {
            MesajVer(e.message());
            return false;
        }
        // Set only after the file was written, so a failed "save as" leaves the design under its
        // old name.
        m_report->setFileName(path);
    }
    try {
        // If this copy fails, the design stays marked as changed and the save counts as failed,
        // although it has already been stored.
        copyDesignInto(*m_report, m_hostReport);
    } catch (const ReportError &e) {
        MesajVer(e.message());
        return false;
    }
    // Not reset afterwards: one successful save is enough for designReport to return true, even if
    // later changes are discarded.
    m_hostChanged = true;
    setChanged(false);
    return true;
}

bool DesignEditor::mayLeaveDesign()
{
    m_properties->commitPending();
    if (!m_changed)
        return true;
    try {
        // Three answers: "no" lets the design go, "cancel" arrives as a SilentAbort and keeps it,
        // and "yes" saves. A save that fails or is cancelled keeps the design as well, because its
        // result is returned.
        if (!OnayAlIptalli(QStringLiteral("Tasarımda kaydedilmemiş değişiklikler var. Kaydedilsin mi?")))
            return true;
    } catch (const SilentAbort &) {
        return false;  // Vazgeç
    }
    return store(false);
}

void DesignEditor::closeEvent(QCloseEvent *event)
{
    if (!mayLeaveDesign()) {
        event->ignore();
        return;
    }
    // Drops a preview that is still waiting and tells a running one to stop before the dialog
    // ends.
    m_previewTimer->stop();
    m_preview->cancel();
    event->accept();
    // Ends a modal run; "Esc" and the window's close button come here too.
    QDialog::reject();
}

void DesignEditor::reject()
{
    // QDialog calls reject for "Esc", which would end the dialog without a question. Going through
    // close leads to closeEvent, which calls the base class's reject explicitly so as not to come
    // back here.
    close();
}

bool designReport(Report &report, const DesignHost &host, QWidget *parent)
{
    // Declared outside the try block because the editor must outlive it; destroying it on return
    // also ends its preview.
    std::unique_ptr<DesignEditor> editor;
    try {
        editor = std::make_unique<DesignEditor>(report, host, parent);
    } catch (const ReportError &e) {
        // The design cannot be copied (a value its stored form cannot hold).
        MesajVer(e.message());
        return false;
    }
    ModalCalistir(*editor);
    // The editor is owned here, so its result can still be read after the dialog has closed.
    return editor->hostReportChanged();
}

} // namespace report
