#include "stdado/TFStdAdo.h"

#include "dataset/TDDSet.h"
#include "db/DbError.h"
#include "db/TDataSource.h"
#include "grid/DataGrid.h"
#include "grid/GridHeader.h"
#include "grid/GridTableView.h"
#include "messages/MessageSink.h"
#include "opener/FormSekmeleri.h"
#include "sdm/Balances.h"
#include "sdm/Bekleme.h"
#include "sdm/FormYetkileri.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/SchemaHelpers.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"
#include "sdm/TFSDM.h"
#include "stdado/StdAdoTanim.h"
#include "text/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

const QColor kBordo(128, 0, 0);

QPushButton *dugme(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setFixedSize(72, 28);
    return b;
}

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
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

void arkaPlan(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The hourglass from construction to destruction.
struct Kum {
    Kum() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Kum() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFStdAdo::TFStdAdo(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FStdAdo"));
    setWindowTitle(QStringLiteral("Formun Adı"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    resize(788, 542);

    tDBG = new TDDSet(this);
    tDBG->setObjectName(QStringLiteral("tDBG"));
    dsDBG = new TDataSource(tDBG, this);
    dsDBG->setObjectName(QStringLiteral("dsDBG"));

    tasarimiKur();
}

TFStdAdo::~TFStdAdo() = default;

// ---- the design ---------------------------------------------------------------------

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
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // The list page's buttons stand where the design put them.
    Panel4->resize(788, Panel4->height());
    Panel4Resize();
}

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
    row->addWidget(LblBaslik, 1);
    row->addWidget(LOGO);
}

void TFStdAdo::listeSayfasiniKur()
{
    TSG = new QWidget;
    TSG->setObjectName(QStringLiteral("TSG"));
    PC->addTab(TSG, QStringLiteral("Liste"));
    auto *column = new QVBoxLayout(TSG);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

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
        const QColor own = p.column >= 0 && p.column < DBG->columnCount() ? DBG->column(p.column).contentColour : QColor();
        if (!p.selected && own.isValid() && own != QColor(Qt::white))
            return SatirRenkleri{own, QApplication::palette().color(QPalette::Text)};
        return GridSatirRenklendir(p.recordNumber, p.selected);
    });
    DBG->TitleClicked = [this](DataGrid &, int c) { DBGTitleClick(c); };
    column->addWidget(DBG, 1);

    TabG = new QTabBar(TSG);
    TabG->setObjectName(QStringLiteral("TabG"));
    TabG->setExpanding(false);
    TabG->setDrawBase(false);
    TabG->setElideMode(Qt::ElideNone);
    TabG->hide();
    connect(TabG, &QTabBar::currentChanged, this, &TFStdAdo::TabGChange);
    column->addWidget(TabG);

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
    LBul->hide();
    LCount = new QLabel(GBALt);
    LCount->setObjectName(QStringLiteral("LCount"));
    cbTarihFiltreVar = new QCheckBox(QStringLiteral("Tari&h Filtresi Var"), GBALt);
    cbTarihFiltreVar->setObjectName(QStringLiteral("cbTarihFiltreVar"));
    cbTarihFiltreVar->hide();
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
    connect(EAra, &QLineEdit::textChanged, this, &TFStdAdo::EAraChange);
    connect(cbTarihFiltreVar, &QCheckBox::clicked, this, &TFStdAdo::cbTarihFiltreVarClick);
    connect(SBEkFilitre, &QToolButton::clicked, this, &TFStdAdo::SBEkFilitreClick);
    column->addWidget(GBALt);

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
    connect(BtnDetay, &QPushButton::clicked, this, &TFStdAdo::BtnDetayClick);
    connect(Report, &QPushButton::clicked, this, &TFStdAdo::ReportClick);
    connect(btnFilitrele, &QPushButton::clicked, this, &TFStdAdo::btnFilitreleClick);
    connect(BtnPost, &QPushButton::clicked, this, &TFStdAdo::BtnPostClick);
    column->addWidget(Panel4);
}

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
    RDBD->setGeometry(0, 200, 740, 200);
    RDBD->hide();
    RDBD->TitleClicked = [](DataGrid &, int) {};
    RDBD->setRowColour([](const GridRowPaint &p) -> std::optional<SatirRenkleri> {
        if (p.selected)
            return std::nullopt;
        const QPalette palette = QApplication::palette();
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
    for (QPushButton *b : {BitBtn10.data(), KYaz.data(), BitBtn22.data()}) {
        b->setFixedWidth(120);
        row->addWidget(b);
    }
    row->addStretch();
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

void TFStdAdo::detaySayfasiniKur()
{
    TSD = new QWidget;
    TSD->setObjectName(QStringLiteral("TSD"));
    PC->addTab(TSD, QStringLiteral("Detay"));
    auto *column = new QVBoxLayout(TSD);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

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
    row->addWidget(DBakiye, 1);
    row->addWidget(EAraD);
    row->addWidget(SpeedButton2);
    column->addWidget(gb1);
}

void TFStdAdo::menuyuKur()
{
    PupM = new QMenu(this);
    PupM->setObjectName(QStringLiteral("PupM"));
    const auto oge = [this](const char *name, const QString &caption) {
        QAction *a = PupM->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    oge("KaytTarihesiLog1", QStringLiteral("Kayıt Tarihçesi (Log)"));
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
    const int y = (h - 24) / 2;
    BBul->setGeometry(6, y, 140, 24);
    EAra->setGeometry(150, y, 150, 24);
    SBEkFilitre->setGeometry(GBALt->width() - 30, y, 24, 24);
    const int ekGenislik = EkFilitre->fontMetrics().horizontalAdvance(EkFilitre->text()) + 12;
    EkFilitre->setGeometry(SBEkFilitre->x() - 4 - ekGenislik, y, ekGenislik, 24);
    const int tarihX = EkFilitre->isVisible() ? EkFilitre->x() - 101 - 30 : SBEkFilitre->x() - 170;
    cbTarihFiltreVar->setGeometry(tarihX, y, 130, 24);
    LCount->setGeometry(310, y, qMax(0, tarihX - 316), 24);
}

// ---- the opener's view ----------------------------------------------------------------------

TDDSet *TFStdAdo::ListeVeriSeti() const
{
    return qobject_cast<TDDSet *>(DBG->dataSet());
}

QString TFStdAdo::ListeFiltresi() const
{
    const TDDSet *t = ListeVeriSeti();
    return t ? t->eFilter : QString();
}

void TFStdAdo::ListeFiltresiYaz(const QString &filter)
{
    if (TDDSet *t = ListeVeriSeti())
        t->eFilter = filter;
}

QString TFStdAdo::ListeKomutMetni() const
{
    const DataSet *ds = DBG->dataSet();
    return ds ? ds->CommandText() : QString();
}

bool TFStdAdo::ListeAcik() const
{
    const DataSet *ds = DBG->dataSet();
    return ds && ds->Active();
}

bool TFStdAdo::ListeBos() const
{
    const DataSet *ds = DBG->dataSet();
    return !ds || ds->IsEmpty();
}

void TFStdAdo::ListeyiKapat()
{
    if (DataSet *ds = DBG->dataSet()) {
        ds->Close();
        ds->setCommandText(QString());
    }
}

void TFStdAdo::ListeyiAc()
{
    DataSet *ds = DBG->dataSet();
    if (!ds)
        return;
    try {
        ds->Open();
    } catch (const EDatabaseError &) {
        TDDSet *t = ListeVeriSeti();
        if (!t)
            throw;
        EksikAlanlariEkle(*t);
        if (!t->Active())
            t->Open();
    }
}

bool TFStdAdo::ListeDuzenlenebilir() const
{
    const DataSet *ds = DBG->dataSet();
    if (!ds || ds->LockType() == TLockType::ltReadOnly)
        return false;
    const TDDSet *t = ListeVeriSeti();
    return !t || t->eAllowedUpdateKinds.testFlag(ukModify);
}

void TFStdAdo::ListeDuzenle()
{
    if (DataSet *ds = DBG->dataSet())
        ds->Edit();
}

void TFStdAdo::ListeEkle()
{
    if (DataSet *ds = DBG->dataSet())
        ds->Insert();
}

QString TFStdAdo::YetkiAnahtari() const
{
    return m_baslikDegisti ? m_yetkiAnahtari : windowTitle();
}

QString TFStdAdo::TanimDosyasi() const
{
    return TanimDosyasiYolu(AlanTanimAdi(objectName(), YetkiAnahtari()));
}

QString TFStdAdo::PencereTanimDosyasi() const
{
    return TanimDosyasiYolu(TanimAdi(objectName()));
}

// ---- creating, showing and closing --------------------------------------------------------

void TFStdAdo::FormCreate()
{
    for (DataGrid *g : {DBG, DBD.data(), RDBD.data()})
        g->view()->viewport()->installEventFilter(this);
    EkranOrtasinaAl(this);
    const QString ad = TanimAdi(objectName());
    if (TanimDosyasiOku(ad, QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)"),
                        QStringLiteral("1")) == QLatin1String("2"))
        setWindowState(windowState() | Qt::WindowMaximized);
    bool ok = false;
    const int limit = TanimDosyasiOku(ad, QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"),
                                      QString::number(StandartKayitSayisi))
                          .trimmed()
                          .toInt(&ok);
    if (ok)
        StandartKayitSayisi = limit;
}

void TFStdAdo::FormShow()
{
    if (!m_baslikDegisti)
        m_yetkiAnahtari = windowTitle();
    {
        Kum kum;
        TabFilitresi.clear();
        TarihFilitresi.clear();
        AllTab = YabanciArayuz ? QStringLiteral("&0 ALL") : QStringLiteral("&0 HEPSI");
        if (BtnVazgec)
            BtnVazgec->setVisible(true);
        AlanlariOku();
        listeyiAcGosterirken();

        if (AP == 0 && !EAra->isHidden())
            EAra->setFocus();
        else if (AP == 2 && EAraD && !EAraD->isHidden())
            EAraD->setFocus();
        else if (AP == 1 && Panel3)
            Panel3->nextInFocusChain()->setFocus();
        Secildi = false;

        if (DBD && !DBD->dataSource() && TSD) {
            PC->removeTab(PC->indexOf(TSD));
            delete TSD.data();
        }
        if (TSR && !tasarimKontroluVar(Panel3, {QStringLiteral("SCB"), QStringLiteral("RDBD"), QStringLiteral("PAltToplam")})) {
            PC->removeTab(PC->indexOf(TSR));
            delete TSR.data();
        }
        if (TSR && RDBD)
            RDBD->setVisible(RDBD->dataSource() != nullptr);

        SayfaGoster(AP);
        if (AP == 0 && !CTSG.isEmpty())
            baslikYaz(CTSG);
        else if (AP == 1 && !CTSR.isEmpty())
            baslikYaz(CTSR);
        else if (AP == 2)
            baslikYaz(CTSD_Olustur());
        if (AP == 2) {
            BtnDetayClick();
        } else if (AP == 1) {
            TDDSet *t = ListeVeriSeti();
            OldRecord.fill(QVariant());
            if (t && t->State() == TDataSetState::dsInsert) {
                IslemMode = QStringLiteral("EKLE");
            } else if (t) {
                IslemMode = QStringLiteral("YENILE");
                try {
                    for (int i = 0; i < t->FieldCount() && i < int(OldRecord.size()); ++i)
                        OldRecord[size_t(i)] = t->Fields(i).Value();
                } catch (const EDatabaseError &e) {
                    MesajVer(e.message());
                }
            }
        }
        Yetkilendirme(FSDM ? FSDM->UserG : QString(), YetkiAnahtari(), StdMenu);
        PCResize();

        if (DBG->columnCount() > 0) {
            const GridColumn &first = DBG->column(0);
            LBul->setText(first.fieldName);
            const QString title = first.caption.isEmpty() ? first.fieldName : first.caption;
            BBul->setText((YabanciArayuz ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) + title);
        }
        CaptionKaydet();
        PC->tabBar()->hide();
    }
    if (YabanciArayuz) {
        setWindowTitle(QStringLiteral("DELVO"));
        m_baslikDegisti = true;
    }
    if (TDDSet *t = ListeVeriSeti())
        OrgEFilter = t->eFilter;
    GuvenlikImage->setVisible(YetkiKontroluAktif);
    LogImage->setVisible(FSDM && FSDM->DB && !FSDM->DB->eUserCode.isEmpty());
}

void TFStdAdo::listeyiAcGosterirken()
{
    DataSet *ds = DBG->dataSet();
    if (!ds)
        return;
    if (ds->Active()) {
        tAcik = true;
    } else {
        tAcik = false;
        ds->setFiltered(false);
        TDDSet *t = ListeVeriSeti();
        if (t && !t->eNotClrCT && t->eFilter != QLatin1String(" 1=1 "))
            t->setCommandText(QString());
        const auto hataMetni = [this, ds]() -> QString {
            try {
                if (ListeVeriSeti())
                    Filitrele();
                else
                    ds->Open();
                return {};
            } catch (const EDatabaseError &e) {
                return e.message();
            } catch (const SilentAbort &) {
                return {};
            }
        };
        QString hata = hataMetni();
        if (!hata.isEmpty() && (hata.contains(QLatin1String("Bağlantı ")) ||
                                hata.toUpper().contains(QLatin1String("CONNECTION")))) {
            try {
                FSDM->DB->Close();
                FSDM->DB->Open();
                DurumCubuguYaz(QStringLiteral("Bağlantı Açılıp Kapatıldı"), 0);
                arkaPlan(Panel1, kBordo);
                ds->Open();
                RecordNoShow();
                hata.clear();
            } catch (const EDatabaseError &e) {
                hata = e.message();
            }
        }
        if (!hata.isEmpty() &&
            SoruSor(MetniCevir(QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?")) +
                    QLatin1Char('\n') + MetniCevir(QStringLiteral("Hata Mesajı")) + QStringLiteral(" : ") + hata)) {
            if (TDDSet *t2 = ListeVeriSeti()) {
                try {
                    EksikAlanlariEkle(*t2);
                } catch (const EDatabaseError &e) {
                    messageSink().showError(e.message());
                } catch (const SilentAbort &) {
                }
            }
        }
    }
    kayitSatirlariniAc();
}

void TFStdAdo::kayitSatirlariniAc()
{
    DataSet *satirlar = kayitSatirlariVeriSeti();
    if (!satirlar)
        return;
    tAcikRD = satirlar->Active();
    try {
        if (AktifSayfa() == 1 || AP == 1)
            satirlar->Open();
        else if (!tAcikRD)
            satirlar->Close();
    } catch (const EDatabaseError &e) {
        MesajVer(e.message() + QStringLiteral(" :  Table Açılamadı"));
    }
}

void TFStdAdo::FormClose(TCloseAction &action)
{
    DataSet *ds = DBG->dataSet();
    if (ds && ds->isEditing()) {
        try {
            ds->Post();
        } catch (const EDatabaseError &e) {
            MesajVer(e.message() + QStringLiteral(" : Form Kapanacaktır ! Kayıt Yapılamadı."));
        } catch (const SilentAbort &) {
        }
    }
    if (ds && ds->Filtered()) {
        const TBookmark current = ds->GetBookmark();
        ds->setFiltered(false);
        ds->GotoBookmark(current);
    }
    try {
        if (ds && !tAcik)
            ds->Close();
        DurumCubuguYaz(QString(), 0);
        if (DataSet *detay = TSD ? detayVeriSeti() : nullptr) {
            if (detay->isEditing())
                detay->Cancel();
            if (detay->LockType() == TLockType::ltBatchOptimistic)
                detay->CancelBatch();
            if (!tAcikD)
                detay->Close();
        }
    } catch (const EDatabaseError &e) {
        MesajVer(e.message() + QStringLiteral(" : Table Kapatılamıyor"));
    }
    SecModu = false;
    if (MDISistemAktif) {
        FormSekmesiniKaldir(this);
        action = TCloseAction::caFree;
    } else {
        action = TCloseAction::caHide;
    }
}

void TFStdAdo::BtnPostClick()
{
    close();
}

void TFStdAdo::Yetkilendirme(const QString &, const QString &, QMenuBar *) {}

// ---- pages -------------------------------------------------------------------------------

int TFStdAdo::AktifSayfa() const
{
    QWidget *current = PC->currentWidget();
    if (current && current == TSR)
        return 1;
    if (current && current == TSD)
        return 2;
    return 0;
}

void TFStdAdo::SayfaGoster(int page)
{
    QWidget *target = page == 1 ? TSR.data() : page == 2 ? TSD.data() : TSG;
    PC->setCurrentWidget(target ? target : TSG);
}

QString TFStdAdo::baslikYaz(const QString &text)
{
    LblBaslik->setText(text);
    return text;
}

void TFStdAdo::BtnDetayClick()
{
    if (!TSD)
        return;
    SayfaGoster(2);
    PCChange();
    baslikYaz(CTSD_Olustur());
}

void TFStdAdo::PCChange()
{
    Bekleme bekleme;
    if (QWidget *active = QApplication::activeWindow())
        active->repaint();
    const int page = AktifSayfa();
    if (DataSet *detay = detayVeriSeti()) {
        if (page == 2) {
            try {
                detay->Open();
            } catch (const EDatabaseError &) {
                if (auto *t = qobject_cast<TDDSet *>(detay))
                    EksikAlanlariEkle(*t);
            }
            try {
                const bool borc = detay->FindField(QStringLiteral("BORC")).isValid();
                const bool alacak = detay->FindField(QStringLiteral("ALACAK")).isValid();
                if (borc && alacak)
                    DBakiye->setText(BABHesapla(*detay, QStringLiteral("BORC"), QStringLiteral("ALACAK")));
                else if (borc)
                    DBakiye->setText(QStringLiteral("Bakiye : ") +
                                     SayiBicimle(BakiyeHesapla(*detay, QStringLiteral("BORC"), QString()), 2));
            } catch (const std::exception &) {
                MesajVer(QStringLiteral("Bakiye Hesaplanamadı "));
            }
        } else {
            detay->Close();
        }
    }
    if (DataSet *satirlar = kayitSatirlariVeriSeti()) {
        if (page == 1) {
            tAcikRD = satirlar->Active();
            satirlar->Open();
        } else if (!tAcikRD) {
            satirlar->Close();
        }
    }
    baslikYaz(page == 1 ? CTSR : page == 2 ? CTSD_Olustur() : CTSG);
}

DataSet *TFStdAdo::detayVeriSeti() const
{
    return DBD && DBD->dataSource() ? DBD->dataSet() : nullptr;
}

DataSet *TFStdAdo::kayitSatirlariVeriSeti() const
{
    return RDBD && RDBD->dataSource() ? RDBD->dataSet() : nullptr;
}

bool TFStdAdo::tasarimKontroluVar(const QWidget *page, const QStringList &excluded) const
{
    if (!page)
        return false;
    for (const QObject *child : page->children()) {
        if (!child->isWidgetType())
            continue;
        if (!excluded.contains(child->objectName(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// ---- events --------------------------------------------------------------------------------

bool TFStdAdo::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        for (DataGrid *g : {DBG, DBD.data(), RDBD.data()})
            if (g && watched == g->view()->viewport())
                DBGridMouseWheel(g, static_cast<QWheelEvent *>(event)->angleDelta().y());
        break;
    case QEvent::Resize:
        if (watched == PC || watched == TSR) {
            if (TSR && Panel5)
                Panel5->setGeometry(0, TSR->height() - Panel5->height(), TSR->width(), Panel5->height());
            PCResize();
        } else if (watched == Panel8) {
            Panel8Resize();
        } else if (watched == GBALt) {
            gbAltYerlestir();
        } else if (watched == PFilter) {
            PFilitreSil->move(PFilter->width() - PFilitreSil->width(), 0);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == PFilter)
            PFilterDblClick();
        break;
    case QEvent::MouseButtonRelease:
        if (watched == LOGO) {
            LOGOClick();
        } else if (auto *label = qobject_cast<QLabel *>(watched); label && label->property("LClick").toBool()) {
            LClickEvent(label);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == EAra) {
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && EAraKeyUp(key->key()))
                return true;
        } else if (auto *w = qobject_cast<QWidget *>(watched); w && w->parentWidget() == PFilter) {
            if (FiltreKutusuTusu(w, key->key()))
                return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        if (watched == EAra) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                EAraKeyUp(key);
        }
        break;
    default:
        break;
    }
    return TFormML::eventFilter(watched, event);
}
