/*
 * Gives the program's forms a common life cycle on top of QDialog: FormCreate once, FormShow at
 * each show, FormClose before closing and FormDestroy once before the object goes. Hazirla and
 * YokEdilmeyeHazirla guard the two single steps with flags, and the Qt events lead into these
 * methods. A form shown without ShowModal frees itself after closing, while a modal one is left to
 * its caller. The same class puts solar date pickers in place of date edits, tells the opening
 * form about showing and destruction, and opens the label, dictionary and permission editors.
 */
#include "formml/FormMLU.h"

#include "db/DataSet.h"
#include "formml/ModalCalistir.h"
#include "dbctrls/TDBDateEdit.h"
#include "lang/LangDict.h"
#include "opener/FormSekmeleri.h"
#include "opener/YetkiEditoru.h"
#include "sdm/FileLogs.h"
#include "sdm/FormBoyutlari.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "solar/TSolarDatePicker.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>

namespace {

// Runs clockwise from the top left corner, in the same order as the points in placeNodes; the two
// must stay in step.
const Qt::CursorShape kNodeCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                         Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};

// Controls whose Ctrl+Shift+click opens the label editor in a foreign interface: labels,
// buttons (check boxes and radio buttons among them), panels and group boxes.
bool labelEditorControl(const QObject *o)
{
    if (qobject_cast<const QLabel *>(o) || qobject_cast<const QAbstractButton *>(o) || qobject_cast<const QGroupBox *>(o))
        return true;
    // Compares the exact class: many Qt widgets, scroll areas for example, derive from QFrame and
    // must not count as panels.
    return o->metaObject() == &QFrame::staticMetaObject;
}

bool messageDialog(const QObject *form)
{
    return SinifindenMi(form, "TFConfirmMsgForm") || SinifindenMi(form, "TFMesajForm");
}

} // namespace

TFormML::TFormML(QWidget *parent) : QDialog(parent, Qt::Window)
{
    // The form sees these keys whichever of its controls has the focus (an edit keeps the
    // keys it is released on to itself).
    for (const int key : {int(Qt::Key_L), int(Qt::Key_Y)}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key(key)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] {
            // Remembered so that keyReleaseEvent does not run FormKeyUp a second time for the same
            // key press.
            m_kisayolTusu = key;
            int k = key;
            FormKeyUp(k, Qt::ControlModifier | Qt::AltModifier);
        });
    }
}

// Last resort for a form deleted without YokEdilmeyeHazirla. The derived part is already gone
// here, so only the base FormDestroy can run; overrides need the earlier call.
TFormML::~TFormML()
{
    if (!m_destroyed) {
        m_destroyed = true;
        m_yikiliyor = true;
        TFormML::FormDestroy();
    }
}

void TFormML::Hazirla()
{
    if (m_created)
        return;
    // Set before FormCreate, so a show or a second call from inside it does not create the form
    // twice.
    m_created = true;
    FormCreate();
}

int TFormML::ShowModal()
{
    Hazirla();
    // Tells done and closeEvent that the caller owns the form, so neither schedules its deletion
    // while the modal loop runs.
    m_modal = true;
    const int result = ModalCalistir(*this);
    m_modal = false;
    return result;
}

// Runs the virtual FormDestroy while the derived object is still whole; the flag keeps the
// destructor from running it again.
void TFormML::YokEdilmeyeHazirla()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_yikiliyor = true;
    FormDestroy();
}

void TFormML::FormCreate()
{
    createNodes();
    if (SemsiTakvimAktif && (SinifindenMi(this, "TFStdDev") || SinifindenMi(this, "TFSimple")))
        createSolarPickers();
    if (ParamGetir(QStringLiteral("Sistem"), QStringLiteral("Form Kullanimi Logla"), QStringLiteral("0")) ==
        QLatin1String("1"))
        LogTablosunaYaz(QStringLiteral("OPENFORM"), objectName(), QStringLiteral("FORMKULLANIM"), windowTitle());
    // Covers just the controls that exist by now; one added later gets no label editor unless the
    // filter is installed on it too.
    if (YabanciArayuz)
        for (QObject *o : findChildren<QObject *>())
            if (labelEditorControl(o) && !FNodes.contains(o))
                o->installEventFilter(this);
}

void TFormML::createNodes()
{
    for (int i = 0; i < 8; ++i) {
        auto *node = new QWidget(this);
        node->setObjectName(QStringLiteral("Node%1").arg(i));
        node->setFixedSize(5, 5);
        node->setAutoFillBackground(true);
        QPalette p = node->palette();
        p.setColor(QPalette::Window, Qt::black);
        node->setPalette(p);
        node->setCursor(kNodeCursors[i]);
        node->hide();
        FNodes.append(node);
    }
}

