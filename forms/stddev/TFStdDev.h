#pragma once

#include "dataset/TDDSet.h"
#include "formml/FormMLU.h"
#include "opener/ListeFormu.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

class DataGrid;
class EDatabaseError;
struct GridFilter;
struct GridPageSettings;
class QAction;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class TDataSource;
enum class TableFileFormat;

// The generic list form: the base of the table-maintenance forms. A descendant gives its
// list dataset tDBG (table, filter, order, columns, fields), the columns of the list view
// DBG, the controls of the record page and its own menu items; one row of FORMLAR, created
// the first time the form opens, gives titles, window size, the record limit, the date
// filter, the group tabs, the detail table, the mandatory fields and label overrides.
//
// The list is never filtered in memory: DBG runs in grid mode and its filter row, filter
// builder and sorting, the date bar, the group tabs and the branch selector all become the
// WHERE, ORDER BY and TOP of tDBG's SELECT (Filitrele).
//
// Pages: list (TSG, 0), record (TSR, 1), detail (TSD, 2) of the page control PC, whose
// tabs are hidden; pages the design does not need are freed at the first show.
class TFStdDev : public TFormML, public ListeFormu {
    Q_OBJECT
public:
    explicit TFStdDev(QWidget *parent = nullptr);
    ~TFStdDev() override;

    // ---- design
    QMenuBar *StdMenu;           // descendants' own menu; empty in the base design
    QToolBar *BMBarCaption;      // "Form Baslik"
    QToolBar *BMBarSmlStd;       // "Standart (Küçük)"
    QToolBar *PStdT;             // the date bar; its window title names the date field of a design
    QToolBar *BMBarDBNav;        // "Gezgin"
    QTabWidget *PC;
    QPointer<QWidget> TSG, TSR, TSD;
    DataGrid *DBG;
    QPointer<DataGrid> RDBD, DBD;
    QTabBar *TabG;               // group tabs
    QLabel *Panel1;
    QGroupBox *GBAlt;
    QLabel *LCount;
    QPointer<QWidget> Panel3, LC, Panel5, PAltToplam;
    QPointer<QToolBar> RDBDGezgin;   // the record lines' navigator buttons, shown with RDBD
    QStatusBar *SBar;
    QLabel *SBarPanel0, *SBarPanel1;   // the status bar's two panels
    TDataSource *dsDBG, *dsDBD;
    TDDSet *tDBG, *TDBD;

    // Caption bar: the title, the branch selector and its caption button.
    QAction *mnuFormCaption;
    QLineEdit *BESubeler;
    QAction *BESubelerItem;      // the selector's place on the bar (shown or hidden)
    QToolButton *bbislem;        // "İşlemler" submenu
    QMenu *mnuSTools;            // "&Araçlar"
    // Date bar.
    QToolButton *mnuDateSetter;  // "Tarih  Aralığı"
    QMenu *mnuDatePeriods;
    QAction *BBBuay, *bbOncekGun, *bbSonrakiGun, *dxbbFilter;
    QDateEdit *SDTP1, *SDTP2;
    // Navigation bar: the record counter and the view option buttons.
    QLabel *mnuRecInfo;
    QAction *BBGruplama, *BBAltBilgi, *BBGrupAltBilgi, *BBGFilitre;
    QAction *btnVazgec;
    QAction *btnFormBoyutlariniKaydet;   // "Form Boyutlarını Kaydet"

    // Actions (their object names are the names below).
    QAction *AEkle, *AYenile, *AGor, *ASil, *ASec, *ACogalt, *ADetay, *AYazdir, *AListele, *AFilitre, *AYetkiler,
        *AYetkiler2, *AKayitGecmisi, *AKayitGecmisi2, *ARaporlama, *AExceleGonder, *ATextGonder, *AHTMLGonder,
        *AXMLGonder, *AElExcel, *ACopyClip, *AExceldenOku, *ABelgeler, *AGruplama, *AAltBilgi, *AGrupAltBilgi,
        *AGFilitre, *AKaydet, *Kapat, *ADgeri, *ADYenile, *ADYazdir, *ADexcel, *AIlkKayit, *ASonKayit, *AOnceki,
        *ASonraki, *ARecSatirSil, *AZorunlu, *AShowSQL, *AFormTasAc, *AFormSil, *AFormTasKaydet, *AKolonTasSifirla,
        *AOtoKolonGenis, *AEkranaSig, *ATumunuSec, *ATumBirak, *AOtoEdit, *AHizliMod, *ADilTablo, *AFormDizayn;
    // The design's actions by object name.
    QAction *eylem(const QString &name) const { return m_eylemler.value(name); }

