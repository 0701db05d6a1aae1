// The older list form's window as it is built: the title bar, the list page with its grid and
// filter boxes, the record and detail pages, the menu.

#include "stdado/TFStdAdo.h"

#include "grid/DataGrid.h"
#include "grid/GridHeader.h"
#include "grid/GridTableView.h"
#include "sdm/Balances.h"
#include "sdm/FormYetkileri.h"
#include "sdm/SchemaHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The parent owns the button. Auto-default is off so that Enter in a dialog does not press it.
// Only the size is set; the place comes from a layout or from the code that arranges the panel.
QPushButton *dugme(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFixedSize(72, 28);
    return b;
}

// A label that looks like a button. QLabel has no clicked signal, so a click has to be caught by
// an event filter, as is set up for LOGO.
QLabel *resim(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(parent->style()->standardIcon(icon).pixmap(24, 24));
    l->setToolTip(hint);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// A grid of the form in its plain shape: no filter row, group box, footer or navigator;
// the form filters and sorts through SQL.
DataGrid *duzIzgara(QWidget *parent, const char *name)
{
    auto *g = new DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    // options() is worked on as a copy and takes effect with setOptions.
    GridViewOptions o = g->options();
    o.filterRow = false;
    o.groupByBox = false;
    o.footer = false;
    o.filterBox = FilterBoxMode::Never;
    o.gridMode = true;
    o.navigator = false;
    o.incrementalSearch = false;
    g->setOptions(o);
    g->header()->setContextMenuPolicy(Qt::NoContextMenu);
    // The indicator column in front of the first column.
    QHeaderView *indicator = g->view()->verticalHeader();
    indicator->show();
    indicator->setFixedWidth(11);
    // This policy makes the view emit customContextMenuRequested, which menuyuKur connects to the
    // shared menu.
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

} // namespace

// Builds the whole window and is meant to run once, since it gives the form its layout. The order
// matters: PC must exist before the page methods add their tabs, and menuyuKur comes last of the
// builders because it connects to the grids of the three pages.
void TFStdAdo::tasarimiKur()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    StdMenu = new QMenuBar(this);
    StdMenu->setObjectName(QStringLiteral("StdMenu"));
    outer->setMenuBar(StdMenu);

    baslikCubugunuKur();
    outer->addWidget(Panel1);

    PC = new QTabWidget(this);
    PC->setObjectName(QStringLiteral("PC"));
    outer->addWidget(PC, 1);
    listeSayfasiniKur();
    kayitSayfasiniKur();
    detaySayfasiniKur();
    menuyuKur();

    PC->installEventFilter(this);
    // Catches the buttons made without dugme as well, such as BBul.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // The list page's buttons stand where the design put them.
    Panel4->resize(788, Panel4->height());
    // Called directly, so that the buttons are arranged for the width just set instead of waiting
    // for a resize event. It needs the panel that listeSayfasiniKur made.
    Panel4Resize();
}

// Only creates Panel1 and its contents; tasarimiKur puts the panel into the form's layout.
void TFStdAdo::baslikCubugunuKur()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFixedHeight(40);
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 2, 8, 2);
    LblBaslik = new QLabel(QStringLiteral("Formun Adı"), Panel1);
    LblBaslik->setObjectName(QStringLiteral("LblBaslik"));
    LblBaslik->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Tahoma"));
    // Pixels instead of points, so the title fits the 40-pixel bar at different screen
    // resolutions.
    title.setPixelSize(21);
    LblBaslik->setFont(title);
    RapImg = resim(Panel1, "RapImg", QStyle::SP_FileDialogDetailedView, QStringLiteral("Rapor Tasarımı"));
    LogImage = resim(Panel1, "LogImage", QStyle::SP_FileDialogInfoView, QStringLiteral("Kayıt Tarihçesi (Log)"));
    GuvenlikImage = resim(Panel1, "GuvenlikImage", QStyle::SP_DialogYesButton, QStringLiteral("Yetki Tanımları"));
    LOGO = resim(Panel1, "LOGO", QStyle::SP_MessageBoxInformation, QStringLiteral("SQL"));
    LOGO->installEventFilter(this);
    row->addWidget(RapImg);
    row->addWidget(LogImage);
    row->addWidget(GuvenlikImage);
    // The stretch gives the spare width to the title, while the icons keep to their ends.
    row->addWidget(LblBaslik, 1);
    row->addWidget(LOGO);
}

