/*
 * Opens forms from their registered classes. FormAc shows a form in a tab, reusing an open one of
 * the same name, or runs it modally; ModalFormAc and SecimFormuAc create one for a single modal
 * use through openForOneUse. Each creates forms with olustur, passes filter and sender on through
 * fields of the form, and tests the group's rights before showing while YetkiKontroluAktif is on.
 * After a modal run or a refusal the caller's pointer is null; after a tab opening it points to
 * the form.
 */
#include "opener/FormAc.h"

#include "formml/FormMLU.h"
#include "formml/ModalCalistir.h"
#include "opener/FormSekmeleri.h"
#include "opener/ListeFormu.h"
#include "opener/PencereGoster.h"
#include "sdm/FileLogs.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/TFSDM.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QStackedWidget>
#include <QTabWidget>

QString YetkiFormBasligi;

namespace {

QHash<QString, FormSinifi> &registry()
{
    // Built on first use, so a class that registers itself during program start finds the table
    // ready, whatever the order of the source files.
    static QHash<QString, FormSinifi> r;
    return r;
}

QString grup()
{
    return FSDM ? FSDM->UserG : QString();
}

// The key of the form's rights: a base form may keep it apart from the caption it shows.
QString yetkiAnahtari(const QWidget *form)
{
    if (const auto *base = qobject_cast<const TFormML *>(form))
        return base->YetkiAnahtari();
    return form->windowTitle();
}

// The page control "PC" of a form shows the page.
void sayfaGoster(QWidget *form, int index)
{
    // Forms build their pages with either widget under the same object name, so both kinds are
    // tried.
    if (auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("PC")))
        tabs->setCurrentIndex(index);
    else if (auto *stack = form->findChild<QStackedWidget *>(QStringLiteral("PC")))
        stack->setCurrentIndex(index);
}

bool sayfaKontroluVar(QWidget *form)
{
    return form->findChild<QWidget *>(QStringLiteral("PC")) != nullptr;
}

// Creates the form under its component name (the one it gave itself, else `name`) and
// runs its create event.
QWidget *olustur(const FormSinifi &sinif, const QString &name, bool rename)
{
    QWidget *w = sinif.olustur();
    // FormAc forces its upper case name so that UygulamaFormuBul finds the form next time.
    // openForOneUse keeps the form's own name, which ModalFormAc compares with FLogin.
    if (rename || w->objectName().isEmpty())
        w->setObjectName(name);
    if (auto *base = qobject_cast<TFormML *>(w))
        base->Hazirla();
    return w;
}

int modalGoster(QWidget *form)
{
    if (auto *base = qobject_cast<TFormML *>(form))
        return base->ShowModal();
    if (auto *dialog = qobject_cast<QDialog *>(form))
        return ModalCalistir(*dialog);
    form->show();
    return 0;
}

// The refusal of the modal openers, written without Turkish letters.
QString modalRetMetni(const QWidget *form)
{
    if (!OzelYetkiYokMesaji.isEmpty())
        return OzelYetkiYokMesaji;
    return grup() + QStringLiteral(" Kodlu Grup veya Kullanicinin ") + form->windowTitle() +
           QStringLiteral(" Formunu Acma Yetkisi Yok");
}

void filtreEkle(ListeFormu *liste, const QString &filter)
{
    const QString current = liste->ListeFiltresi();
    // The parts are joined as they stand: A=1 and B=2 give A=1 AND B=2. A filter that contains OR
    // has to bring its own parentheses.
    liste->ListeFiltresiYaz(current.isEmpty() ? filter : current + QStringLiteral(" AND ") + filter);
}

// Creates a form for one modal use and returns what `use` returns; the form is freed
// afterwards, also when `use` throws.
template <typename Use>
int openForOneUse(const FormSinifi &sinif, QPointer<QWidget> &form, Use use)
{
    // The class name without its first letter serves as the form name: TFLCTuru gives FLCTuru.
    QWidget *w = olustur(sinif, sinif.ad.mid(1), false);
    form = w;
    int result = 0;
    try {
        result = use(w);
    } catch (...) {
        // The pointer is asked again because QPointer turns null when the form was deleted while
        // in use; w would still hold the old address.
        FormuSerbestBirak(form.data());
        form = nullptr;
        throw;
    }
    FormuSerbestBirak(form.data());
    form = nullptr;
    return result;
}

} // namespace

