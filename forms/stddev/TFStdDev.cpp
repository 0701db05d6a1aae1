/*
 * Builds the generic list form entirely in code and gives its opener a small set of calls for
 * driving the list. The constructor runs tasarimiKur, which makes the data sets first, then the
 * actions, the pages and the bars, because each stage uses objects of the earlier ones. Actions
 * start disabled and are switched on when bagla ties them to a handler; that record is also what
 * Yetkilendirme checks before it applies a right. The list calls at the end work on tGrid, or on
 * tDBG as long as FormCreate has not chosen a list set.
 */
#include "stddev/TFStdDev.h"

#include "dataset/TDDSet.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/TFSDM.h"
#include "stddev/TarihAraliklari.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Bars show text only and cannot be moved, so a button that has just an icon must change its own
// style, as AShowSQL does in cubuklariKur.
QToolBar *cubuk(QWidget *parent, const char *name, const QString &caption)
{
    auto *bar = new QToolBar(caption, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    return bar;
}

// The button opens its menu at once on a click. It does not take ownership of the menu, so the
// caller must give the menu a parent; the callers here use the form.
QToolButton *altMenuDugmesi(QToolBar *bar, const char *name, const QString &caption, QMenu *menu)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}

// The bookmark and filter buttons under the record-lines and detail grids.
QToolBar *gezginCubugu(QWidget *parent, const char *name, bool filter,
                       const std::function<void(TFStdDev::GezginDugmesi)> &click)
{
    // The click function is copied into each lambda, because the reference passed in may be gone
    // by the time a button is pressed.
    QToolBar *bar = cubuk(parent, name, QString());
    bar->setIconSize(QSize(16, 16));
    QAction *width = bar->addAction(parent->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), QString());
    width->setToolTip(QStringLiteral("Otomatik Kolon Genişliği"));
    // This button widens columns, as its tooltip says, but is reported to the handler as
    // YerIsareti; handlers must go by that value.
    QObject::connect(width, &QAction::triggered, bar, [click] { click(TFStdDev::GezginDugmesi::YerIsareti); });
    // The record lines ask for the filter button, the detail grid does not.
    if (filter) {
        QAction *row = bar->addAction(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView), QString());
        row->setToolTip(QStringLiteral("Filtre Satırı"));
        QObject::connect(row, &QAction::triggered, bar, [click] { click(TFStdDev::GezginDugmesi::Filtre); });
    }
    return bar;
}

} // namespace

// Makes a complete form with design values. Nothing is read from FORMLAR here; that waits for
// FormCreate, which must run before the detail link, group tabs and date filter have their
// settings.
TFStdDev::TFStdDev(QWidget *parent) : TFormML(parent)
{
    // FormCreate looks for this very name and clears it, so a form that wants its own FORMLAR row
    // must be renamed before FormCreate runs.
    setObjectName(QStringLiteral("FStdDev"));
    setWindowTitle(QStringLiteral("Standart Form"));
    // Qt::Window makes the form a window of its own even when it is given a parent.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Starting size. It is kept when the stored width or height is 100 or less, and it goes into a
    // newly inserted FORMLAR row if nothing has resized the form by then.
    resize(900, 600);
    tasarimiKur();
}

// The objects made with new in this file have Qt parents, directly or through addTab and the
// layouts, so they are deleted with the form.
TFStdDev::~TFStdDev() = default;

// Makes an action owned by the form and files it in m_eylemler under its object name. A second
// action of the same name would replace the first in that map.
QAction *TFStdDev::yeniEylem(const char *name, const QString &caption)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    // An action without a handler stays grey in bars and menus until bagla is called for it.
    a->setEnabled(false);
    m_eylemler.insert(a->objectName(), a);
    return a;
}

// Ties an action to its handler and enables it. Call it once per action: a second call would add
// another connection, and one click would run the handler twice.
void TFStdDev::bagla(QAction *action, void (TFStdDev::*handler)())
{
    action->setEnabled(true);
    // Yetkilendirme enables an action when the right is given and the action is in this set, so a
    // right alone does not switch on a command without a handler.
    m_bagliEylemler.insert(action);
    connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
}

