// The generic list form's rights and the enabling of its record actions.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "opener/YetkiEditoru.h"
#include "sdm/FormYetkileri.h"
#include "sdm/QueryHelpers.h"

#include <QAction>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>

namespace {

struct HakEylemi {
    QAction *TFStdDev::*eylem;
    const char *kod;
    bool TFStdDev::*bayrak;
};

// The actions the rights codes "2" to "9" switch, and the flags that copy them.
const HakEylemi kHakEylemleri[] = {
    {&TFStdDev::AEkle, YetkiEkle, &TFStdDev::YetkiEkle},       {&TFStdDev::AYenile, YetkiYenile, &TFStdDev::YetkiYenile},
    {&TFStdDev::ASil, YetkiSil, &TFStdDev::YetkiSil},          {&TFStdDev::ASec, YetkiSec, &TFStdDev::YetkiSec},
    {&TFStdDev::ACogalt, YetkiCogalt, &TFStdDev::YetkiCogalt}, {&TFStdDev::AYazdir, YetkiYazdir, &TFStdDev::YetkiYazdir},
    {&TFStdDev::AListele, YetkiRapor, &TFStdDev::YetkiListele}, {&TFStdDev::ADetay, YetkiDetay, &TFStdDev::YetkiDetay},
};

// The menu code of the item at position p (from 1): p, and "9" from the ninth item on.
QString menuKodu(int p)
{
    return QString::number(qMin(p, 9));
}

} // namespace

void TFStdDev::eylemleriBagla()
{
    bagla(AYetkiler, &TFStdDev::AYetkilerExecute);
    bagla(AYetkiler2, &TFStdDev::AYetkilerExecute);
    bagla(AEkle, &TFStdDev::AEkleExecute);
    bagla(AYenile, &TFStdDev::AYenileExecute);
    bagla(AGor, &TFStdDev::AGorExecute);
    bagla(ASil, &TFStdDev::ASilExecute);
    bagla(ACogalt, &TFStdDev::ACogaltExecute);
    bagla(ASec, &TFStdDev::ASecExecute);
    bagla(AKaydet, &TFStdDev::AKaydetExecute);
    bagla(AZorunlu, &TFStdDev::AZorunluExecute);
    bagla(AIlkKayit, &TFStdDev::AIlkKayitExecute);
    bagla(ASonKayit, &TFStdDev::ASonKayitExecute);
    bagla(AOnceki, &TFStdDev::AOncekiExecute);
    bagla(ASonraki, &TFStdDev::ASonrakiExecute);
    bagla(ARecSatirSil, &TFStdDev::ARecSatirSilExecute);
    bagla(ADYenile, &TFStdDev::ADYenileExecute);
    bagla(AOtoEdit, &TFStdDev::AOtoEditExecute);
    bagla(ABelgeler, &TFStdDev::ABelgelerExecute);
    bagla(AFormTasKaydet, &TFStdDev::ListeAlanlariniKaydet);
    bagla(AKolonTasSifirla, &TFStdDev::AKolonTasSifirlaExecute);
    bagla(AFormSil, &TFStdDev::AFormSilExecute);
    // Ctrl+Alt+Y is the base form's window shortcut, which this form answers with its own
    // rights command (FormKeyUp); the menu item only names the key.
    AYetkiler2->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Y));
    AYetkiler2->setShortcutContext(Qt::WidgetShortcut);
}

void TFStdDev::Yetkilendirme(const QString &UG, const QString &FC, QMenuBar *SMenu)
{
    for (const HakEylemi &h : kHakEylemleri)
        this->*h.bayrak = true;
    if (YetkiKontroluAktif) {
        for (const HakEylemi &h : kHakEylemleri)
            this->*h.bayrak = YetkiVarmi(UG, FC, QString::fromLatin1(h.kod));
        if (SMenu) {
            const QString menuAnahtari = FC + QStringLiteral(" MENU");
            int p = 0;
            for (QAction *item : SMenu->actions())
                item->setEnabled(YetkiVarmi(UG, menuAnahtari, menuKodu(++p)));
        }
    }
    // An action whose handler is not there yet stays off whatever the right.
    for (const HakEylemi &h : kHakEylemleri)
        (this->*h.eylem)->setEnabled(this->*h.bayrak && m_bagliEylemler.contains(this->*h.eylem));
    if (!TSR) {
        DBG->setEditing(AYenile->isEnabled(), AEkle->isEnabled(), AEkle->isEnabled());
        dsDBG->AutoEdit = AYenile->isEnabled();
    }
    eylemGuncellemesiIste();
}

void TFStdDev::FormKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers mods = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Y && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        AYetkilerExecute();
        return;
    }
    TFormML::FormKeyUp(key, shift);
}

bool TFStdDev::yetkiEditorunuAc()
{
    const QString caption = YetkiAnahtari();
    return YetkiEditorunuAc(caption, QStringLiteral("(FORM=") + TirnakEkle(caption) + QStringLiteral(" OR FORM=") +
                                         TirnakEkle(caption + QStringLiteral(" Menu")) + QLatin1Char(')'));
}