QString FormSinifi::sinifAdi(const char *qualified)
{
    const QString name = QString::fromLatin1(qualified);
    // Keeps what follows the last colon: A::TFLogin2 gives TFLogin2. Without a colon lastIndexOf
    // returns -1, so the whole name is kept.
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

void FormSinifiKaydet(const FormSinifi &sinif)
{
    // A second registration under the same name replaces the first.
    registry().insert(sinif.ad, sinif);
}

const FormSinifi *FormSinifiBul(const QString &className)
{
    const auto it = registry().constFind(className);
    // The result points into the table, so it is meant for use at once and not to be kept across a
    // later registration.
    return it == registry().constEnd() ? nullptr : &*it;
}

QWidget *UygulamaFormuBul(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        // A form that is being destroyed can still be among the top level widgets; it must not be
        // handed out again.
        if (auto *base = qobject_cast<TFormML *>(w); base && base->Yikiliyor())
            continue;
        return w;
    }
    return nullptr;
}

int FormAc(const FormSinifi &sinif, QPointer<QWidget> &form, int mode, const QString &filter, bool modal,
           QWidget *sender)
{
    // TFLogin2 becomes FLOGIN2; the same spelling is used for creating and for finding the form.
    const QString name = sinif.ad.mid(1).toUpper();
    // Without the tabbed main window every opening is modal, whatever the caller asked for.
    const bool modalCalisma = modal || !MDISistemAktif;

    if (!modalCalisma) {
        FormSekmeleriniHazirla();
        if (QWidget *open = UygulamaFormuBul(name)) {
            form = open;
            if (auto *liste = dynamic_cast<ListeFormu *>(open)) {
                // The list is read again only when the filter differs, so going back to an open
                // tab with the same filter costs no query.
                if (liste->ListeFiltresi() != filter) {
                    liste->ListeFiltresiYaz(filter);
                    liste->ListeyiKapat();
                    liste->ListeyiAc();
                }
                if (mode == 1)
                    liste->ListeDuzenle();
            }
            PencereyiGoster(open);
            FormSekmesiniSec(open);
            return 0;
        }
    } else {
        // A form of that name that is showing modally is in use (the rights editor opening
        // the rights editor for itself): it stays, and this opening gets a form of its own.
        QWidget *open = UygulamaFormuBul(name);
        if (open && !open->isModal())
            FormuSerbestBirak(open);
        form = nullptr;
    }

    QWidget *w = UygulamaFormuBul(name);
    if (w && !w->isModal()) {
        // A form found again is hidden while its filter and mode are set, and shown at the end
        // like a new one.
        w->hide();
    } else {
        w = olustur(sinif, name, true);
    }
    form = w;

    auto *base = qobject_cast<TFormML *>(w);
    auto *liste = dynamic_cast<ListeFormu *>(w);
    auto *diyalog = dynamic_cast<DiyalogFormu *>(w);
    if (liste && liste->GenelListeFormu())
        liste->OrgEFilter = filter;
    if (base) {
        base->FCSRFilitre = filter;
        base->FCSRSender = sender;
    }
    SubeKosulunuAyarla();
    // Adding (-1) and editing (1) both give 1 here, mode 0 gives 0.
    if (liste && sayfaKontroluVar(w))
        liste->AP = qAbs(mode);
    if (liste)
        liste->Modal = modalCalisma;
    // A dialog is told what the caller asked for, while a list above also counts as modal when
    // there is no tabbed window.
    if (diyalog)
        diyalog->Modal = modal;

    // The company login is exempt because it runs before a user, and so a group, is known. A list
    // in mode 0 needs AcmaYetkisiVarmi; for adding or editing either of the two other rights is
    // enough. Forms that are not lists need YenilemeYetkisiVarmi, except in the spa program.
    bool allowed = true;
    if (YetkiKontroluAktif && sinif.ad != QLatin1String("TFLogin2")) {
        const QString key = yetkiAnahtari(w);
        if (liste)
            allowed = mode == 0 ? AcmaYetkisiVarmi(grup(), key)
                                : YenilemeYetkisiVarmi(grup(), key) || SecmeYetkisiVarmi(grup(), key);
        else
            allowed = ProgramTuru == ProgramTuruSpa ? AcmaYetkisiVarmi(grup(), key) : YenilemeYetkisiVarmi(grup(), key);
    }
    if (!allowed) {
        // The text is put together before the form is released because it reads the form's title.
        const QString text = OzelYetkiYokMesaji.isEmpty()
                                 ? grup() + QStringLiteral(" Kodlu Grup veya Kullanıcının ") + w->windowTitle() +
                                       QStringLiteral(" Formunu Açma Yetkisi Yok")
                                 : OzelYetkiYokMesaji;
        FormuSerbestBirak(w);
        form = nullptr;
        MesajVer(text);
        return 0;
    }

    // Kept so that the list gets its own filter back after a modal run.
    const QString filterBefore = liste ? liste->ListeFiltresi() : QString();
    int result = 0;
    bool show = true;
    // Emptied before showing, so that no selection from an earlier form is left for the caller.
    SecilenKayit.clear();
    if (liste) {
        if (mode == -1) {
            // A condition that is never true opens the list without rows, so a record can be added
            // without loading the table.
            liste->ListeFiltresiYaz(QStringLiteral("1=0"));
            liste->ListeyiKapat();
            liste->ListeyiAc();
            liste->ListeEkle();
        } else if (mode == 1) {
            liste->ListeFiltresiYaz(filter);
            liste->ListeyiKapat();
            liste->ListeyiAc();
            if (liste->ListeDuzenlenebilir())
                liste->ListeDuzenle();
            // With no row to edit there is nothing to show: the user is warned and the result
            // stays 0.
            if (liste->ListeBos()) {
                UyariVer(QStringLiteral("Aradığınız kayıt bulunmadı ! (") + liste->ListeKomutMetni() + QLatin1Char(')'));
                show = false;
            }
        } else if (!filter.isEmpty()) {
            // The filter is added to the list's own one, not put in its place as in mode 1. An
            // open list is closed first because its rows belong to the old filter.
            if (liste->ListeAcik())
                liste->ListeyiKapat();
            filtreEkle(liste, filter);
        }
    } else {
        KullaniciListesineEkle(w->windowTitle());
    }
    if (show) {
        if (modalCalisma) {
            result = modalGoster(w);
        } else {
            PencereyiGoster(w);
            FormSekmesiEkle(w->windowTitle(), w);
        }
    }
    if (modalCalisma) {
        // The form may have been deleted during the modal run, and then liste is no longer valid;
        // the null test on the pointer covers that.
        if (form && liste)
            liste->ListeFiltresiYaz(filterBefore);
        auto *still = form.data();
        // A form already being destroyed is not released a second time.
        if (still && !(qobject_cast<TFormML *>(still) && static_cast<TFormML *>(still)->Yikiliyor()))
            FormuSerbestBirak(still);
        form = nullptr;
    }
    return result;
}

