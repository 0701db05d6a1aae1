/*
 * Translates the captions, item lists and tab texts of a form in place, and collects the same
 * texts for the dictionary. FormuCevir visits the objects below a component; for each text it
 * finds the Turkish source, looks that up, writes the result and records both. Because every
 * lookup starts from the source, a form can be translated repeatedly without feeding a translation
 * back into the dictionary. FormKelimeleriniEkle takes the same sources, joined the same way, so
 * that later lookups match the entries it makes.
 */
#include "lang/LangDict.h"

#include "formml/FormMLU.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

// Each translated text keeps its Turkish source in two dynamic properties of its object:
// the source and the text last written from it. A text that still reads as last written
// is translated again from its source; any other text was set by code since, and becomes
// the new source.

namespace {

// The aspect ("caption", "items" or "title") keeps the different texts of one object apart.
QByteArray sourceProperty(const char *aspect)
{
    return QByteArrayLiteral("_corvana_kaynak_") + aspect;
}

QByteArray shownProperty(const char *aspect)
{
    return QByteArrayLiteral("_corvana_yazilan_") + aspect;
}

// Say "Kaydet" was written as "Save". While the object still reads "Save" the source is "Kaydet";
// once code sets "Sil", the texts differ and "Sil" is the source. An object not yet translated has
// no record, and its current text is the source.
QString sourceOf(const QObject *o, const char *aspect, const QString &current)
{
    const QVariant shown = o->property(shownProperty(aspect));
    if (shown.isValid() && shown.toString() == current)
        return o->property(sourceProperty(aspect)).toString();
    return current;
}

// The second text must be exactly what the object now shows; otherwise sourceOf takes the
// translation for a new source.
void remember(QObject *o, const char *aspect, const QString &source, const QString &shown)
{
    o->setProperty(sourceProperty(aspect), source);
    o->setProperty(shownProperty(aspect), shown);
}

// An object without the property is not excluded. The mark covers that object alone, not its
// children.
bool excluded(const QObject *o)
{
    return o->property("ceviriDisi").toBool();
}

// A caption's translation, or the source when the dictionary gives nothing.
QString captionOf(const QString &source)
{
    if (source.trimmed().isEmpty())
        return source;
    const QString t = MetniCevir(source, false);
    return t.trimmed().isEmpty() ? source : t;
}

// The kinds of object here have to agree with hasCaption and setRawCaption: a kind missing from
// one of them would be read but not written, or not visited.
QString rawCaption(const QObject *o)
{
    if (auto *l = qobject_cast<const QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        return g->title();
    if (auto *m = qobject_cast<const QMenu *>(o))
        return m->title();
    if (auto *a = qobject_cast<const QAction *>(o))
        return a->isSeparator() ? QString() : a->text();
    return {};
}

bool hasCaption(const QObject *o)
{
    if (auto *a = qobject_cast<const QAction *>(o))
        return !a->isSeparator();
    return qobject_cast<const QLabel *>(o) || qobject_cast<const QAbstractButton *>(o) ||
           qobject_cast<const QGroupBox *>(o) || qobject_cast<const QMenu *>(o);
}

void setRawCaption(QObject *o, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(text);
    else if (auto *m = qobject_cast<QMenu *>(o))
        m->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
}

void translateCaption(QObject *o)
{
    const QString current = rawCaption(o);
    const QString source = sourceOf(o, "caption", current);
    if (source.trimmed().isEmpty())
        return;
    const QString t = captionOf(source);
    // Written only when it differs, but recorded either way, so that the source is known even if
    // the translation reads the same.
    if (t != current)
        setRawCaption(o, t);
    remember(o, "caption", source, t);
}

// An item list is looked up as one caption: the items joined with ",". A translation
// with fewer parts leaves the remaining items as they are.
QStringList translateList(QObject *o, const QStringList &items)
{
    const QString current = items.join(QLatin1Char(','));
    const QString source = sourceOf(o, "items", current);
    if (source.trimmed().isEmpty())
        return items;
    const QString t = MetniCevir(source, false);
    // Starts from the source's parts, not from the items shown: when the dictionary gives nothing,
    // a list translated earlier goes back to Turkish.
    QStringList result = source.split(QLatin1Char(','));
    if (!t.trimmed().isEmpty() && t != source)
        result = t.split(QLatin1Char(','));
    remember(o, "items", source, result.join(QLatin1Char(',')));
    return result;
}

void translateCombo(QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    const QStringList parts = translateList(c, items);
    if (parts == items)
        return;
    // With equal counts the texts are replaced in place, which keeps the current index and the
    // data of each item.
    if (parts.size() == items.size()) {
        for (int i = 0; i < parts.size(); ++i)
            c->setItemText(i, parts[i]);
        return;
    }
    const int index = c->currentIndex();
    c->clear();
    c->addItems(parts);
    c->setCurrentIndex(qMin(index, c->count() - 1));
}

void translateTabs(QTabBar *bar)
{
    QStringList tabs;
    for (int i = 0; i < bar->count(); ++i)
        tabs << bar->tabText(i);
    const QStringList parts = translateList(bar, tabs);
    for (int i = 0; i < bar->count() && i < parts.size(); ++i)
        bar->setTabText(i, parts[i]);
}

void translateOne(QObject *o)
{
    if (excluded(o))
        return;
    if (hasCaption(o))
        translateCaption(o);
    // Tool tips are not translated; with a foreign interface they are removed.
    if (auto *w = qobject_cast<QWidget *>(o); w && !w->toolTip().isEmpty())
        w->setToolTip(QString());
    if (auto *c = qobject_cast<QComboBox *>(o))
        translateCombo(c);
    else if (auto *t = qobject_cast<QTabWidget *>(o))
        translateTabs(t->tabBar());
    else if (auto *b = qobject_cast<QTabBar *>(o); b && !qobject_cast<QTabWidget *>(b->parent()))
        translateTabs(b);
}

QStringList itemsOf(const QObject *o)
{
    QStringList items;
    if (auto *c = qobject_cast<const QComboBox *>(o)) {
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
    } else if (auto *t = qobject_cast<const QTabWidget *>(o)) {
        for (int i = 0; i < t->count(); ++i)
            items << t->tabText(i);
    }
    return items;
}

} // namespace

QString Baslik(const QObject *o)
{
    return o ? rawCaption(o) : QString();
}

// Gives the recorded source when it differs from the text shown. Otherwise nothing useful is
// recorded, or both read the same, and the dictionary is searched backwards from the caption.
QString KaynakBaslik(QObject *o)
{
    if (!o)
        return {};
    const QString current = rawCaption(o);
    const QString source = sourceOf(o, "caption", current);
    return source != current ? source : SozluktenGeriCevir(current);
}

// For captions whose source the caller knows. Recording it lets a later FormuCevir start from that
// source and not from the caption written here.
void BaslikYaz(QObject *o, const QString &caption, const QString &source)
{
    setRawCaption(o, caption);
    remember(o, "caption", source, caption);
}

void FormuCevir(QObject *component)
{
    if (!YabanciArayuz || !component)
        return;
    TakipYaz(QStringLiteral("Translate Start  "));
    // For a menu the captions of its own actions are translated, and the function ends there,
    // without the search through children.
    if (auto *menu = qobject_cast<QMenu *>(component)) {
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                translateCaption(a);
        TakipYaz(QStringLiteral("Translate End  "));
        return;
    }
    // Finds children at every depth but not the component itself, which is why a window title
    // needs the separate step below.
    for (QObject *o : component->findChildren<QObject *>())
        translateOne(o);
    TakipYaz(QStringLiteral("Translate End  "));
    if (SinifindenMi(component, "TFSimple")) {
        auto *w = static_cast<QWidget *>(component);
        // The title has its own aspect, so its record does not mix with a caption's.
        const QString source = sourceOf(w, "title", w->windowTitle());
        const QString t = captionOf(source);
        w->setWindowTitle(t);
        remember(w, "title", source, t);
    }
}

// Enters the Turkish sources of a form's texts into the dictionary. As they come from sourceOf,
// this also works on a form that is currently shown translated.
void FormKelimeleriniEkle(QObject *component)
{
    // Entries need a language to be translated into, so Turkish, in either letter case, and a
    // blank code are reported as an error.
    if (DilKodu.toUpper() == QLatin1String("TR") || DilKodu.trimmed().isEmpty())
        HataVer(QStringLiteral("Lütfen Önce Bir Dil Seçiniz."));
    BekleFormuGoster(component->objectName() + QStringLiteral(" is translated now..."));
    for (QObject *o : component->findChildren<QObject *>()) {
        if (excluded(o))
            continue;
        if (hasCaption(o))
            SozlugeEkle(sourceOf(o, "caption", rawCaption(o)), false, QString());
        const QStringList items = itemsOf(o);
        // A tab widget's texts are translated, and their Turkish source kept, on its tab bar.
        QObject *holder = o;
        if (auto *t = qobject_cast<QTabWidget *>(o))
            holder = t->tabBar();
        // The whole list is one entry, joined as translateList looks it up: "Evet" and "Hayır" go
        // in as "Evet,Hayır". Another separator here would make that lookup miss.
        if (!items.isEmpty())
            SozlugeEkle(sourceOf(holder, "items", items.join(QLatin1Char(','))), false, QString());
    }
}