// The order of the calls matters. The grids need dsDBG, the bars and menus need the actions, and
// the outer layout needs the bars and PC.
void TFStdDev::tasarimiKur()
{
    tDBG = new TDDSet(this);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    tDBG->CommandTimeout = 300;
    // Without FSDM the form is still built, but the list set gets no connection here.
    if (FSDM)
        tDBG->setConnection(FSDM->DB);
    // The data set's events are passed on to methods of the form. The lambdas hold the form's
    // pointer, which is fine because tDBG is its child and does not outlive it.
    tDBG->BeforeOpen = [this](DataSet &d) { tDBGBeforeOpen(d); };
    tDBG->AfterOpen = [this](DataSet &d) { tDBGAfterOpen(d); };
    tDBG->BeforePost = [this](DataSet &d) { tDBGBeforePost(d); };
    tDBG->AfterPost = [this](DataSet &d) { tDBGAfterPost(d); };
    tDBG->AfterCancel = [this](DataSet &d) { tDBGAfterCancel(d); };
    tDBG->BeforeDelete = [this](DataSet &d) { tDBGBeforeDelete(d); };
    tDBG->OnCalcFields = [this](DataSet &d) { tDBGCalcFields(d); };
    tDBG->OnNewRecord = [this](DataSet &d) { tDBGNewRecord(d); };
    tDBG->AfterScroll = [this](DataSet &d) { tDBGAfterScroll(d); };
    tDBG->OnPostError = [this](DataSet &d, const EDatabaseError &e, TDataAction &a) { tDBGPostError(d, e, a); };
    connect(tDBG, &DataSet::stateChanged, this, &TFStdDev::dsDBGStateChange);
    // Changes of state, rows or cursor in the list now ask for the actions to be enabled anew;
    // eylemGuncellemesiIste gathers several requests into one update.
    veriKumesiniIzle(tDBG);
    dsDBG = new TDataSource(tDBG, this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));
    // Typing in the grid must not start an edit by itself. On a form without TSR, Yetkilendirme
    // turns this on when AYenile is enabled.
    dsDBG->AutoEdit = false;
    // The detail set is left unconfigured; FormCreate gives it a table, a filter and the list as
    // its master if the form's row names a DETAYTABLO.
    TDBD = new TDDSet(this);
    TDBD->setObjectName(QStringLiteral("TDBD"));
    dsDBD = new TDataSource(TDBD, this);
    dsDBD->setObjectName(QStringLiteral("dsDBD"));

    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    // Keeps the menu bar inside the window on platforms that would move it to a shared system bar.
    StdMenu->setNativeMenuBar(false);
    SBar = new QStatusBar(this);
    SBar->setObjectName(QStringLiteral("SBar"));
    SBarPanel0 = new QLabel(SBar);
    SBarPanel0->setObjectName(QStringLiteral("SBarPanel0"));
    SBarPanel1 = new QLabel(SBar);
    SBarPanel1->setObjectName(QStringLiteral("SBarPanel1"));
    SBar->addWidget(SBarPanel0);
    SBar->addWidget(SBarPanel1, 1);
    SBar->hide();

    eylemleriKur();
    sayfalariKur();
    cubuklariKur();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setMenuBar(StdMenu);
    outer->addWidget(BMBarCaption);
    outer->addWidget(BMBarSmlStd);
    outer->addWidget(PStdT);
    // The pages have the stretch factor, so they take the height the bars leave over.
    outer->addWidget(PC, 1);
    outer->addWidget(BMBarDBNav);
    outer->addWidget(SBar);
    // Connected after the pages were added, so the page change caused by adding the first tab does
    // not ask for an update.
    connect(PC, &QTabWidget::currentChanged, this, &TFStdDev::eylemGuncellemesiIste);
    tusOnizlemeyiKur();
    araclariKur();
}