// Puts a solar picker in the place of each date edit and hides the edit, which stays alive. For a
// bound edit cxTextHint holds the data field name, and the picker writes to the record when
// editing ends. For any other edit it holds the edit's object name, and each valid change is
// copied into the edit, so code reading the edit still gets the date.
void TFormML::createSolarPickers()
{
    const QList<QDateEdit *> edits = findChildren<QDateEdit *>();
    for (QDateEdit *edit : edits) {
        // True for an edit hidden on purpose, not for one that merely waits for its form to be
        // shown.
        if (edit->isHidden())
            continue;
        auto *picker = new TSolarDatePicker(edit->parentWidget());
        picker->DateKind = TSolarDatePicker::dkSolar;
        picker->Divider = QLatin1Char('.');
        picker->setGeometry(edit->geometry());
        SemsiTakvim.append(picker);
        auto *bar = qobject_cast<QToolBar *>(edit->parentWidget());
        if (auto *bound = qobject_cast<TDBDateEdit *>(edit)) {
            picker->cxTextHint = bound->DataField();
            picker->setObjectName(QStringLiteral("PERS_") + edit->objectName());
            connect(picker, &QLineEdit::editingFinished, this, [this, picker] { pickerExit(picker); });
        } else {
            picker->cxTextHint = edit->objectName();
            connect(picker, &QLineEdit::textChanged, this, [this, picker] { syncFromPicker(picker); });
            if (bar) {
                picker->setObjectName(QStringLiteral("PERS_") + edit->objectName());
                // The edit and the picker update each other here. This comes to rest because both
                // signals are sent only when the value really changes.
                connect(edit, &QDateEdit::dateChanged, this, [this, edit] { syncFromEdit(edit); });
            }
        }
        if (bar) {
            for (QAction *a : bar->actions()) {
                if (bar->widgetForAction(a) == edit) {
                    bar->insertWidget(a, picker);
                    // A toolbar shows and hides its widgets through their actions, so the action
                    // is hidden rather than the edit.
                    a->setVisible(false);
                    break;
                }
            }
            continue;
        }
        // replaceWidget hands back the layout item of the edit, which the caller must delete; it
        // is null when the edit is not in the layout. Without a layout the picker keeps the
        // geometry copied above.
        if (QLayout *layout = edit->parentWidget() ? edit->parentWidget()->layout() : nullptr)
            delete layout->replaceWidget(edit, picker, Qt::FindChildrenRecursively);
        picker->show();
        edit->hide();
    }
}

void TFormML::pickerExit(TSolarDatePicker *picker)
{
    // An emptied picker, an unknown field or an incomplete date leaves the record untouched;
    // clearing the picker does not clear the field.
    if (picker->text().isEmpty() || !TRecDDSET)
        return;
    Field field = TRecDDSET->FindField(picker->cxTextHint);
    if (!field.isValid())
        return;
    const QDate date = picker->GregorianDate();
    if (!date.isValid())
        return;
    // As a data-bound edit does: the record goes into edit state before its field changes.
    TRecDDSET->Edit();
    field.setValue(QDateTime(date, QTime(0, 0)));
}

void TFormML::syncFromEdit(QDateEdit *edit)
{
    if (auto *picker = findChild<TSolarDatePicker *>(QStringLiteral("PERS_") + edit->objectName()))
        picker->setGregorianDate(edit->date());
}

void TFormML::syncFromPicker(TSolarDatePicker *picker)
{
    auto *edit = findChild<QDateEdit *>(picker->cxTextHint);
    const QDate date = picker->GregorianDate();
    // While a date is still being typed it is not valid, and the edit keeps its last value.
    if (edit && date.isValid())
        edit->setDate(date);
}

// Looks for the handler first on FCSRSender itself, if that is a form, and then on the window its
// parent belongs to, so a button can be given as the sender. When neither has the handler, nothing
// is called.
void TFormML::notifyOpener(bool shown)
{
    QWidget *sender = FCSRSender;
    if (!sender)
        return;
    TFormML *opener = qobject_cast<TFormML *>(sender);
    if (!opener || !(shown ? bool(opener->StdFormOnShow) : bool(opener->StdFormOnDestroy))) {
        opener = sender->parentWidget() ? qobject_cast<TFormML *>(sender->parentWidget()->window()) : nullptr;
        if (!opener || !(shown ? bool(opener->StdFormOnShow) : bool(opener->StdFormOnDestroy)))
            return;
    }
    if (shown)
        opener->StdFormOnShow(this);
    else
        opener->StdFormOnDestroy(this);
}

