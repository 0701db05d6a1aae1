/*
 * Keeps a tab for each form added here and turns a tab click back into a shown window. The bar is
 * made on first need: adding a tab or writing its caption prepares it, while selecting, removing
 * and showing do nothing until a bar exists. The main form and the bar are held in guarded
 * pointers, so a destroyed one reads as null instead of dangling. Inside the bar, a list of forms
 * runs parallel to the tabs and links an index to its window.
 */
#include "opener/FormSekmeleri.h"

#include "formml/FormMLU.h"
#include "opener/FormAc.h"
#include "opener/PencereGoster.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHelpEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QTabBar>
#include <QToolBar>
#include <QToolTip>

namespace {

// The tab bar of open forms: each tab holds its form.
class TFormSekmeleri : public QTabBar {
public:
    explicit TFormSekmeleri(QWidget *parent) : QTabBar(parent)
    {
        setObjectName(QStringLiteral("PCForms"));
        setTabsClosable(true);
        setFixedHeight(25);
        setExpanding(false);
        // A click beside the tabs arrives with index -1. The clicked tab is made current first
        // because PCFFormShow takes its form from the current index. The click signal also comes
        // for the tab that is already current, so a covered form can be brought forward again.
        connect(this, &QTabBar::tabBarClicked, this, [this](int i) {
            if (i < 0)
                return;
            setCurrentIndex(i);
            PCFFormShow();
        });
        // The form is only asked to close and its tab is left alone here, since a form can refuse
        // to close and must then keep its tab.
        connect(this, &QTabBar::tabCloseRequested, this, [this](int i) {
            if (QWidget *form = formOf(i))
                form->close();
        });
    }

    QWidget *formOf(int i) const { return i >= 0 && i < m_forms.size() ? m_forms[i].data() : nullptr; }
    int indexOf(const QWidget *form) const
    {
        for (int i = 0; i < m_forms.size(); ++i)
            if (m_forms[i] == form)
                return i;
        return -1;
    }
    // insertTab runs tabInserted before it returns, so the slot for the form already exists when
    // it is filled. The returned index is used because QTabBar appends when the wanted index is
    // out of range.
    void insertForm(int index, const QString &caption, QWidget *form)
    {
        const int i = insertTab(index, caption);
        m_forms[i] = form;
    }

protected:
    // Keeps entry i of m_forms on tab i: with forms A and B, an insertion at 0 gives null, A, B
    // until insertForm fills the gap.
    void tabInserted(int index) override { m_forms.insert(index, nullptr); }
    void tabRemoved(int index) override { m_forms.removeAt(index); }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            // Away from the tabs tabAt gives -1, for which formOf returns null. The event still
            // counts as handled, so the base class shows no hint of its own.
            if (QWidget *form = formOf(tabAt(help->pos())))
                QToolTip::showText(help->globalPos(), form->windowTitle(), this);
            return true;
        }
        return QTabBar::event(e);
    }

private:
    // An entry turns null by itself when its form is destroyed; the tab stays until it is removed.
    QList<QPointer<QWidget>> m_forms;
};

QPointer<QWidget> anaForm;
QPointer<TFormSekmeleri> sekmeler;

TFormSekmeleri *bar()
{
    return sekmeler.data();
}

// Places the bar by the kind of main form: a bottom tool bar on a main window, the end of a box
// layout, else a strip at the lower edge. On a form 600 pixels high that strip starts at y = 575.
void yerlestir(TFormSekmeleri *tabs, QWidget *main)
{
    if (auto *window = qobject_cast<QMainWindow *>(main)) {
        auto *holder = new QToolBar(window);
        holder->setObjectName(QStringLiteral("PCFormsBar"));
        holder->setMovable(false);
        holder->setFloatable(false);
        holder->addWidget(tabs);
        window->addToolBar(Qt::BottomToolBarArea, holder);
        return;
    }
    if (auto *box = qobject_cast<QBoxLayout *>(main->layout())) {
        box->addWidget(tabs);
        return;
    }
    tabs->setGeometry(0, main->height() - 25, main->width(), 25);
    tabs->show();
}

} // namespace

void AnaFormAyarla(QWidget *mainForm)
{
    anaForm = mainForm;
}