    // ---- state
    DataSet *tGrid = nullptr;    // the dataset of DBG
    DataSet *tDetay = nullptr;   // the dataset of DBD
    QPointer<DataSet> FtRec;     // the dataset of RDBD (set through SettRec)
    DataSet *tRec() const { return FtRec; }
    // Takes the record-lines dataset, keeping its own BeforeInsert handler to run after
    // tRecBeforeInsert.
    void SettRec(DataSet *d);
    DataSet *AktifTable = nullptr;
    QString CTSG, CTSR, CTSD;
    QString StdKayitFormCaption, StdDetayFormCaption;
    QString FormMaxKayitSayisi;
    bool KayitSayfasiAktif = false;
    QString DETAYTABLO, DETAYKEY, MASTERKEY;
    bool TarihFiltresiAktif = false;
    QString TarihFilitrelemeAlani, TarihFilitresi;
    QString FilitrelemeAlani;
    int TabGenisligi = 0;
    QString TabSql, Tabs, TabFilitresi;
    QString ZorunluAlan;
    QStringList ZorunluAlanlar;
    QString FGridFilter;
    QStringList FIgnoreList;
    QString IslemMode;
    QVariantList OldRecord;      // one Null per field, cleared by KayitSil and CloneRecClick
    // The user group's rights on the form (Yetkilendirme).
    bool YetkiEkle = false, YetkiYenile = false, YetkiSil = false, YetkiSec = false, YetkiCogalt = false,
         YetkiYazdir = false, YetkiListele = false, YetkiDetay = false;
    bool Browser = false;
    bool KaydettenSonraKapatma = false;
    QString RaporDizin, FOzelYazdirDizin;
    QString FBelgeBelgeNo;
    QString TnmFile2, TnmFile;
    TDDSet *qForm = nullptr;

    // ---- definition and life cycle
    // Reads (and on the first open inserts) the FORMLAR row and applies it.
    void ReadFormValues();
    // The title of the record and detail pages (see the algorithm); `result` is kept when
    // CTSD is empty.
    void CTSD_Olustur(QString &result);
    // The grid, view and dataset of the page in front (nothing for a freed page).
    DataGrid *AktifGridBul() const;
    DataGrid *AktifTblViewBul() const;
    DataSet *AktifTableBul() const;
    // The page of a start-page number (0 list, 1 record, 2 detail); null when freed.
    QWidget *Sayfa(int ap) const;
    int AktifSayfa() const;   // the start-page number of the page in front

    virtual void BtnVazgecClick();
    virtual void RecordShow();
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void ADetayExecute();
    virtual void Filitrele();
    // Saving and cancelling call these so that a descendant posts or cancels further
    // detail datasets of its own.
    virtual void UpdateBatch_DigerDetayTablolar() {}
    virtual void CancelBatch_DigerDetayTablolar() {}

    void KapatExecute();
    void ADgeriExecute();
    void BtnPostClick();

    // ---- rights and record operations
    // The rights of group UG on the form whose caption is FC (the codes "2" to "9" on the
    // actions, the menu items of SMenu under FC + " MENU"), while the rights flag is on.
    void Yetkilendirme(const QString &UG, const QString &FC, QMenuBar *SMenu);
    void AYetkilerExecute();
    // Every update handler below at once: what the actions' enabling depends on changed.
    void EylemleriGuncelle();
    void AEkleExecute();
    void AEkleUpdate();
    void AYenileExecute();
    void AYenileUpdate();
    void AGorExecute();
    void ASilExecute();
    void ASilUpdate();
    void KayitSil();
    void ACogaltExecute();
    void ACogaltUpdate();
    void AddCloneIgnore(const QString &field);
    void CloneRecClick();
    void ASecExecute();
    void ASecUpdate();
    void AKaydetExecute();
    void AKaydetUpdate();
    void ADetayUpdate();
    void ZorunluAlanKontrol();
    void AZorunluExecute();
    void AIlkKayitExecute();
    void ASonKayitExecute();
    void AOncekiExecute();
    void ASonrakiExecute();
    void AIlkKayitUpdate();
    void ASonKayitUpdate();
    void ARecSatirSilExecute();
    // The navigators' bookmark and filter buttons of RDBD and DBD.
    enum class GezginDugmesi { YerIsareti, Filtre };
    void RDBDNavigatorButtonsButtonClick(GezginDugmesi button);
    void DBDNavigatorButtonsButtonClick(GezginDugmesi button);
    void RDBDDblClick();
    void ADYenileExecute();
    void AOtoEditExecute();
    void ABelgelerExecute();
    // The ad-hoc report designer with the SQL of the dataset in front.
    void ARaporlamaExecute();
    // The state text of tDBG in panel 0 of SBar.
    void dsDBGStateChange();
    static QString DurumMetni(TDataSetState state);
    // Handlers a descendant's design may bind.
    void cxBtnHazirlaClick();
    void BtnDEkleClick();
    void BtnDSilClick();
    void BtnDCogaltClick();
    void DBDExit();
    void RDBDEnter();
    void KYazClick();
    void DBGCellDblClick();
    void SpeedButton2Click();