void TFStdAdo::listeSayfasiniKur()
{
    // Created without a parent because addTab hands the page over to the tab widget.
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    PC->addTab(TSG, QStringLiteral("Liste"));
    auto *column = new QVBoxLayout(TSG);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The panel starts without column boxes. sorguGirdisi counts its direct child widgets, leaving
    // out PFilitreSil, to decide how many columns take part in the filter. Another helper widget
    // placed straight on this panel would raise that count, so put it inside PFilitreSil or
    // exclude it there.
    PFilter = new QWidget(TSG);
    PFilter->setObjectName(QStringLiteral("PFilter"));
    PFilter->setFixedHeight(30);
    PFilter->setToolTip(QStringLiteral("Filitreleri kaldırmak için çift tıklayınız"));
    PFilter->installEventFilter(this);
    PFilitreSil = new QWidget(PFilter);
    PFilitreSil->setObjectName(QStringLiteral("PFilitreSil"));
    SBSil = new QToolButton(PFilitreSil);
    SBSil->setObjectName(QStringLiteral("SBSil"));
    SBSil->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    SBSil->setToolTip(QStringLiteral("Filitreleri Kaldırıp Tüm Kayıtları Gösterir"));
    SBSil->setGeometry(0, 3, 24, 24);
    PFilitreSil->resize(26, 30);
    connect(SBSil, &QToolButton::clicked, this, &TFStdAdo::SBSilClick);
    column->addWidget(PFilter);

    DBG = duzIzgara(TSG, "DBG");
    DBG->setDataSource(dsDBG);
    // Alternate rows, except in the columns that carry a colour of their own (the sort
    // column, lookup and calculated fields).
    DBG->setRowColour([this](const GridRowPaint &p) -> std::optional<SatirRenkleri> {
        // A column number outside the grid gives an invalid colour and falls through to the
        // alternating rows. White counts as no colour of its own, because DBGTitleClick paints
        // unsorted columns white. Selected rows are passed over so that the selection stays
        // visible in coloured columns.
        const QColor own = p.column >= 0 && p.column < DBG->columnCount() ? DBG->column(p.column).contentColour : QColor();
        if (!p.selected && own.isValid() && own != QColor(Qt::white))
            return SatirRenkleri{own, QApplication::palette().color(QPalette::Text)};
        return GridSatirRenklendir(p.recordNumber, p.selected);
    });
    // A title click sorts by marking the column and rebuilding the statement, not by reordering
    // rows in the grid.
    DBG->TitleClicked = [this](DataGrid &, int c) { DBGTitleClick(c); };
    column->addWidget(DBG, 1);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setExpanding(false);
    TabG->setDrawBase(false);
    TabG->setElideMode(Qt::ElideNone);
    TabG->hide();
    // The signal is also emitted when the first tab is added to an empty bar, so TabGChange can
    // run while the tabs are being filled. FilitrelemeAlani has to be right by then.
    connect(TabG, &QTabBar::currentChanged, this, &TFStdAdo::TabGChange);
    column->addWidget(TabG);

    // The panel has no layout. gbAltYerlestir places its children by hand and has to run again
    // when the width, the extra condition's text or its visibility changes.
    GBALt = new QFrame(TSG);
    GBALt->setObjectName(QStringLiteral("GBALt"));
    GBALt->setFrameShape(QFrame::StyledPanel);
    GBALt->setFixedHeight(36);
    BBul = new QPushButton(QStringLiteral("&Bul"), GBALt);
    BBul->setObjectName(QStringLiteral("BBul"));
    EAra = new QLineEdit(GBALt);
    EAra->setObjectName(QStringLiteral("EAra"));
    EAra->installEventFilter(this);
    LBul = new QLabel(GBALt);
    LBul->setObjectName(QStringLiteral("LBul"));
    // Stays out of sight: its text is the name of the field that Bul searches.
    LBul->hide();
    LCount = new QLabel(GBALt);
    LCount->setObjectName(QStringLiteral("LCount"));
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    cbTarihFiltreVar->hide();
    // The label is also the store of the extra condition. sorguGirdisi reads its text into the
    // statement, so the text must not be shortened or decorated for display.
    EkFilitre = new QLabel(GBALt);
    EkFilitre->setObjectName(QStringLiteral("EkFilitre"));
    EkFilitre->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgb(128, 0, 0); padding: 0 4px; }"));
    EkFilitre->hide();
    SBEkFilitre = new QToolButton(GBALt);
    SBEkFilitre->setObjectName(QStringLiteral("SBEkFilitre"));
    SBEkFilitre->setText(QStringLiteral("..."));
    SBEkFilitre->setToolTip(QStringLiteral("Ek Filitre"));
    GBALt->installEventFilter(this);
    connect(BBul, &QPushButton::clicked, this, &TFStdAdo::BBulClick);
    // textChanged also follows changes made by code, so clearing EAra from elsewhere runs
    // EAraChange and can move the list to its first record.
    connect(EAra, &QLineEdit::textChanged, this, &TFStdAdo::EAraChange);
    // clicked, unlike toggled, is not emitted by setChecked, so code can set the switch without
    // starting a query.
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this, &TFStdAdo::cbTarihFiltreVarClick);
    connect(SBEkFilitre, &QToolButton::clicked, this, &TFStdAdo::SBEkFilitreClick);
    column->addWidget(GBALt);

    // Has no layout either; Panel4Resize arranges the buttons.
    Panel4 = new QWidget(TSG);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(36);
    NewRec = dugme(Panel4, "NewRec", QStringLiteral("&Ekle"));
    EditRec = dugme(Panel4, "EditRec", QStringLiteral("&Yenile"));
    DeleteRec = dugme(Panel4, "DeleteRec", QStringLiteral(" &Sil"));
    SelectRec = dugme(Panel4, "SelectRec", QStringLiteral(" Se&ç"));
    CloneRec = dugme(Panel4, "CloneRec", QStringLiteral("Ç&oğalt"));
    BtnDetay = dugme(Panel4, "BtnDetay", QStringLiteral("&Detay"));
    PrintRec = dugme(Panel4, "PrintRec", QStringLiteral("Ya&z"));
    Report = dugme(Panel4, "Report", QStringLiteral("&Listele"));
    btnFilitrele = dugme(Panel4, "btnFilitrele", QStringLiteral("&Filtrele"));
    BtnPost = dugme(Panel4, "BtnPost", QStringLiteral("Kapa&t"));
    SelectRecBYKCHE = dugme(Panel4, "SelectRecBYKCHE", QStringLiteral(" Se&Ç "));
    SelectRecBYKCHE->hide();
    // Just these four buttons are connected in this method; the others are created without a
    // handler.
    connect(BtnDetay, &QPushButton::clicked, this, &TFStdAdo::BtnDetayClick);
    connect(Report, &QPushButton::clicked, this, &TFStdAdo::ReportClick);
    connect(btnFilitrele, &QPushButton::clicked, this, &TFStdAdo::btnFilitreleClick);
    connect(BtnPost, &QPushButton::clicked, this, &TFStdAdo::BtnPostClick);
    column->addWidget(Panel4);
}