// Makes all the actions before any is bound, since bagla uses the pointers straight away. The
// object names are the members' names, and etiketleriUygula can find an action by them to change
// its caption.
void TFStdDev::eylemleriKur()
{
    AEkle = yeniEylem("AEkle", QStringLiteral("&Ekle "));
    AYenile = yeniEylem("AYenile", QStringLiteral("&Yenile"));
    AGor = yeniEylem("AGor", QStringLiteral("&Göster"));
    ASil = yeniEylem("ASil", QStringLiteral("&Sil"));
    ASec = yeniEylem("ASec", QStringLiteral("Se&ç"));
    ACogalt = yeniEylem("ACogalt", QStringLiteral("K&opyala"));
    ADetay = yeniEylem("ADetay", QStringLiteral("&Detaylar"));
    AYazdir = yeniEylem("AYazdir", QStringLiteral("Ya&zdır"));
    AListele = yeniEylem("AListele", QStringLiteral("&Gönder"));
    AFilitre = yeniEylem("AFilitre", QStringLiteral("&Filitrele"));
    // The rights command has two actions with one handler: AYetkiler sits on the caption bar,
    // AYetkiler2 in the menu, where it also shows the key.
    AYetkiler = yeniEylem("AYetkiler", QStringLiteral("Form Yetki Tanımları"));
    AYetkiler2 = yeniEylem("AYetkiler2", QStringLiteral("Form Yetki Tanımları"));
    AKayitGecmisi = yeniEylem("AKayitGecmisi", QStringLiteral("Kayıt Geçmişi"));
    AKayitGecmisi2 = yeniEylem("AKayitGecmisi2", QStringLiteral("Kayıt Geçmişi"));
    ARaporlama = yeniEylem("ARaporlama", QStringLiteral("Rapor Tasarım"));
    AExceleGonder = yeniEylem("AExceleGonder", QStringLiteral("Listeyi Excel e Gonder"));
    ATextGonder = yeniEylem("ATextGonder", QStringLiteral("Listeyi Text Olarak Gönder"));
    AHTMLGonder = yeniEylem("AHTMLGonder", QStringLiteral("Listeyi HTML Gönder"));
    AXMLGonder = yeniEylem("AXMLGonder", QStringLiteral("Listeyi XML e Gönder"));
    AElExcel = yeniEylem("AElExcel", QStringLiteral("Corvana Excele Gönder"));
    ACopyClip = yeniEylem("ACopyClip", QStringLiteral("Seçili Olanları Clipboarda Kopyala"));
    AExceldenOku = yeniEylem("AExceldenOku", QStringLiteral("Excelden Kopyala ve Yapıştır"));
    ABelgeler = yeniEylem("ABelgeler", QStringLiteral("&Belgeler"));
    AGruplama = yeniEylem("AGruplama", QStringLiteral("Gruplama"));
    AAltBilgi = yeniEylem("AAltBilgi", QStringLiteral("Liste Alt Bilgi"));
    AGrupAltBilgi = yeniEylem("AGrupAltBilgi", QStringLiteral("Grup AltBilgi"));
    AGFilitre = yeniEylem("AGFilitre", QStringLiteral("Ek Filitre"));
    AKaydet = yeniEylem("AKaydet", QStringLiteral("&Kaydet"));
    Kapat = yeniEylem("Kapat", QStringLiteral("Kapa&t"));
    ADgeri = yeniEylem("ADgeri", QStringLiteral("Geri"));
    ADYenile = yeniEylem("ADYenile", QStringLiteral("Yenile"));
    ADYazdir = yeniEylem("ADYazdir", QStringLiteral("Yazdyr"));
    ADexcel = yeniEylem("ADexcel", QStringLiteral("Excel"));
    AIlkKayit = yeniEylem("AIlkKayit", QStringLiteral("Ilk Kayit"));
    ASonKayit = yeniEylem("ASonKayit", QStringLiteral("Son Kayit"));
    AOnceki = yeniEylem("AOnceki", QStringLiteral("Önceki"));
    ASonraki = yeniEylem("ASonraki", QStringLiteral("Sonraki"));
    ARecSatirSil = yeniEylem("ARecSatirSil", QStringLiteral("Satyr Sil"));
    AZorunlu = yeniEylem("AZorunlu", QStringLiteral("Zorunlu Alanları Seç"));
    // Has no text, so the icon and tooltip set below are what identify it.
    AShowSQL = yeniEylem("AShowSQL", QString());
    AFormTasAc = yeniEylem("AFormTasAc", QStringLiteral("Form Tasarımı"));
    AFormSil = yeniEylem("AFormSil", QStringLiteral("Form Tasarımını Sil"));
    AFormTasKaydet = yeniEylem("AFormTasKaydet", QStringLiteral("Kolon Tasarımını Kaydet"));
    AKolonTasSifirla = yeniEylem("AKolonTasSifirla", QStringLiteral("Kolon Tasarımını Sil"));
    AOtoKolonGenis = yeniEylem("AOtoKolonGenis", QStringLiteral("Otomatik Kolon Genişliği Ver"));
    AEkranaSig = yeniEylem("AEkranaSig", QStringLiteral("Tüm Kolonları Ekrana Sığdır"));
    ATumunuSec = yeniEylem("ATumunuSec", QStringLiteral("Listedeki Tüm Kayıtları Seç"));
    ATumBirak = yeniEylem("ATumBirak", QStringLiteral("Tüm Seçimleri Kaldır"));
    AOtoEdit = yeniEylem("AOtoEdit", QStringLiteral("Listeden Oto Edit"));
    AHizliMod = yeniEylem("AHizliMod", QStringLiteral("Hızlı Mod Aktif"));
    ADilTablo = yeniEylem("ADilTablo", QStringLiteral("Language Conversion Table"));
    AFormDizayn = yeniEylem("AFormDizayn", QStringLiteral("Form Tasarımı Aktif"));

    AShowSQL->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    AShowSQL->setToolTip(QStringLiteral("SQL"));
    ATumunuSec->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Ctrl+A works while the focus is in the form or one of its children. For this the action must
    // belong to the form itself, hence the addAction below; being in the tools menu is not enough.
    ATumunuSec->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ATumunuSec);
    // These act as switches, so their handlers run on both turning on and turning off.
    for (QAction *a : {AGruplama, AAltBilgi, AGrupAltBilgi, AGFilitre, AHizliMod})
        a->setCheckable(true);

    bagla(Kapat, &TFStdDev::KapatExecute);
    bagla(ADgeri, &TFStdDev::ADgeriExecute);
    bagla(ADetay, &TFStdDev::ADetayExecute);
    bagla(AFilitre, &TFStdDev::AFilitreExecute);
    bagla(AShowSQL, &TFStdDev::AShowSQLExecute);
    bagla(AGruplama, &TFStdDev::AGruplamaExecute);
    bagla(AAltBilgi, &TFStdDev::AAltBilgiExecute);
    bagla(AGrupAltBilgi, &TFStdDev::AGrupAltBilgiExecute);
    bagla(AGFilitre, &TFStdDev::AGFilitreExecute);
    bagla(AHizliMod, &TFStdDev::AHizliModExecute);
    bagla(AOtoKolonGenis, &TFStdDev::AOtoKolonGenisExecute);
    bagla(AEkranaSig, &TFStdDev::AEkranaSigExecute);
    bagla(ATumunuSec, &TFStdDev::ATumunuSecExecute);
    bagla(ATumBirak, &TFStdDev::ATumBirakExecute);
    bagla(ARaporlama, &TFStdDev::ARaporlamaExecute);

    // Binds the record, navigation and rights commands, which are kept with the code that enables
    // them.
    eylemleriBagla();

    // Made without yeniEylem: it is enabled from the start and is in neither m_eylemler nor
    // m_bagliEylemler, so Yetkilendirme does not touch it. The same holds for
    // btnFormBoyutlariniKaydet.
    btnVazgec = new QAction(QStringLiteral("&Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    connect(btnVazgec, &QAction::triggered, this, [this] { BtnVazgecClick(); });
    btnFormBoyutlariniKaydet = new QAction(QStringLiteral("Form Boyutlarını Kaydet"), this);
    btnFormBoyutlariniKaydet->setObjectName(QStringLiteral("btnFormBoyutlariniKaydet"));
    connect(btnFormBoyutlariniKaydet, &QAction::triggered, this, [this] { btnFormBoyutlariniKaydetClick(); });
}

// The pages go in as list, record and detail, which gives them the indexes 0, 1 and 2. The
// enabling methods compare AktifSayfa with these numbers, so a new page must not be put in
// between.
void TFStdDev::sayfalariKur()
{
    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);

    // Made without a parent; addTab hands the page to PC.
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    Panel1 = new QLabel(TSG);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->hide();
    DBG = new DataGrid(TSG);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setDataSource(dsDBG);
    DBG->setGridMode(true);
    DBG->setFilterRowVisible(true);
    DBG->setFilterRowHint(QStringLiteral("Filtrelemek için burayi kullaniniz"));
    DBG->setEmptyText(QStringLiteral("<Listelenecek Kayit Yok>"));
    // Editing is off until ReadFormValues applies LGIRIS or Yetkilendirme applies the rights.
    DBG->setEditing(false, false, false);
    // The options are a copy, so the change takes effect when the copy is handed back with
    // setOptions.
    GridViewOptions view = DBG->options();
    view.navigator = false;
    DBG->setOptions(view);
    DBG->BeforeFilterChange = [this](DataGrid &, const GridFilter &filter, const QString &text) {
        DBGDataControllerFilterBeforeChange(filter, text);
    };
    DBG->SortingChanged = [this](DataGrid &) { DBGDataControllerSortingChanged(); };
    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    // The tabs hang below the grid, so their shape points down.
    TabG->setShape(QTabBar::RoundedSouth);
    // Stays hidden unless grupSekmeleriniKur finds captions to show.
    TabG->hide();
    // Also fires when code adds or removes tabs, not just on a user's click; code that refills
    // TabG has to block its signals.
    connect(TabG, &QTabBar::currentChanged, this, [this] { TabGChange(); });
    GBAlt = new QGroupBox(TSG);
    GBAlt->setObjectName(QStringLiteral("GBAlt"));
    LCount = new QLabel(GBAlt);
    LCount->setObjectName(QStringLiteral("LCount"));
    (new QHBoxLayout(GBAlt))->addWidget(LCount);
    GBAlt->hide();
    auto *list = new QVBoxLayout(TSG);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    list->addWidget(Panel1);
    list->addWidget(DBG, 1);
    list->addWidget(TabG);
    list->addWidget(GBAlt);
    PC->addTab(TSG, QStringLiteral("Liste"));

    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    Panel3 = new QWidget(TSR);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    LC = new QWidget(Panel3);
    LC->setObjectName(QStringLiteral("LC"));
    LC->hide();
    RDBD = new DataGrid(Panel3);
    RDBD->setObjectName(QStringLiteral("RDBD"));
    // No data source is set here. FormCreate passes the grid's set to SettRec just if a source has
    // been given by then.
    RDBD->setEditing(false, false, false);
    // Being hidden also counts as having no record lines: kayitSatirlariGorunur tests it, and with
    // it adding, deleting and copying on the record page.
    RDBD->hide();
    Panel5 = new QWidget(Panel3);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    PAltToplam = new QWidget(Panel3);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    PAltToplam->hide();
    auto *record = new QVBoxLayout(Panel3);
    record->addWidget(LC);
    record->addWidget(Panel5);
    record->addWidget(RDBD, 1);
    record->addWidget(PAltToplam);
    auto *recordPage = new QVBoxLayout(TSR);
    recordPage->addWidget(Panel3);
    RDBDGezgin = gezginCubugu(TSR, "RDBDGezgin", true, [this](GezginDugmesi b) { RDBDNavigatorButtonsButtonClick(b); });
    RDBDGezgin->hide();
    recordPage->addWidget(RDBDGezgin);
    PC->addTab(TSR, QStringLiteral("Kayit"));

    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    // The grid stays without a source until FormCreate links it to dsDBD, or until another one is
    // set beforehand.
    DBD = new DataGrid(TSD);
    DBD->setObjectName(QStringLiteral("DBD"));
    DBD->setEditing(false, false, false);
    auto *detail = new QVBoxLayout(TSD);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->addWidget(DBD);
    detail->addWidget(gezginCubugu(TSD, "DBDGezgin", false, [this](GezginDugmesi b) { DBDNavigatorButtonsButtonClick(b); }));
    PC->addTab(TSD, QStringLiteral("Detay"));
}

