#pragma once

#include "formml/FormMLU.h"
#include "opener/ListeFormu.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <array>

class DataGrid;
class DataSet;
class IniFile;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QToolButton;
class TDataSource;
class TDDSet;
struct FieldDef;
struct ListeSorguGirdisi;

// The older list and record form. A descendant puts its dataset behind the list grid DBG
// (normally the inherited tDBG), optionally a detail dataset behind DBD and a record-lines
// dataset behind RDBD, and its own controls on the record page (Panel3); everything else
// comes from here. Its columns, titles, mandatory fields, date filter and group tabs live
// in the definition file Tnm/<first eight characters of its name>.Tnm, which the form
// writes with its defaults the first times it opens and reads again at every showing.
//
// The list is never filtered in memory: the filter boxes above the grid, the group tab in
// front, the date filter and the extra condition become the SELECT the list dataset runs
// (Filitrele). The pages are the list (0), the record (1) and the detail (2); a page the
// descendant leaves empty is removed when the form shows.
//
// The base form's translation, usage trace, solar pickers and size saving do not run for
// this form; its destroy and key-up handling do. The form's rights key is the caption it
// was designed with, whatever the caption bar or title shows.
class TFStdAdo : public TFormML, public ListeFormu {
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget *parent = nullptr);
    ~TFStdAdo() override;

    // ---- the design
    QFrame *Panel1;            // caption bar
    QLabel *LblBaslik;         // its text
    QLabel *RapImg;
    QLabel *LogImage;
    QLabel *GuvenlikImage;
    QLabel *LOGO;
    QTabWidget *PC;
    QWidget *TSG;
    QPointer<QWidget> TSR;
    QPointer<QWidget> TSD;
    QWidget *Panel4;
    QPushButton *NewRec, *EditRec, *DeleteRec, *SelectRec, *CloneRec, *BtnDetay, *PrintRec, *Report,
        *btnFilitrele, *BtnPost, *SelectRecBYKCHE;
    QWidget *PFilter;
    QWidget *PFilitreSil;
    QToolButton *SBSil;
    DataGrid *DBG;
    QTabBar *TabG;
    QFrame *GBALt;
    QPushButton *BBul;
    QLineEdit *EAra;
    QLabel *LBul;
    QLabel *LCount;
    QCheckBox *cbTarihFiltreVar;
    QLabel *EkFilitre;
    QToolButton *SBEkFilitre;
    // Record page.
    QPointer<QWidget> Panel3;
    QPointer<DataGrid> RDBD;
    QPointer<QWidget> PAltToplam;
    QPointer<QScrollArea> SCB;
    QPointer<QWidget> Panel5;
    QPointer<QPushButton> BitBtn10, KYaz, BitBtn22, BtnKaydet, BtnVazgec;
    // Detail page.
    QPointer<QWidget> Panel8;
    QPointer<QPushButton> BtnAdd, BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn9, BitBtn8, BitBtn1;
    QPointer<DataGrid> DBD;
    QPointer<QLabel> LCountD;
    QPointer<QLabel> DBakiye;
    QPointer<QLineEdit> EAraD;
    QPointer<QPushButton> SpeedButton2;
    QMenuBar *StdMenu;
    QMenu *PupM;
    TDataSource *dsDBG;
    TDDSet *tDBG;

    // ---- fields
    QString CTSG, CTSR, CTSD;
    QString AllFilter;
    QString TabFilitresi;
    QString FilitrelemeAlani;
    bool TarihFiltresiAktif = false;
    QString TarihFilitrelemeAlani;
    bool TarihFiltreAlanSaatIceriyor = false;
    QString TarihFilitresi;
    QStringList ZorunluAlanlar;
    QString FieldEditButton;
    QString FieldDown;
    int PMargin = 0;
    bool tAcik = false;
    bool tAcikRD = false;
    bool tAcikD = false;
    QString IslemMode;
    std::array<QVariant, 301> OldRecord;
    bool KaydetYeni = false;
    QString AllTab;

    // ---- the opener's view (ListeFormu)
    bool GenelListeFormu() const override { return false; }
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

    QString YetkiAnahtari() const override;

    // ---- the list dataset and the definition file
    // The dataset behind DBG when it is a TDDSet (normally tDBG), else null.
    TDDSet *ListeVeriSeti() const;
    // The definition file of the field sections, titles and tabs, and that of the window keys.
    QString TanimDosyasi() const;
    QString PencereTanimDosyasi() const;

    // ---- design and definition file
    void AlanlariOku();
    void CaptionKaydet();
    void AlanlarListedenSe1Click();
    void ListeAlanlarnKaydet1Click();
    void ListeAlanlar1Click();
    void LanguageDesign1Click();

    // ---- search, filters and dates
    virtual void RecordNoShow();
    virtual void Filitrele();
    void Bul();
    void BBulClick();
    void EAraChange();
    // Enter, End, Home, Up and Down of the search box; true when the key was used.
    bool EAraKeyUp(int key);
    void DBGTitleClick(int column);
    // For descendants that show the list in a grid view: a filter change filters the list,
    // a sort change orders the view's dataset by the sorted columns' field numbers.
    void GridDataControllerFilterChanged() { Filitrele(); }
    void GridDataControllerSortingChanged(DataGrid &view);
    void TabGChange(int index);
    void cbTarihFiltreVarClick();
    void dtpEFiltreCloseUp();
    void SBEkFilitreClick();
    void SBSilClick();
    void PFilterDblClick() { SBSilClick(); }
    void btnFilitreleClick() { Filitrele(); }
    void HepsiniSe1Click();
    void LOGOClick();
    // The boxes of PFilter: Enter filters (a date picker gives its date to its box first),
    // Up and Down in a date box move its date by a day. True when the key was used.
    bool FiltreKutusuTusu(QWidget *box, int key);

    // ---- life cycle and pages
    virtual void PCChange();
    QString CTSD_Olustur();
    void RFOlustur();
    void LClickEvent(QLabel *label);
    void PCResize();
    void Panel8Resize();
    void Panel4Resize();
    void DBGridMouseWheel(DataGrid *grid, int delta);
    static int GetNumScrollLines();
    // The detail command: the detail page comes to the front with its title.
    void BtnDetayClick();
    // "Kapa&t": closes the form.
    void BtnPostClick();
    // The rights of group UG on the form captioned FC and its main menu. Nothing is
    // restricted yet: the buttons and menus stay as designed.
    virtual void Yetkilendirme(const QString &UG, const QString &FC, QMenuBar *SMenu);

    // ---- printing
    // "&Listele": the list printed through the list output in the output type the user
    // chooses, with the form's list design (written from the grid when missing).
    void ReportClick();
    // Writes the default list design of the grid as the form's list design
    // (Tsr/<first eight characters of its name>.Lst) unless that is there.
    void RaporOlustur(DataGrid *grid);

    // The page in front: 0 list, 1 record, 2 detail.
    int AktifSayfa() const;
    void SayfaGoster(int page);

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tasarimiKur();
    void listeSayfasiniKur();
    void kayitSayfasiniKur();
    void detaySayfasiniKur();
    void baslikCubugunuKur();
    void menuyuKur();
    void gbAltYerlestir();

    void listeyiAcGosterirken();
    void kayitSatirlariniAc();
    QString baslikYaz(const QString &text);

    // Definition file reading.
    void alanlariTasarimdanYaz();
    void kolonlariYenile(DataGrid *grid, IniFile &ini, const QString &section, const QStringList &keys);
    void kolonKur(DataGrid *grid, const QString &fieldName, const QString &entry, int index);
    void filtreKutusuKur(const QString &fieldName, const FieldDef *field, int width, int index);
    void hataliFiltreKutusu(const QString &fieldName, int width, int index, const QString &error);
    void detayAlanlariniOku(IniFile &ini, DataGrid *grid, const QString &section, bool kayitSatirlari);
    void gruplariKur(IniFile &ini);
    void filtreKutulariniTemizle();

    ListeSorguGirdisi sorguGirdisi() const;
    QLineEdit *filtreKutusu(const QString &name) const;
    QWidget *tarihSecici(const QString &name) const;
    void gecersizKutulariGoster(const QList<QPair<QString, QString>> &kutular);

    bool tasarimKontroluVar(const QWidget *page, const QStringList &excluded) const;
    DataSet *detayVeriSeti() const;
    DataSet *kayitSatirlariVeriSeti() const;

    QString m_yetkiAnahtari;
    bool m_baslikDegisti = false;
    int m_oncekiGenislik = 0;
};