// The page has no layout. Panel3 begins with a fixed geometry of 740 by 400, and the form follows
// the page's events through the filter installed on TSR.
void TFStdAdo::kayitSayfasiniKur()
{
    TSR = new QWidget;
    TSR->setObjectName(QStringLiteral("TSR"));
    PC->addTab(TSR, QStringLiteral("Kayit"));
    TSR->installEventFilter(this);

    Panel3 = new QWidget(TSR);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->resize(740, 400);
    RDBD = duzIzgara(Panel3, "RDBD");
    // Takes the lower half of Panel3: from 200 down to 400 over the full width of 740.
    RDBD->setGeometry(0, 200, 740, 200);
    RDBD->hide();
    // The handler is empty on purpose of form: a title click in this grid starts no SQL sort,
    // unlike in DBG.
    RDBD->TitleClicked = [](DataGrid &, int) {};
    RDBD->setRowColour([](const GridRowPaint &p) -> std::optional<SatirRenkleri> {
        // No colour is returned for a selected row, which leaves its painting to the grid.
        if (p.selected)
            return std::nullopt;
        const QPalette palette = QApplication::palette();
        // Odd record numbers take the base colour and even ones the pink, so record 1 is plain and
        // record 2 tinted.
        return SatirRenkleri{p.recordNumber % 2 == 1 ? palette.color(QPalette::Base) : QColor(254, 235, 240),
                             palette.color(QPalette::Text)};
    });
    PAltToplam = new QWidget(Panel3);
    PAltToplam->setObjectName(QStringLiteral("PAltToplam"));
    PAltToplam->hide();
    SCB = new QScrollArea(Panel3);
    SCB->setObjectName(QStringLiteral("SCB"));
    SCB->hide();

    Panel5 = new QFrame(TSR);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFixedHeight(40);
    auto *row = new QHBoxLayout(Panel5);
    row->setContentsMargins(6, 4, 6, 4);
    BitBtn10 = dugme(Panel5, "BitBtn10", QStringLiteral("Kaydet ve &Yeni"));
    KYaz = dugme(Panel5, "KYaz", QStringLiteral("Kaydet ve Ya&zdır"));
    BitBtn22 = dugme(Panel5, "BitBtn22", QStringLiteral("Satır &Sil  "));
    // data() turns the members into plain pointers, so that the braced list has a single type to
    // loop over.
    for (QPushButton *b : {BitBtn10.data(), KYaz.data(), BitBtn22.data()}) {
        // Widens the 72 pixels set by dugme, too narrow for these captions.
        b->setFixedWidth(120);
        row->addWidget(b);
    }
    // Pushes Save and Cancel in Panel6 to the right edge.
    row->addStretch();
    // Kept in no member here; the object name is the way to find it later.
    auto *panel6 = new QWidget(Panel5);
    panel6->setObjectName(QStringLiteral("Panel6"));
    auto *right = new QHBoxLayout(panel6);
    right->setContentsMargins(0, 0, 0, 0);
    BtnKaydet = dugme(panel6, "BtnKaydet", QStringLiteral("&Kaydet"));
    BtnVazgec = dugme(panel6, "BtnVazgec", QStringLiteral("&Vazgeç"));
    right->addWidget(BtnKaydet);
    right->addWidget(BtnVazgec);
    row->addWidget(panel6);
}