void TFStdDev::AYetkilerExecute()
{
    if (yetkiEditorunuAc())
        YetkiHafizasiniTemizle();
}

void TFStdDev::YetkiTanmlar1Click()
{
    yetkiEditorunuAc();
}

// ---- enabling ---------------------------------------------------------------------------------

// The enabling depends on the state and cursor of the datasets and on the page in front: it
// is worked out again once the event that changed them has been handled.
void TFStdDev::eylemGuncellemesiIste()
{
    if (m_guncellemeBekliyor)
        return;
    m_guncellemeBekliyor = true;
    QTimer::singleShot(0, this, [this] { EylemleriGuncelle(); });
}

void TFStdDev::veriKumesiniIzle(DataSet *d)
{
    if (!d || m_izlenenler.contains(d))
        return;
    m_izlenenler << d;
    connect(d, &DataSet::stateChanged, this, &TFStdDev::eylemGuncellemesiIste);
    connect(d, &DataSet::dataReset, this, &TFStdDev::eylemGuncellemesiIste);
    connect(d, &DataSet::rowInserted, this, &TFStdDev::eylemGuncellemesiIste);
    connect(d, &DataSet::rowRemoved, this, &TFStdDev::eylemGuncellemesiIste);
    connect(d, &DataSet::currentRowChanged, this, &TFStdDev::eylemGuncellemesiIste);
}

void TFStdDev::EylemleriGuncelle()
{
    m_guncellemeBekliyor = false;
    AEkleUpdate();
    AYenileUpdate();
    ASilUpdate();
    ACogaltUpdate();
    ASecUpdate();
    AKaydetUpdate();
    ADetayUpdate();
    AIlkKayitUpdate();
    ASonKayitUpdate();
}

bool TFStdDev::degisiklikIzinli(TUpdateKind kind) const
{
    if (!tGrid)
        return false;
    if (const auto *dd = qobject_cast<const TDDSet *>(tGrid))
        return dd->eAllowedUpdateKinds.testFlag(kind);
    return true;
}

bool TFStdDev::mevcutKayitVar() const
{
    return tGrid && tGrid->Active() && !tGrid->IsEmpty();
}

bool TFStdDev::kayitSatirlariGorunur() const
{
    return TSR && RDBD && !RDBD->isHidden();
}

void TFStdDev::AEkleUpdate()
{
    const int page = AktifSayfa();
    AEkle->setEnabled(YetkiEkle && degisiklikIzinli(ukInsert) &&
                      (page == 0 || (page == 1 && kayitSatirlariGorunur())));
}

void TFStdDev::AYenileUpdate()
{
    AYenile->setEnabled(YetkiYenile && mevcutKayitVar() && degisiklikIzinli(ukModify) &&
                        !(tGrid && tGrid->isEditing()));
}

// Delete and copy work on the list's current row, or on the record lines while they are
// in front and may be changed.
bool TFStdDev::satirIslemiYapilabilir(bool right, TUpdateKind kind) const
{
    return (right && listedeGeziliyor() && degisiklikIzinli(kind)) ||
           (degisiklikIzinli(ukModify) && AktifSayfa() == 1 && kayitSatirlariGorunur());
}

bool TFStdDev::listedeGeziliyor() const
{
    return mevcutKayitVar() && tGrid->State() == TDataSetState::dsBrowse;
}

void TFStdDev::ASilUpdate()
{
    ASil->setEnabled(satirIslemiYapilabilir(YetkiSil, ukDelete));
}

void TFStdDev::ACogaltUpdate()
{
    ACogalt->setEnabled(satirIslemiYapilabilir(YetkiCogalt, ukInsert));
}

void TFStdDev::ASecUpdate()
{
    ASec->setEnabled(YetkiSec && listedeGeziliyor());
}

void TFStdDev::AKaydetUpdate()
{
    AKaydet->setEnabled(YetkiYenile && tGrid &&
                        (tGrid->isEditing() ||
                         (tGrid->LockType() == TLockType::ltBatchOptimistic && AktifSayfa() == 1)));
}

void TFStdDev::ADetayUpdate()
{
    // A form whose design has no detail page has nothing to show for it.
    ADetay->setEnabled(YetkiDetay && TSD && AktifSayfa() != 2);
}

void TFStdDev::AIlkKayitUpdate()
{
    const bool basta = !tGrid || !tGrid->Active() || tGrid->RecNo() <= 1;
    AIlkKayit->setEnabled(!basta);
    AOnceki->setEnabled(!basta);
}

void TFStdDev::ASonKayitUpdate()
{
    const bool sonda = !tGrid || !tGrid->Active() || tGrid->RecNo() >= tGrid->RecordCount();
    ASonKayit->setEnabled(!sonda);
    ASonraki->setEnabled(!sonda);
}