    // ---- column layouts, window size and keyboard
    void AlanlariOku();
    void ListeAlanlariniKaydet();
    void AKolonTasSifirlaExecute();
    void AFormSilExecute();
    void btnFormBoyutlariniKaydetClick();
    void FormResize();
    // Keys of the form (it sees them before the control that has the focus) and of DBG's
    // editors; a key set to 0 is consumed.
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift);
    void DBGEditKeyDown(int &key, Qt::KeyboardModifiers shift);
    // The UPDATE of the size button.
    static QString FormBoyutuSQL(const QString &formName, int wstate, int width, int height);

    // ---- filtering, dates and search
    void AFilitreExecute();
    // The filter hook of DBG: the new filter's SQL into FGridFilter, then Filitrele.
    void DBGDataControllerFilterBeforeChange(const GridFilter &filter, const QString &filterText);
    // The sorting hook of DBG: the sorted data columns into eOrder.
    void DBGDataControllerSortingChanged();
    void SetTarihAralik();
    void mnuDatePeriodsClick(int index);
    void BBBuayClick();
    void bbOncekGunClick();
    void bbSonrakiGunClick();
    void SDTP1Change();
    void mnuTarihEsitleClick();
    void mnuilktarihesitleClick();
    void HepsiniSe1Click();
    void TabGChange();
    void BESubelerPropertiesButtonClick();
    void AShowSQLExecute();
    void AGruplamaExecute();
    void AAltBilgiExecute();
    void AGrupAltBilgiExecute();
    void AGFilitreExecute();
    void AHizliModExecute();
    void AHizliModUpdate();
    void AOtoKolonGenisExecute();
    void AEkranaSigExecute();
    void ATumunuSecExecute();
    void ATumBirakExecute();

    // ---- exports, import, printing and tools
    QAction *btnFormCalismaParametreleri;   // "Form Çalışma Parametreleri" of the operations submenu
    QAction *BBDosyadanOku;                 // "Dosyadan Oku" under the record lines
    // The grid in front to a file in the user's folder, then opened: a workbook named after
    // the caption and the day, HTML, XML or text named after the caption.
    void AExceleGonderExecute();
    void AHTMLGonderExecute();
    void AXMLGonderExecute();
    void ATextGonderExecute();
    // The dataset in front (its fields as the view shows them), the detail dataset, to the
    // data module's workbook exports.
    void AElExcelExecute();
    void ADexcelExecute();
    void BtnDExcelClick();
    void ACopyClipExecute();
    // Rows copied from a spreadsheet added to the list (or to the record lines).
    void AExceldenOkuExecute();
    void ExceldenOku();
    // Record lines from a recordset XML file.
    void BBDosyadanOkuClick();
    // The text-list print path and the text designs it reads.
    void ReportClick();
    void RaporFormat1Click();
    void YazdrFormat1Click();
    void DetayRaporFormu1Click();
    void DetayYazdrFormu1Click();
    void LanguageDesign1Click();
    // The grid in front in the print preview, on the paper of the settings.
    void AListeleExecute();
    static void dxStdPrinterBeforePreview(GridPageSettings &page);
    // Tools that open other forms.
    void AKayitGecmisiExecute();
    void KaytTarihesiLog1Click();
    void btnFormCalismaParametreleriClick();
    void YetkiTanmlar1Click();
    void Manual1Click();
    void ADilTabloExecute();
    void elefonRehberi1Click();
    void HesapMakinesi1Click();
    // The operations submenu opens: items about services need the level of the settings.
    void bbislemPopup();

    // ---- the list form as the opener drives it
    bool GenelListeFormu() const override { return true; }
    QString ListeFiltresi() const override;
    void ListeFiltresiYaz(const QString &filter) override;
    QString ListeKomutMetni() const override;
    bool ListeAcik() const override;
    bool ListeBos() const override;
    void ListeyiKapat() override;
    void ListeyiAc() override;
    bool ListeDuzenlenebilir() const override;
    void ListeDuzenle() override;
    void ListeEkle() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void FormDestroy() override;
    // False keeps the form open.
    virtual bool FormCloseQuery();

    // Handlers of tDBG that descendants extend.
    virtual void tDBGBeforeOpen(DataSet &) {}
    virtual void tDBGAfterOpen(DataSet &);
    virtual void tDBGBeforePost(DataSet &) {}
    virtual void tDBGAfterPost(DataSet &) {}
    virtual void tDBGAfterCancel(DataSet &);
    virtual void tDBGBeforeDelete(DataSet &) {}
    virtual void tDBGCalcFields(DataSet &) {}
    virtual void tDBGNewRecord(DataSet &) {}
    // Writes the record counter and reopens the dataset of the page in front.
    virtual void tDBGAfterScroll(DataSet &);
    virtual void tDBGPostError(DataSet &d, const EDatabaseError &error, TDataAction &action);
    void tRecBeforeInsert(DataSet &d);

    void FormKeyUp(int &key, Qt::KeyboardModifiers shift) override;
    void resizeEvent(QResizeEvent *event) override;

    // An action of the design: created disabled, enabled once a handler is bound.
    QAction *yeniEylem(const char *name, const QString &caption);
    void bagla(QAction *action, void (TFStdDev::*handler)());

    void closeEvent(QCloseEvent *event) override;