// Builds the page from top to bottom: the button panel, the detail grid, which takes the spare
// height, and the search row.
void TFStdAdo::detaySayfasiniKur()
{
    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    PC->addTab(TSD, QStringLiteral("Detay"));
    auto *column = new QVBoxLayout(TSD);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The buttons get a size but no position here, as on Panel4. The event filter lets the form
    // see what happens to the panel, its resizing included.
    Panel8 = new QWidget(TSD);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Panel8->setFixedHeight(36);
    BtnAdd = dugme(Panel8, "BtnAdd", QStringLiteral("&Ekle"));
    BitBtn3 = dugme(Panel8, "BitBtn3", QStringLiteral("&Yenile"));
    BitBtn4 = dugme(Panel8, "BitBtn4", QStringLiteral(" &Sil  "));
    BitBtn5 = dugme(Panel8, "BitBtn5", QStringLiteral(" Se&ç "));
    BitBtn6 = dugme(Panel8, "BitBtn6", QStringLiteral("Ç&oğalt"));
    BitBtn7 = dugme(Panel8, "BitBtn7", QStringLiteral("Ya&zdır"));
    BitBtn9 = dugme(Panel8, "BitBtn9", QStringLiteral("&Yenile"));
    BitBtn8 = dugme(Panel8, "BitBtn8", QStringLiteral("&Excel"));
    BitBtn1 = dugme(Panel8, "BitBtn1", QStringLiteral("&Kapat"));
    Panel8->installEventFilter(this);
    column->addWidget(Panel8);

    DBD = duzIzgara(TSD, "DBD");
    DBD->TitleClicked = [](DataGrid &, int) {};
    // Uses the same row colours as the list grid, but without the column colours, since this grid
    // is not sorted by title click.
    DBD->setRowColour([](const GridRowPaint &p) { return GridSatirRenklendir(p.recordNumber, p.selected); });
    column->addWidget(DBD, 1);

    auto *gb1 = new QFrame(TSD);
    gb1->setObjectName(QStringLiteral("GB1"));
    gb1->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(gb1);
    row->setContentsMargins(6, 4, 6, 4);
    LCountD = new QLabel(gb1);
    LCountD->setObjectName(QStringLiteral("LCountD"));
    DBakiye = new QLabel(gb1);
    DBakiye->setObjectName(QStringLiteral("DBakiye"));
    EAraD = new QLineEdit(gb1);
    EAraD->setObjectName(QStringLiteral("EAraD"));
    SpeedButton2 = dugme(gb1, "SpeedButton2", QStringLiteral("&Bul"));
    row->addWidget(LCountD);
    // The stretch on the balance label keeps the counter at the left and the search box with its
    // button at the right.
    row->addWidget(DBakiye, 1);
    row->addWidget(EAraD);
    row->addWidget(SpeedButton2);
    column->addWidget(gb1);
}