// Builds the four bars from actions that already exist. An action placed in both a bar and a menu
// is one object, so its enabling and check mark change in both places together.
void TFStdDev::cubuklariKur()
{
    BMBarCaption = cubuk(this, "BMBarCaption", QStringLiteral("Form Baslik"));
    BMBarCaption->addAction(AShowSQL);
    // The bar shows text only and this action has none, so its button is switched to the icon.
    if (auto *sql = qobject_cast<QToolButton *>(BMBarCaption->widgetForAction(AShowSQL)))
        sql->setToolButtonStyle(Qt::ToolButtonIconOnly);
    BMBarCaption->addAction(AYetkiler);
    BMBarCaption->addAction(AKayitGecmisi);
    auto *islemler = new QMenu(this);
    islemler->setObjectName(QStringLiteral("bbislemMenu"));
    islemler->addActions({AYetkiler2, AKayitGecmisi2, AZorunlu, AFormTasAc, AFormTasKaydet, AKolonTasSifirla, AFormSil,
                          btnFormBoyutlariniKaydet, AFormDizayn, ADilTablo});
    bbislem = altMenuDugmesi(BMBarCaption, "bbislem", QStringLiteral("İşlemler"), islemler);
    mnuFormCaption = new QAction(QString(), this);
    mnuFormCaption->setObjectName(QStringLiteral("mnuFormCaption"));
    BMBarCaption->addAction(mnuFormCaption);
    // The form caption is an action, which cannot carry the button's font by itself in this bar;
    // the font is set on the widget the bar made for it.
    if (QWidget *caption = BMBarCaption->widgetForAction(mnuFormCaption)) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(21);
        caption->setFont(font);
    }
    // The empty widget takes the free width and pushes the branch box to the right edge.
    auto *spacer = new QWidget(BMBarCaption);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    BMBarCaption->addWidget(spacer);
    auto *subeler = new QWidget(BMBarCaption);
    auto *subeCaption = new QToolButton(subeler);
    subeCaption->setObjectName(QStringLiteral("BESubelerCaption"));
    subeCaption->setText(QStringLiteral("Şubeler"));
    subeCaption->setAutoRaise(true);
    // A click on the label works like AAltBilgi: it flips its check mark and runs its handler, or
    // does nothing while that action is disabled.
    connect(subeCaption, &QToolButton::clicked, this, [this] { AAltBilgi->trigger(); });
    BESubeler = new QLineEdit(subeler);
    BESubeler->setObjectName(QStringLiteral("BESubeler"));
    // The text cannot be typed; the button at the end of the box opens the way to change it.
    BESubeler->setReadOnly(true);
    BESubeler->setMinimumWidth(140);
    QAction *ellipsis = BESubeler->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                             QLineEdit::TrailingPosition);
    ellipsis->setObjectName(QStringLiteral("BESubelerButton"));
    connect(ellipsis, &QAction::triggered, this, [this] { BESubelerPropertiesButtonClick(); });
    auto *subeLayout = new QHBoxLayout(subeler);
    subeLayout->setContentsMargins(0, 0, 0, 0);
    subeLayout->addWidget(subeCaption);
    subeLayout->addWidget(BESubeler);
    // A widget in a toolbar is shown or hidden through the action addWidget returns, so that
    // action is kept.
    BESubelerItem = BMBarCaption->addWidget(subeler);

    BMBarSmlStd = cubuk(this, "BMBarSmlStd", QStringLiteral("Standart (Küçük)"));
    BMBarSmlStd->addActions({AEkle, AYenile, AGor, ASil, ASec, ACogalt, ADetay, ABelgeler, AYazdir, AListele});
    mnuSTools = new QMenu(this);
    mnuSTools->setObjectName(QStringLiteral("mnuSTools"));
    mnuSTools->addActions({AExceleGonder, ATextGonder, AHTMLGonder, AXMLGonder, AElExcel, ACopyClip, AExceldenOku,
                           ARaporlama});
    mnuSTools->addSeparator();
    mnuSTools->addActions({AOtoKolonGenis, AEkranaSig, ATumunuSec, ATumBirak, AOtoEdit});
    altMenuDugmesi(BMBarSmlStd, "mnuSToolsButton", QStringLiteral("&Araçlar"), mnuSTools);
    BMBarSmlStd->addActions({AKaydet, btnVazgec, Kapat});
    // The Kapat button can be looked up once the action is on the bar, so this has to follow
    // addActions.
    if (auto *close = qobject_cast<QAbstractButton *>(BMBarSmlStd->widgetForAction(Kapat)))
        IptalDugmesi = close;

    // The empty title matters: ReadFormValues stores it as TARIHALANI in a new row, and an empty
    // date field leaves the date filter off.
    PStdT = cubuk(this, "PStdT", QString());
    mnuDatePeriods = new QMenu(this);
    mnuDatePeriods->setObjectName(QStringLiteral("mnuDatePeriods"));
    // The index is captured by value, so each entry passes its own place in TarihDonemleri; the
    // third entry calls mnuDatePeriodsClick(2).
    for (int i = 0; i < TarihDonemleri().size(); ++i) {
        QAction *item = mnuDatePeriods->addAction(TarihDonemleri().at(i));
        connect(item, &QAction::triggered, this, [this, i] { mnuDatePeriodsClick(i); });
    }
    mnuDateSetter = altMenuDugmesi(PStdT, "mnuDateSetter", QStringLiteral("Tarih  Aralığı"), mnuDatePeriods);
    BBBuay = PStdT->addAction(QStringLiteral("Bu Ay"));
    BBBuay->setObjectName(QStringLiteral("BBBuay"));
    connect(BBBuay, &QAction::triggered, this, [this] { BBBuayClick(); });
    bbOncekGun = PStdT->addAction(QStringLiteral("<"));
    bbOncekGun->setObjectName(QStringLiteral("bbOncekGun"));
    bbOncekGun->setToolTip(QStringLiteral("Önceki Gün"));
    connect(bbOncekGun, &QAction::triggered, this, [this] { bbOncekGunClick(); });
    SDTP1 = new QDateEdit(PStdT);
    SDTP1->setObjectName(QStringLiteral("SDTP1"));
    // Default date range number, read back through sdtp1Tag. It goes into a new FORMLAR row and is
    // replaced by the row's TARIHARALIGI.
    SDTP1->setProperty("Tag", 1);
    SDTP2 = new QDateEdit(PStdT);
    SDTP2->setObjectName(QStringLiteral("SDTP2"));
    for (QDateEdit *edit : {SDTP1, SDTP2}) {
        edit->setCalendarPopup(true);
        edit->setMinimumDate(QDate(1899, 12, 30));
        PStdT->addWidget(edit);
    }
    // Connected after the minimum date is set, so building the bar does not call SDTP1Change.
    // Later changes made by code do call it.
    connect(SDTP1, &QDateEdit::dateChanged, this, [this] { SDTP1Change(); });
    bbSonrakiGun = new QAction(QStringLiteral(">"), this);
    bbSonrakiGun->setObjectName(QStringLiteral("bbSonrakiGun"));
    bbSonrakiGun->setToolTip(QStringLiteral("Sonraki Gün"));
    connect(bbSonrakiGun, &QAction::triggered, this, [this] { bbSonrakiGunClick(); });
    dxbbFilter = AFilitre;
    PStdT->addAction(dxbbFilter);
    // ReadFormValues shows the bar when the form's row names a date field.
    PStdT->hide();

    BMBarDBNav = cubuk(this, "BMBarDBNav", QStringLiteral("Gezgin"));
    BMBarDBNav->addActions({AIlkKayit, AOnceki});
    // Placeholder text for the position shown between the backward and forward buttons.
    mnuRecInfo = new QLabel(QStringLiteral("0/0"), BMBarDBNav);
    mnuRecInfo->setObjectName(QStringLiteral("mnuRecInfo"));
    mnuRecInfo->setMinimumWidth(70);
    mnuRecInfo->setAlignment(Qt::AlignCenter);
    BMBarDBNav->addWidget(mnuRecInfo);
    BMBarDBNav->addActions({ASonraki, ASonKayit});
    BMBarDBNav->addSeparator();
    // Second names for the same actions, not copies: checking BBGruplama checks AGruplama.
    BBGruplama = AGruplama;
    BBGrupAltBilgi = AGrupAltBilgi;
    BBAltBilgi = AAltBilgi;
    BBGFilitre = AGFilitre;
    BMBarDBNav->addActions({BBGruplama, BBGrupAltBilgi, BBAltBilgi, BBGFilitre, AHizliMod});
}