private:
    void tasarimiKur();
    void eylemleriKur();
    // The exports, the import, the printout and the tools: their actions bound, their items
    // placed.
    void araclariKur();
    void gridDisariAktar(TableFileFormat format);
    void kayitGecmisiniAc(DataSet *data);
    // The rights editor on this form's rows (after the system password); false when refused.
    bool yetkiEditorunuAc();
    void tasarimDosyasiniAc(const QString &fileName);
    void cubuklariKur();
    void sayfalariKur();
    void grupSekmeleriniKur();
    void etiketleriUygula(const QString &etiketler);
    void zorunluAlanlariIsaretle();
    void pencereyiUygula(int wstate, int width, int height);
    void boyutuUygula();
    void formuAnaFormaYerlestir();
    void listeyiAc();
    void sayfayiOneGetir(int ap);
    void gereksizSayfalariBirak();
    void baslangicSayfasinaOdaklan();
    QString subeKosulu(const QString &kodlar) const;
    bool listedeAlanVar(const QString &field) const;
    void tarihleriAyarla(const QDate &baslangic, const QDate &bitis);
    int sdtp1Tag() const;
    bool menuHideSetting() const;
    // Programs named so place their list forms over the main form themselves.
    static bool yerlesimiKendindeProgram();

    friend class TusOnizleme;
    // Record operations.
    void eylemleriBagla();
    void eylemGuncellemesiIste();
    void veriKumesiniIzle(DataSet *d);
    bool mevcutKayitVar() const;
    bool degisiklikIzinli(TUpdateKind kind) const;   // tGrid's allowed update kinds
    bool kayitSatirlariGorunur() const;
    bool listedeGeziliyor() const;   // a current row of tGrid, which is browsing
    bool satirIslemiYapilabilir(bool right, TUpdateKind kind) const;
    void secilenleriSil(DataGrid *view, bool focusedToo, bool sendBatch);
    void silmeHatasi(const std::exception &e);
    void kopyala(DataSet &source, bool ignoreList, bool kpzRule);
    void gezinmedenOnceKaydet();
    // A navigation step: saves first where the program wants it, then moves tGrid.
    void git(void (DataSet::*move)());
    void odagiSecimeAl();
    QString ilkAlanMetni() const;
    // Layouts and keys.
    QList<DataGrid *> kolonGorunumleri() const;
    void tusOnizlemeyiKur();
    bool tusOnizleme(QObject *receiver, QKeyEvent *event);
    void izgaraTusu(int &key, QWidget *focus);

    QHash<QString, QAction *> m_eylemler;
    QSet<QAction *> m_bagliEylemler;   // the actions a handler was bound to
    std::function<void(DataSet &)> tRecOrgBeforeInsert;
    QList<QPointer<DataSet>> m_izlenenler;
    bool m_guncellemeBekliyor = false;
    bool m_boyutlaniyor = false;
    bool m_kapatiliyor = false;
};