void TFormML::FormShow()
{
    notifyOpener(true);
    if (!NoShowInWındowList)
        if (auto *item = findChild<QAction *>(QStringLiteral("mnuFormCaption")))
            setWindowTitle(item->text());
    // Loads the pickers of bound edits from the current record at each show. Hints of unbound
    // edits name no field as a rule and are passed over; a null field leaves its picker as it was.
    if (TRecDDSET) {
        for (TSolarDatePicker *picker : SemsiTakvim) {
            if (picker->cxTextHint.isEmpty())
                continue;
            Field field = TRecDDSET->FindField(picker->cxTextHint);
            if (field.isValid() && !field.IsNull())
                picker->setGregorianDate(field.AsDateTime().date());
        }
    }
    FormuCevir(this);
}

void TFormML::FormClose(TCloseAction &action)
{
    if (ParamGetir(QStringLiteral("StdForm"), QStringLiteral("Form Boyutu Max Olsun"), QStringLiteral("0")) ==
            QLatin1String("0") &&
        ParamGetir(QStringLiteral("StdForm"), QStringLiteral("Form Boyutlarını Otomatik Kaydet"), QStringLiteral("0")) ==
            QLatin1String("1"))
        FormBoyutlariniKaydet(this);
    // Freeing is the default for every form; an override changes action after this call to keep
    // the form open or only hide it.
    action = TCloseAction::caFree;
}

void TFormML::FormDestroy()
{
    notifyOpener(false);
    if (!NoShowInWındowList)
        FormSekmesiniKaldir(this);
    // Drops only the pointers; the pickers are child widgets and are freed with their parents.
    SemsiTakvim.clear();
}

void TFormML::FormKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    // Drops bits such as the keypad modifier; what is left must be exactly Ctrl+Alt, so
    // Ctrl+Alt+Shift+L does nothing.
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods != (Qt::ControlModifier | Qt::AltModifier))
        return;
    if (key == Qt::Key_L) {
        if (SQLServerModu)
            SozlukEditorunuAc(this);
    } else if (key == Qt::Key_Y) {
        const QString form = YetkiAnahtari();
        YetkiEditorunuAc(form, QStringLiteral("(FORM LIKE ") + TirnakEkle(form + QLatin1Char('%')) +
                                   QStringLiteral(" OR FORM=") + TirnakEkle(form + QStringLiteral(" Menu")) +
                                   QLatin1Char(')'));
    }
}

// Asks for a new translation of a caption, stores it in the dictionary and shows it at once. In a
// message dialog the source text is OrgMsg and the key is in upper case; elsewhere the source is
// the control's original caption and the key keeps its case. An empty answer, or one equal to the
// source, stores nothing.
void TFormML::EtiketOku(QObject *Sender)
{
    if (!Sender ||
        ParamGetir(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), QStringLiteral("1")) !=
            QLatin1String("1"))
        return;
    const bool isMessage = messageDialog(this);
    const QString current = Baslik(Sender);
    const QString source = isMessage ? OrgMsg : KaynakBaslik(Sender);

    QString answer = current;
    if (!GirdiSor(this, MetniCevir(QStringLiteral("Yeni Etiket")), source, answer))
        return;
    if (answer.isEmpty() || answer == source)
        return;
    const QString key = isMessage ? TurkceKarakterTemizle(OrgMsg).toUpper() : TurkceKarakterTemizle(source);
    SozlukGuncelle(key, isMessage, answer);
    BaslikYaz(Sender, answer, source);
}

// Frames a control with the eight nodes. The points are in the coordinates of the control's parent
// and are mapped to the form, where the nodes live. Taking 2 off centres a 5 pixel node on its
// point: for a control at (10, 20) sized 100 x 30, the top middle is (60, 20) and its node goes to
// (58, 18).
void TFormML::placeNodes(QWidget *control)
{
    FCurrentNodeControl = nullptr;
    const QRect g = control->geometry();
    const int l = g.x(), t = g.y(), w = g.width(), h = g.height();
    const QPoint points[8] = {{l, t},         {l + w / 2, t},     {l + w, t}, {l + w, t + h / 2},
                              {l + w, t + h}, {l + w / 2, t + h}, {l, t + h}, {l, t + h / 2}};
    QWidget *parent = control->parentWidget() ? control->parentWidget() : this;
    for (int i = 0; i < 8; ++i) {
        const QPoint p = parent == this ? points[i] : parent->mapTo(this, points[i]);
        FNodes[i]->move(p.x() - 2, p.y() - 2);
        FNodes[i]->raise();
        FNodes[i]->show();
    }
    FCurrentNodeControl = control;
}