// ---- the list form as the opener drives it --------------------------------------------------

namespace {

// Gives null both for a null pointer and for a data set of another class, so callers need one test
// for the two cases.
TDDSet *ddset(DataSet *d)
{
    return qobject_cast<TDDSet *>(d);
}

} // namespace

// The filter belongs to TDDSet; for a list set of another class the answer is empty text.
QString TFStdDev::ListeFiltresi() const
{
    const TDDSet *d = ddset(tGrid ? tGrid : tDBG);
    return d ? d->eFilter : QString();
}

// Stores the filter without reopening the list. On a set that is not a TDDSet it does nothing, and
// the caller is not told.
void TFStdDev::ListeFiltresiYaz(const QString &filter)
{
    if (TDDSet *d = ddset(tGrid ? tGrid : tDBG))
        d->eFilter = filter;
}

QString TFStdDev::ListeKomutMetni() const
{
    return (tGrid ? tGrid : tDBG)->CommandText();
}

bool TFStdDev::ListeAcik() const
{
    return (tGrid ? tGrid : tDBG)->Active();
}

bool TFStdDev::ListeBos() const
{
    return (tGrid ? tGrid : tDBG)->IsEmpty();
}

// Closes the set before emptying its command text. The filter in eFilter is left alone, so it has
// to be rewritten separately if it should change.
void TFStdDev::ListeyiKapat()
{
    DataSet *d = tGrid ? tGrid : tDBG;
    d->Close();
    d->setCommandText(QString());
}