void TFStdAdo::menuyuKur()
{
    PupM = new QMenu(this);
    PupM->setObjectName(QStringLiteral("PupM"));
    // Adds one entry and returns it, so that the caller can connect it or give it a shortcut on
    // the same line. Entries added without a connect do nothing through this method alone.
    const auto oge = [this](const char *name, const QString &caption) {
        QAction *a = PupM->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    oge("KaytTarihesiLog1", QStringLiteral("Kayıt Tarihçesi (Log)"));
    // Separators get object names too, so code can find them the way it finds the entries.
    PupM->addSeparator()->setObjectName(QStringLiteral("CN1"));
    oge("RaporFormat1", QStringLiteral("Liste Çıktısı Dizaynını Göster"));
    oge("ListektsnOtomaikDizaynEt1", QStringLiteral("Liste Çıktısını Otomaik Dizayn Et"));
    oge("YazdrFormat1", QStringLiteral("Kayıt Yaz Formu Dizaynı"));
    oge("DetayRaporFormu1", QStringLiteral("Detay Listesi Rapor Dizaynı"));
    oge("DetayYazdrFormu1", QStringLiteral("Detay Listesi Kayıt Yaz Formu "));
    PupM->addSeparator()->setObjectName(QStringLiteral("MIAracizgi"));
    connect(oge("AlanlarListedenSe1", QStringLiteral("Formda Gözükecek Alanları Seç")), &QAction::triggered, this,
            &TFStdAdo::AlanlarListedenSe1Click);
    connect(oge("ListeAlanlar1", QStringLiteral("Form Tasarım Dosyasını Aç")), &QAction::triggered, this,
            &TFStdAdo::ListeAlanlar1Click);
    connect(oge("ListeAlanlarnKaydet1", QStringLiteral("Form Tasarımını Kaydet")), &QAction::triggered, this,
            &TFStdAdo::ListeAlanlarnKaydet1Click);
    connect(oge("LanguageDesign1", QStringLiteral("Language Design")), &QAction::triggered, this,
            &TFStdAdo::LanguageDesign1Click);
    PupM->addSeparator()->setObjectName(QStringLiteral("MAraCizgi2"));
    connect(oge("HepsiniSe1", QStringLiteral("Tüm Kayıtları Seçili Yap")), &QAction::triggered, this,
            &TFStdAdo::HepsiniSe1Click);
    PupM->addSeparator()->setObjectName(QStringLiteral("N1221"));
    oge("AktifParametreler1", QStringLiteral("Aktif Parametreler"));
    oge("elefonRehberi1", QStringLiteral("Telefon Rehberi"));
    oge("HesapMakinesi1", QStringLiteral("Hesap Makinesi"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
    PupM->addSeparator()->setObjectName(QStringLiteral("Nyt1"));
    oge("YetkiTanmlar1", QStringLiteral("Yetki Tanımları"));
    oge("RaporTasarm1", QStringLiteral("Rapor Tasarımı"));

    // One menu serves the three grids. They must exist by now, so this runs after the page
    // methods; the view is captured so the handler knows which grid asked.
    for (DataGrid *g : {DBG, DBD.data(), RDBD.data()}) {
        QWidget *view = g->view();
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { PupM->popup(view->mapToGlobal(pos)); });
    }
}

// Places the search box's row: the search button and box at the left, the counter after
// them, the extra condition and its button at the right, the date filter switch 101 pixels
// left of the extra condition while that shows.
void TFStdAdo::gbAltYerlestir()
{
    const int h = GBALt->height();
    // Centres the 24-pixel row: a panel 36 high gives y = 6.
    const int y = (h - 24) / 2;
    BBul->setGeometry(6, y, 140, 24);
    EAra->setGeometry(150, y, 150, 24);
    SBEkFilitre->setGeometry(GBALt->width() - 30, y, 24, 24);
    // The 12 pixels cover the style sheet's padding of 4 on each side and leave 4 to spare.
    const int ekGenislik = EkFilitre->fontMetrics().horizontalAdvance(EkFilitre->text()) + 12;
    // Anchored at its right end, 4 pixels before the button, so a longer condition grows to the
    // left.
    EkFilitre->setGeometry(SBEkFilitre->x() - 4 - ekGenislik, y, ekGenislik, 24);
    // With a panel 788 wide the button stands at 758. Hidden condition: the switch goes to 588. A
    // condition 112 wide starts at 642, so the switch goes to 511 and, being 130 wide, ends at
    // 641, just before it. isVisible() is also false while the form itself is not shown, so a call
    // before then places the switch as if there were no condition.
    const int tarihX = EkFilitre->isVisible() ? EkFilitre->x() - 101 - 30 : SBEkFilitre->x() - 170;
    cbTarihFiltreVar->setGeometry(tarihX, y, 130, 24);
    // The counter starts at 310 and ends 6 pixels before the switch. A long condition can push the
    // switch further left than that, and qMax then keeps the width from going negative.
    LCount->setGeometry(310, y, qMax(0, tarihX - 316), 24);
}