void TFormML::hideNodes()
{
    for (QWidget *node : FNodes)
        node->hide();
}

bool TFormML::labelEditorTrigger(QObject *watched, QMouseEvent *event)
{
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    if ((event->modifiers() & both) != both)
        return false;
    if (qobject_cast<QLabel *>(watched)) {
        EtiketOku(watched);
    } else {
        inReposition = true;
        placeNodes(static_cast<QWidget *>(watched));
        EtiketOku(watched);
    }
    hideNodes();
    // Consumes the press, so a button whose caption is being edited is not clicked as well.
    return true;
}

bool TFormML::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && labelEditorControl(watched) && YabanciArayuz)
        if (labelEditorTrigger(watched, static_cast<QMouseEvent *>(event)))
            return true;
    return QDialog::eventFilter(watched, event);
}

void TFormML::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimized window is
    // restored, and must not repeat FormShow.
    if (event->spontaneous())
        return;
    Hazirla();
    FormShow();
}

void TFormML::closeEvent(QCloseEvent *event)
{
    if (m_modal) {
        done(mrCancel);
        // done leaves the form visible when FormClose answered caNone; the close event is then
        // refused. Returning here keeps FormClose from running twice.
        event->setAccepted(!isVisible());
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    switch (action) {
    case TCloseAction::caNone:
        event->ignore();
        break;
    case TCloseAction::caHide:
        event->accept();
        break;
    case TCloseAction::caFree:
        event->accept();
        m_yikiliyor = true;
        // Deletion waits for the event loop, and the DeferredDelete event then runs FormDestroy
        // before the object is destroyed.
        deleteLater();
        break;
    case TCloseAction::caMinimize:
        event->ignore();
        showMinimized();
        break;
    }
}

void TFormML::done(int r)
{
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    // FormClose can veto the closing: the dialog stays open and a modal loop goes on.
    if (action == TCloseAction::caNone)
        return;
    QDialog::done(r);
    if (action == TCloseAction::caFree && !m_modal) {
        m_yikiliyor = true;
        deleteLater();
    }
}

void TFormML::reject()
{
    done(mrCancel);
}

void TFormML::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close the form on Escape. Here the key clicks IptalDugmesi if there is one and
    // otherwise does nothing, so a form without it is not closed by accident.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (IptalDugmesi)
            IptalDugmesi->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormML::keyReleaseEvent(QKeyEvent *event)
{
    int key = event->key();
    // The release of a key its shortcut already handled when it was pressed.
    const bool handled = key == m_kisayolTusu;
    // Forgotten at the next release of any key. If Ctrl is released before L, the release of L no
    // longer carries Ctrl+Alt and FormKeyUp ignores it.
    m_kisayolTusu = 0;
    if (!handled)
        FormKeyUp(key, event->modifiers());
    QDialog::keyReleaseEvent(event);
}

bool TFormML::event(QEvent *event)
{
    // The last moment before a deleteLater takes effect at which the overrides of FormDestroy can
    // still run.
    if (event->type() == QEvent::DeferredDelete)
        YokEdilmeyeHazirla();
    return QDialog::event(event);
}

// Walks up the class chain, so derived classes match too, and compares names without their
// namespace: "ns::TFSimple" matches "TFSimple". A null object gives false.
bool SinifindenMi(const QObject *o, const char *className)
{
    for (const QMetaObject *m = o ? o->metaObject() : nullptr; m; m = m->superClass()) {
        const char *name = m->className();
        const char *colon = strrchr(name, ':');
        if (qstrcmp(colon ? colon + 1 : name, className) == 0)
            return true;
    }
    return false;
}

void EkranOrtasinaAl(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// Frees a form at once. For a TFormML, FormDestroy runs first with its overrides, as deleteLater
// would arrange, and an exception raised on the way does not reach the caller.
void FormuSerbestBirak(QWidget *form)
{
    if (!form)
        return;
    try {
        if (auto *base = qobject_cast<TFormML *>(form))
            base->YokEdilmeyeHazirla();
        delete form;
    } catch (...) {
    }
}