// Opens the list and gives it a second chance. After a failed first try, a TDDSet is passed to
// EksikAlanlariEkle and opened again; a failure there or in the second Open goes to the caller.
void TFStdDev::ListeyiAc()
{
    DataSet *d = tGrid ? tGrid : tDBG;
    try {
        d->Open();
    } catch (const std::exception &) {
        TDDSet *dd = ddset(d);
        // There is no repair for other data set classes, so the first error is passed on
        // unchanged.
        if (!dd)
            throw;
        EksikAlanlariEkle(*dd);
        // EksikAlanlariEkle may have left the set open, and then it is not opened a second time.
        if (!dd->Active())
            dd->Open();
    }
}

// Answers for the data set alone: it must not be read-only, and a TDDSet must also allow ukModify.
// The user's rights and whether a row exists are not looked at; AYenileUpdate tests those for the
// button.
bool TFStdDev::ListeDuzenlenebilir() const
{
    const DataSet *d = tGrid ? tGrid : tDBG;
    const TDDSet *dd = qobject_cast<const TDDSet *>(d);
    return d->LockType() != TLockType::ltReadOnly && (!dd || dd->eAllowedUpdateKinds.testFlag(ukModify));
}

// Makes no check of its own, so the caller should ask ListeDuzenlenebilir first.
void TFStdDev::ListeDuzenle()
{
    (tGrid ? tGrid : tDBG)->Edit();
}

// Goes straight to the data set as well, without the right and ukInsert tests that AEkleUpdate
// makes for the button.
void TFStdDev::ListeEkle()
{
    (tGrid ? tGrid : tDBG)->Insert();
}
