// The generic list form's tools: the forms they open (record history, settings, rights,
// manual, dictionary, address book), the calculator, and the level check of the operations
// submenu. araclariKur binds the exports, the import, the printout and the tools.
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/DataSet.h"
#include "db/SqliteExtensions.h"
#include "grid/DataGrid.h"
#include "lang/LangDict.h"
#include "opener/FormAc.h"
#include "opener/SifreSor.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Opens a form registered by class name through the form opener, modally on its list
// page; without the form in the program a message says so.
void formuAc(const QString &className, const QString &filter, const QString &missing)
{
    const FormSinifi *sinif = FormSinifiBul(className);
    if (!sinif) {
        MesajVer(missing);
        return;
    }
    // The opener fills this handle; a QPointer turns null by itself if the form is deleted.
    QPointer<QWidget> form;
    FormAc(*sinif, form, 0, filter, true, nullptr);
}

// The table a dataset writes to: a TDDSet's own rule, else the word after FROM.
QString tabloAdi(const DataSet &data)
{
    // The cast gives null for any other kind of dataset, which then falls through to its command
    // text.
    if (const auto *dd = qobject_cast<const TDDSet *>(&data))
        return dd->TableNameFind();
    return tableNameAfterFrom(data.CommandText());
}

} // namespace

// The menu of bbislem and RDBDGezgin must exist before this runs, because actions are added to
// them here. AKayitGecmisi and AKayitGecmisi2 share one handler.
void TFStdDev::araclariKur()
{
    bagla(AExceleGonder, &TFStdDev::AExceleGonderExecute);
    bagla(AHTMLGonder, &TFStdDev::AHTMLGonderExecute);
    bagla(AXMLGonder, &TFStdDev::AXMLGonderExecute);
    bagla(ATextGonder, &TFStdDev::ATextGonderExecute);
    bagla(AElExcel, &TFStdDev::AElExcelExecute);
    bagla(ADexcel, &TFStdDev::ADexcelExecute);
    bagla(ACopyClip, &TFStdDev::ACopyClipExecute);
    bagla(AExceldenOku, &TFStdDev::AExceldenOkuExecute);
    bagla(AListele, &TFStdDev::AListeleExecute);
    bagla(AKayitGecmisi, &TFStdDev::AKayitGecmisiExecute);
    bagla(AKayitGecmisi2, &TFStdDev::AKayitGecmisiExecute);
    bagla(ADilTablo, &TFStdDev::ADilTabloExecute);

    QMenu *islemler = bbislem->menu();
    btnFormCalismaParametreleri = new QAction(QStringLiteral("Form Çalışma Parametreleri"), this);
    btnFormCalismaParametreleri->setObjectName(QStringLiteral("btnFormCalismaParametreleri"));
    connect(btnFormCalismaParametreleri, &QAction::triggered, this, [this] { btnFormCalismaParametreleriClick(); });
    islemler->insertAction(AFormDizayn, btnFormCalismaParametreleri);
    // The level check runs each time the menu is about to open, so it sees the current setting and
    // user level as well as items added to the menu later.
    connect(islemler, &QMenu::aboutToShow, this, [this] { bbislemPopup(); });

    BBDosyadanOku = RDBDGezgin->addAction(QStringLiteral("Dosyadan Oku"));
    BBDosyadanOku->setObjectName(QStringLiteral("BBDosyadanOku"));
    connect(BBDosyadanOku, &QAction::triggered, this, [this] { BBDosyadanOkuClick(); });
}

// ---- record history -------------------------------------------------------------------------

void TFStdDev::kayitGecmisiniAc(DataSet *data)
{
    // The first field is taken as the record number, so the dataset must be open and have a field;
    // otherwise nothing happens.
    if (!data || !data->Active() || data->FieldCount() == 0)
        return;
    // On an empty dataset the history still opens, filtered on an empty record number.
    const QString kayitNo = data->IsEmpty() ? QString() : data->Fields(0).AsString();
    formuAc(QStringLiteral("TFLog"),
            QStringLiteral("KAYITNO=") + TirnakEkle(kayitNo) + QStringLiteral(" AND [TABLOADI]=") +
                TirnakEkle(tabloAdi(*data)),
            QStringLiteral("Kayıt geçmişi bu programda bulunmuyor."));
}

void TFStdDev::AKayitGecmisiExecute()
{
    // Follows the dataset in front, whereas KaytTarihesiLog1Click stays with the list's tGrid on
    // every page.
    kayitGecmisiniAc(AktifTableBul());
}

void TFStdDev::KaytTarihesiLog1Click()
{
    kayitGecmisiniAc(tGrid);
}

// ---- settings, manual, dictionary ----------------------------------------------------

void TFStdDev::btnFormCalismaParametreleriClick()
{
    // Without the system password the settings form is not opened and the parameters are left
    // alone.
    if (!SistemSifresiSor())
        return;
    // Limits the form to this program and to sections that begin with the window title: for a form
    // titled "Cari" the pattern is "Cari%".
    formuAc(QStringLiteral("TFConfig"),
            QStringLiteral("PROGNAME=") + TirnakEkle(ParamProgramAdi) + QStringLiteral(" AND SECTIONSTR LIKE ") +
                TirnakEkle(windowTitle() + QLatin1Char('%')),
            QStringLiteral("Konfigürasyon tablosu bu programda bulunmuyor."));
    // formuAc comes back after the modal form is closed, so this runs once any edits there are
    // done.
    ParamHafizasiniTemizle();
}

void TFStdDev::Manual1Click()
{
    formuAc(QStringLiteral("TFManual"), QString(), QStringLiteral("Manual bu programda kullanılamıyor."));
}

void TFStdDev::ADilTabloExecute()
{
    SozlukEditorunuAc(this);
}

// ---- address book and calculator -------------------------------------------------------------

void TFStdDev::elefonRehberi1Click()
{
    // Looks the class up itself instead of calling formuAc, because ModalFormAc is given this form
    // and no filter.
    const FormSinifi *rehber = FormSinifiBul(QStringLiteral("TFRehber"));
    if (!rehber) {
        MesajVer(QStringLiteral("Rehber bu programda kullanılamıyor."));
        return;
    }
    QPointer<QWidget> form;
    ModalFormAc(*rehber, form, 0, this);
}

void TFStdDev::HesapMakinesi1Click()
{
    HesapMakinesiAc();
}

// ---- the operations submenu ------------------------------------------------------------------

void TFStdDev::bbislemPopup()
{
    bool sayi = false;
    // The default "0" and a text that is no number both end as level 0. With a setting of "5" a
    // user of level 3 loses the service items, while one of level 5 leaves at the check below.
    int seviye = ParamGetir(QStringLiteral("Genel"), QStringLiteral("Yetki Seviyesi - Servisler"), QStringLiteral("0"))
                     .trimmed()
                     .toInt(&sayi);
    if (!sayi)
        seviye = 0;
    if (KullaniciSeviyesi >= seviye)
        return;
    const QString servis = turkishFold(QStringLiteral("Servis"));
    // Items are found by their visible text, folded the same way as the word, which may stand
    // anywhere in it. Renaming a menu item can therefore bring it under this check or take it out.
    for (QAction *item : bbislem->menu()->actions())
        if (turkishFold(item->text()).contains(servis))
            item->setEnabled(false);
}