int ModalFormAc(const FormSinifi &sinif, QPointer<QWidget> &form, int pageIndex, QWidget *sender)
{
    return openForOneUse(sinif, form, [&](QWidget *w) {
        if (sayfaKontroluVar(w))
            sayfaGoster(w, pageIndex);
        auto *base = qobject_cast<TFormML *>(w);
        bool allowed = true;
        if (YetkiKontroluAktif && base) {
            const QString key = yetkiAnahtari(w);
            allowed = pageIndex == 0 ? AcmaYetkisiVarmi(grup(), key) : YenilemeYetkisiVarmi(grup(), key);
            // The login has to open before any group has rights.
            if (w->objectName() == QLatin1String("FLogin"))
                allowed = true;
        }
        if (base && sender)
            base->FCSRSender = sender;
        if (allowed)
            return modalGoster(w);
        MesajVer(modalRetMetni(w));
        return 0;
    });
}

int SecimFormuAc(const FormSinifi &sinif, QPointer<QWidget> &form, const QString &filter, QWidget *sender)
{
    return openForOneUse(sinif, form, [&](QWidget *w) {
        int result = 0;
        auto *liste = dynamic_cast<ListeFormu *>(w);
        auto *base = qobject_cast<TFormML *>(w);
        if (liste) {
            if (liste->GenelListeFormu()) {
                if (base)
                    base->FCSRFilitre = filter;
                liste->Modal = true;
            }
            // Set before the form is shown; after the run Secildi tells whether a record was
            // chosen.
            liste->SecModu = true;
            liste->AP = 0;
            sayfaGoster(w, 0);
        }
        if (base)
            base->FCSRSender = sender;
        bool allowed = true;
        if (YetkiKontroluAktif) {
            const QString key = yetkiAnahtari(w);
            allowed = liste ? AcmaYetkisiVarmi(grup(), key) : YenilemeYetkisiVarmi(grup(), key);
        }
        // filtreEkle always appends, so an empty filter would leave an AND with nothing behind it.
        // With this text A=1 becomes A=1 AND 1=1, which changes nothing.
        const QString f = filter.isEmpty() ? QStringLiteral(" 1=1 ") : filter;
        if (allowed) {
            SecilenKayit.clear();
            if (liste)
                filtreEkle(liste, f);
            else
                KullaniciListesineEkle(w->windowTitle());
            result = modalGoster(w);
            // 99 tells the caller that a record was chosen, whatever modal result the form closed
            // with; after a refusal the result stays 0.
            if (liste && liste->Secildi)
                result = 99;
        } else {
            MesajVer(modalRetMetni(w));
        }
        return result;
    });
}
