#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class DataSet;
class QAbstractButton;
class QDateEdit;
class TSolarDatePicker;

// Told when a form opened from the form that holds the callback shows or is destroyed.
using TStdFormOnShow = std::function<void(QWidget *AForm)>;
using TStdFormOnDestroy = std::function<void(QWidget *AForm)>;

// What closing a form does with it.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// The base form of the suite. Every descendant gets, without code of its own: the
// translation of its texts when the interface language is not Turkish, the opener's show
// and destroy callbacks, a form-usage row in LOG (when switched on), saving of its size
// into FORMLAR, removal from the open-forms tab bar, the shortcuts Ctrl+Alt+L (dictionary
// editor) and Ctrl+Alt+Y (rights editor), the label translation editor (Ctrl+Shift+click)
// and solar date pickers beside its date edits while the solar calendar is on.
//
// The events run in the order the suite's forms expect: FormCreate once the descendant's
// controls exist (the opener calls Hazirla() right after creating the form; a form
// created elsewhere gets it before it first shows), FormShow at every show, FormClose when
// it closes (the base frees the form: it is deleted once control returns to the event
// loop; a form shown modally is freed by whoever showed it), FormDestroy before it goes.
// A descendant overrides an event and decides whether to call the base one.
class TFormML : public QDialog {
    Q_OBJECT
public:
    explicit TFormML(QWidget *parent = nullptr);
    ~TFormML() override;

    // The record dataset of the form; the solar pickers of bound date edits use its fields.
    DataSet *TRecDDSET = nullptr;
    // The form that opened this one (set by the form opener).
    QPointer<QWidget> FCSRSender;
    // The untranslated text of a message dialog, for the label editor.
    QString OrgMsg;
    // The form stays out of the open-forms tab bar and keeps its own caption.
    bool NoShowInWındowList = false;
    // An extra filter handed over by the form opener.
    QString FCSRFilitre;

    TStdFormOnShow StdFormOnShow;
    TStdFormOnDestroy StdFormOnDestroy;

    // The form's key in the rights table USERD and in Users.Cfg: its caption, unless a
    // descendant keeps another.
    virtual QString YetkiAnahtari() const { return windowTitle(); }

    // The label translation editor for Sender (a label, button, group box or other
    // captioned control of the form).
    virtual void EtiketOku(QObject *Sender);
    // For descendants to bind a label's double-click to.
    void Label20DblClick(QObject *Sender) { EtiketOku(Sender); }

    // Runs the create event once (see above).
    void Hazirla();
    // Shows the form modally and returns its modal result (mrOk, mrCancel, ...).
    int ShowModal();
    // True once the form was closed to be freed, or its destroy event ran.
    bool Yikiliyor() const { return m_yikiliyor; }
    // Runs the destroy event now; the opener calls it before deleting a form.
    void YokEdilmeyeHazirla();

    const QList<QWidget *> &Nodes() const { return FNodes; }
    const QList<TSolarDatePicker *> &SemsiTakvimSecicileri() const { return SemsiTakvim; }

    void done(int r) override;
    void reject() override;

protected:
    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormClose(TCloseAction &action);
    virtual void FormDestroy();
    virtual void FormKeyUp(int &key, Qt::KeyboardModifiers shift);

    // Esc clicks this button when it is set; otherwise Esc does not close the form.
    QPointer<QAbstractButton> IptalDugmesi;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createNodes();
    void createSolarPickers();
    void placeNodes(QWidget *control);
    void hideNodes();
    bool labelEditorTrigger(QObject *watched, QMouseEvent *event);
    void notifyOpener(bool shown);
    void pickerExit(TSolarDatePicker *picker);
    void syncFromEdit(QDateEdit *edit);
    void syncFromPicker(TSolarDatePicker *picker);

    bool inReposition = false;
    QList<QWidget *> FNodes;
    QPointer<QWidget> FCurrentNodeControl;
    QList<TSolarDatePicker *> SemsiTakvim;
    bool m_created = false;
    bool m_modal = false;
    bool m_yikiliyor = false;
    bool m_destroyed = false;
    int m_kisayolTusu = 0;   // the key of the form shortcut just pressed
};

// Whether the object's class or one of its bases has the name (namespaces ignored); how
// the base form recognises the list form and the dialog base without depending on them.
bool SinifindenMi(const QObject *o, const char *className);

// Moves a top-level window to the middle of its screen.
void EkranOrtasinaAl(QWidget *window);

// Frees a form: a base form gets its destroy event first. Errors are ignored.
void FormuSerbestBirak(QWidget *form);

// For a std::unique_ptr that holds a form.
struct FormSilici {
    void operator()(QWidget *form) const { FormuSerbestBirak(form); }
};