QWidget *AnaForm()
{
    if (anaForm)
        return anaForm;
    // The main window found here is not remembered, so a later AnaFormAyarla still takes effect.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

QWidget *KabukFormu()
{
    for (const char *name : {"FMain", "FMainS", "FZOQMain"})
        if (QWidget *w = UygulamaFormuBul(QString::fromLatin1(name)))
            return w;
    return AnaForm();
}

QTabBar *FormSekmeleri()
{
    return bar();
}

QWidget *FormSekmesininFormu(int index)
{
    return bar() ? bar()->formOf(index) : nullptr;
}

void FormSekmeleriniHazirla()
{
    QWidget *main = AnaForm();
    if (!main)
        return;
    // The bar is looked up on the present main form at each call, so after a change of main form
    // new tabs go to a bar on the new one.
    if (auto *existing = main->findChild<TFormSekmeleri *>(QStringLiteral("PCForms"))) {
        sekmeler = existing;
        return;
    }
    auto *tabs = new TFormSekmeleri(main);
    yerlestir(tabs, main);
    sekmeler = tabs;
}

void FormSekmesiEkle(const QString &caption, QWidget *form)
{
    FormSekmeleriniHazirla();
    // A form that already has a tab gets no second one, and its tab is not selected either. Making
    // the new tab current does not show the form, as only a click does that.
    if (!bar() || bar()->indexOf(form) >= 0)
        return;
    bar()->insertForm(0, caption, form);
    bar()->setCurrentIndex(0);
}

void FormSekmeBasligiYaz(const QString &caption, QWidget *form)
{
    FormSekmeleriniHazirla();
    if (!bar())
        return;
    const int i = bar()->indexOf(form);
    if (i < 0)
        return;
    // The first dash counts, and the 20 characters include it: "AB-" followed by 30 characters
    // keeps "AB-" and the next 19, 22 in all.
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    bar()->setTabText(i, dash < 0 ? caption : caption.left(dash) + caption.mid(dash, 20));
}

void FormSekmesiniSec(QWidget *form)
{
    if (!bar())
        return;
    const int i = bar()->indexOf(form);
    if (i >= 0)
        bar()->setCurrentIndex(i);
}

// The form must still be alive, because its window title is read even when it has no tab.
void FormSekmesiniKaldir(QWidget *form)
{
    if (!bar())
        return;
    try {
        const int i = bar()->indexOf(form);
        if (i >= 0)
            bar()->removeTab(i);
        const QString caption = form->windowTitle();
        for (int j = 0; j < bar()->count(); ++j) {
            if (bar()->tabText(j) == caption) {
                bar()->removeTab(j);
                break;
            }
        }
    } catch (const std::exception &e) {
        MesajVer(QString::fromLocal8Bit(e.what()));
    }
}

void PCFFormShow()
{
    if (!bar() || bar()->currentIndex() < 0)
        return;
    const int i = bar()->currentIndex();
    QWidget *form = bar()->formOf(i);
    auto *base = qobject_cast<TFormML *>(form);
    // The cast gives null for a form not derived from TFormML; such a form is tested only for
    // being gone.
    if (!form || (base && base->Yikiliyor())) {
        bar()->removeTab(i);
        return;
    }
    PencereyiGoster(form);
}

void ShowNavForm(QObject *sender)
{
    if (!sender)
        return;
    // Nothing is created here: a name without a live form is ignored.
    QWidget *form = UygulamaFormuBul(sender->objectName().mid(4));
    if (!form)
        return;
    PencereyiGoster(form);
}

void StdMenuReport(QObject *) {}

void KisayolAyarla(QAction *button)
{
    if (!button)
        return;
    // The button's text at the time of the call decides which setting is read: "Yeni" reads
    // "Standart Form Yeni Kısayolu".
    const QString stored = ParamGetir(QStringLiteral("Sistem"),
                                      QStringLiteral("Standart Form ") + button->text() + QStringLiteral(" Kısayolu"),
                                      QString());
    if (stored.isEmpty())
        return;
    button->setShortcut(QKeySequence::fromString(stored, QKeySequence::PortableText));
    // The shortcut is appended to the present hint, so call this once per button.
    button->setToolTip(button->toolTip() + QStringLiteral(" (") + stored + QLatin1Char(')'));
}
