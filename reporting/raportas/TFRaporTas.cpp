// The designer's window: its controls, commands, show and close, and the small commands
// that work on the design text and the settings.
#include "raportas/TFRaporTas.h"

#include "dataset/TDDSet.h"
#include "db/TCorvanaDB.h"
#include "db/TDataSource.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "opener/SifreSor.h"
#include "output/YaziciAyarlari.h"
#include "sdm/Donemler.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/Settings.h"
#include "sdm/SqlLiterals.h"
#include "sdm/TFSDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

#include <functional>

// The constructor sets this, and QPointer turns null by itself when that form is destroyed, so a
// null test is enough before use. With two designers alive it points to the one constructed last.
QPointer<TFRaporTas> FRaporTas;

namespace {

// The digits 1 to 9 stand at columns 10 to 90 and "100" begins at column 100: nine dots come
// before each. Adding or dropping one character shifts every mark after it.
const QString kCetvel = QStringLiteral(
    ".........1.........2.........3.........4.........5.........6.........7.........8.........9.........100(A4).......110");

QPushButton *dugme(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // An auto-default button in a dialog is pressed by Enter typed in a line edit. Here Enter in
    // tableCB has a job of its own, so no button may take it.
    b->setAutoDefault(false);
    return b;
}

// A command button that runs an action, so that the button and its menu item do one thing.
QPushButton *eylemDugmesi(QWidget *parent, const char *name, const QString &caption, QAction *action)
{
    QPushButton *b = dugme(parent, name, caption);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

// A drop-down that fills its list just before the list opens.
class AcilirkenDolanKutu : public QComboBox {
public:
    AcilirkenDolanKutu(QWidget *parent, std::function<void()> fill) : QComboBox(parent), m_fill(std::move(fill)) {}
    void showPopup() override
    {
        // The list must be filled before the base class opens the popup, which shows the items
        // present at that moment.
        m_fill();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_fill;
};

} // namespace

TFRaporTas::TFRaporTas(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FRaporTas"));
    setWindowTitle(QStringLiteral("Rapor Tasarim "));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(1100, 720);
    FRaporTas = this;
    kur();
}

TFRaporTas::~TFRaporTas() = default;

void TFRaporTas::kur()
{
    ds = new TDataSource(this);
    ds->setObjectName(QStringLiteral("ds"));
    // Needs ds, which it connects to the new query. DBG is still null at this point, so the step
    // that detaches the grid is skipped.
    sorguyuYenidenYarat();

    // Makes one command: the object name, the shortcut if there is one, and the handler. Adding
    // the action to the window itself keeps its shortcut working whatever menu or toolbar it is
    // on. The lambda drops the checked flag that triggered carries, since the handlers take no
    // argument.
    const auto eylem = [this](const char *name, const QString &caption, void (TFRaporTas::*handler)(),
                              const QKeySequence &key = {}) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    RaporSec1 = eylem("RaporSec1", QStringLiteral("F1 Raporu Seç"), &TFRaporTas::RaporSecClick, Qt::Key_F1);
    SQLCalistir1 = eylem("SQLCalistir1", QStringLiteral("F2 SQL Çalıştır"), &TFRaporTas::SQLCalistirClick, Qt::Key_F2);
    SablonOlustur1 =
        eylem("SablonOlustur1", QStringLiteral("F3 Şablonu Oluştur"), &TFRaporTas::SablonOlusturClick, Qt::Key_F3);
    RaporGoster1 = eylem("RaporGoster1", QStringLiteral("F4 Raporu Göster"), &TFRaporTas::RaporGosterClick, Qt::Key_F4);
    TasarimKaydet1 =
        eylem("TasarimKaydet1", QStringLiteral("F5 Tasarımı Kaydet"), &TFRaporTas::TasarimKaydetClick, Qt::Key_F5);
    DilDegistir1 = eylem("DilDegistir1", QStringLiteral("F6 Dil Değiştir (EN)"), &TFRaporTas::DilDegistirClick, Qt::Key_F6);
    YeniRapor1 = eylem("YeniRapor1", QStringLiteral("Yeni Rapora Basla"), &TFRaporTas::YeniRaporClick);
    Kapat1 = eylem("Kapat1", QStringLiteral("Kapat"), &TFRaporTas::KapatClick);
    // Same caption as Kapat1 but another handler: the toolbar's command asks before closing, while
    // the menu's closes at once.
    KapatSor1 = eylem("KapatSor1", QStringLiteral("Kapat"), &TFRaporTas::KapatSorClick);
    ListeDegisiklik1 =
        eylem("ListeDegisiklik1", QStringLiteral("Liste Değişiklik Yapılabilir"), &TFRaporTas::ListeDegisiklikClick);
    // Qt flips the mark of a checkable action before its handler runs, so ListeDegisiklikClick
    // first has to set it back to the grid's real state.
    ListeDegisiklik1->setCheckable(true);
    FontDegistir1 = eylem("FontDegistir1", QStringLiteral("Font Degistir"), &TFRaporTas::FontDegistirClick);
    CiktiEkran1 = eylem("CiktiEkran1", QStringLiteral("Çiktilari Ekranda Göster"), &TFRaporTas::CiktiEkranClick);
    CiktiDos1 = eylem("CiktiDos1", QStringLiteral("Çiktilari DOS Modunda Yazdir"), &TFRaporTas::CiktiDosClick);
    XMLKaydet1 = eylem("XMLKaydet1", QStringLiteral("XML Olarak Kaydet"), &TFRaporTas::XMLKaydetClick);
    OtoGenislik1 = eylem("OtoGenislik1", QStringLiteral("Otomatik Kolon Genişliği"), &TFRaporTas::OtoGenislikClick);
    SQLOlustur1 = eylem("SQLOlustur1", QStringLiteral("SQL Olustur"), &TFRaporTas::SQLOlusturClick);
    SatirBirlestir1 =
        eylem("SatirBirlestir1", QStringLiteral("Seçili Satirlari Birlestir"), &TFRaporTas::SatirBirlestirClick);
    BuyukHarf1 = eylem("BuyukHarf1", QStringLiteral("Seçili Satirlari Büyük Harfe Çevir"), &TFRaporTas::BuyukHarfClick);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *rapor = MainMenu1->addMenu(QStringLiteral("Rapor"));
    rapor->addActions({RaporSec1, SQLCalistir1, SablonOlustur1, RaporGoster1, TasarimKaydet1, DilDegistir1});
    rapor->addSeparator();
    rapor->addAction(YeniRapor1);
    rapor->addSeparator();
    rapor->addAction(Kapat1);
    QMenu *ayarlar = MainMenu1->addMenu(QStringLiteral("Ayarlar"));
    ayarlar->addActions({ListeDegisiklik1, FontDegistir1, CiktiEkran1, CiktiDos1, XMLKaydet1, OtoGenislik1});

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolBar1->addActions({RaporSec1, SQLCalistir1, RaporGoster1, TasarimKaydet1, YeniRapor1, KapatSor1});

    // The table and the statement.
    auto *tabloLabel = new QLabel(QStringLiteral("Tablo"), this);
    // The tables are read when the list opens, not when the designer does, so building the window
    // needs no connection and each opening shows the current tables.
    tableCB = new AcilirkenDolanKutu(this, [this] { TablolariDoldur(); });
    tableCB->setObjectName(QStringLiteral("tableCB"));
    tableCB->setEditable(true);
    // Enter in the edit field runs SQLOlusturClick; without NoInsert it would also add the typed
    // text to the list as if it were a table.
    tableCB->setInsertPolicy(QComboBox::NoInsert);
    tableCB->setMinimumWidth(220);
    connect(tableCB->lineEdit(), &QLineEdit::returnPressed, this, &TFRaporTas::SQLOlusturClick);
    auto *tabloYapisi = dugme(this, "BtnTabloYapisi", QStringLiteral("Tablo Yapısı "));
    connect(tabloYapisi, &QPushButton::clicked, this, &TFRaporTas::TabloYapisiClick);
    auto *alanlariSec = dugme(this, "BtnAlanlariSec", QStringLiteral("Alanları Seç"));
    connect(alanlariSec, &QPushButton::clicked, this, &TFRaporTas::AlanlariSecClick);
    cb1 = new QCheckBox(QStringLiteral("Satır Kaydır"), this);
    cb1->setObjectName(QStringLiteral("cb1"));
    auto *ust = new QHBoxLayout;
    ust->addWidget(tabloLabel);
    ust->addWidget(tableCB);
    ust->addWidget(tabloYapisi);
    ust->addWidget(alanlariSec);
    ust->addStretch();
    ust->addWidget(cb1);

    Label1 = new QLabel(kCetvel, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    MM = new QPlainTextEdit(this);
    MM->setObjectName(QStringLiteral("MM"));
    MM->setLineWrapMode(QPlainTextEdit::NoWrap);
    MM->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A second item with its own caption that triggers SablonOlustur1, so F3 and the context menu
    // run the same handler.
    auto *sablonHazirla = PopupMenu1->addAction(QStringLiteral("Rapor Sablonunu Hazirla"));
    connect(sablonHazirla, &QAction::triggered, SablonOlustur1, &QAction::trigger);
    PopupMenu1->addActions({SQLOlustur1, SatirBirlestir1, BuyukHarf1});
    // A scroll area reports this position in the coordinates of its viewport, so the viewport, and
    // not MM, must map it to the screen.
    connect(MM, &QPlainTextEdit::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(MM->viewport()->mapToGlobal(pos)); });
    connect(cb1, &QCheckBox::toggled, this, [this](bool on) {
        MM->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
    auto *metin = new QWidget(this);
    auto *metinLayout = new QVBoxLayout(metin);
    metinLayout->setContentsMargins(0, 0, 0, 0);
    metinLayout->setSpacing(0);
    // Shifts the ruler by the frame and the document margin of MM, so that its first column stands
    // over the first character of the text.
    Label1->setIndent(MM->frameWidth() + int(MM->document()->documentMargin()));
    metinLayout->addWidget(Label1);
    metinLayout->addWidget(MM);

    // The grid and its commands.
    auto *liste = new QWidget(this);
    auto *komutlar = new QHBoxLayout;
    komutlar->addWidget(eylemDugmesi(liste, "BtnSQLCalistir", QStringLiteral("SQL Çalıştır"), SQLCalistir1));
    komutlar->addWidget(eylemDugmesi(liste, "BtnOtoGenislik", QStringLiteral("Oto Genişlik"), OtoGenislik1));
    // The buttons that have no action behind them. Their order here is their order on the screen,
    // and a new one needs only a row with its name, caption and handler.
    const struct {
        const char *name;
        const char *caption;
        void (TFRaporTas::*handler)();
    } dugmeler[] = {
        {"BtnRefresh", "Refresh Columns", &TFRaporTas::RefreshColumnsClick},
        {"BtnExcelStd", "Excel Std", &TFRaporTas::ExcelStdClick},
        {"BtnHTML", "HTML Gönder", &TFRaporTas::HTMLGonderClick},
        {"BtnCorvanaExcel", "Corvana Excel", &TFRaporTas::CorvanaExcelClick},
        {"BtnYazdir", "Yazdır", &TFRaporTas::YazdirClick},
    };
    for (const auto &d : dugmeler) {
        // The captions are plain char strings with Turkish letters, so they are read as UTF-8; the
        // object names are ASCII, which is why dugme can read them as Latin-1.
        QPushButton *b = dugme(liste, d.name, QString::fromUtf8(d.caption));
        connect(b, &QPushButton::clicked, this, d.handler);
        komutlar->addWidget(b);
    }
    komutlar->addStretch();
    CBOto = new QCheckBox(QStringLiteral("Oto.Kolon Genişliği"), liste);
    CBOto->setObjectName(QStringLiteral("CBOto"));
    komutlar->addWidget(CBOto);
    auto *tasarim = new QHBoxLayout;
    tasarim->addWidget(new QLabel(QStringLiteral("Rapor Adı"), liste));
    EBaslik = new QLineEdit(liste);
    EBaslik->setObjectName(QStringLiteral("EBaslik"));
    EBaslik->setMinimumWidth(260);
    tasarim->addWidget(EBaslik);
    QPushButton *kaydet = dugme(liste, "BtnTasarimKaydet", QStringLiteral("Tasarımı Kaydet"));
    connect(kaydet, &QPushButton::clicked, this, &TFRaporTas::GridTasarimKaydetClick);
    tasarim->addWidget(kaydet);
    QPushButton *ac = dugme(liste, "BtnTasarimAc", QStringLiteral("Tasarımı Aç"));
    connect(ac, &QPushButton::clicked, this, &TFRaporTas::GridTasarimAcClick);
    tasarim->addWidget(ac);
    tasarim->addStretch();
    RCLABEL = new QLabel(liste);
    RCLABEL->setObjectName(QStringLiteral("RCLABEL"));
    tasarim->addWidget(RCLABEL);

    DBG = new DataGrid(liste);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setMultiSelect(true);
    DBG->setFilterRowVisible(true);
    DBG->setFooterVisible(true);
    DBG->setGroupFooterMode(GroupFooterMode::Always);
    // The grid starts read-only. ListeDegisiklikClick is the command that switches editing on, and
    // it too keeps the middle argument false.
    DBG->setEditing(false, false, false);
    GridPageSettings &page = DBG->pageSettings();
    page.paper = GridPageSettings::A4;
    page.landscape = true;
    page.marginTop = page.marginBottom = 12.7;
    page.marginLeft = page.marginRight = 6;
    page.headerMargin = page.footerMargin = 6.35;
    page.fitToWidth = true;
    page.footerTexts[2] = QStringLiteral("[Sayfa #] / [Toplam Sayfalar]");
    connect(CBOto, &QCheckBox::toggled, DBG, &DataGrid::setColumnAutoWidth);
    auto *listeLayout = new QVBoxLayout(liste);
    listeLayout->setContentsMargins(0, 0, 0, 0);
    listeLayout->addLayout(komutlar);
    listeLayout->addLayout(tasarim);
    listeLayout->addWidget(DBG, 1);

    auto *bolucu = new QSplitter(Qt::Vertical, this);
    bolucu->setObjectName(QStringLiteral("Splitter1"));
    bolucu->addWidget(metin);
    bolucu->addWidget(liste);
    bolucu->setStretchFactor(0, 1);
    bolucu->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ToolBar1);
    layout->addLayout(ust);
    layout->addWidget(bolucu, 1);
}

// Replaces the query by a fresh one with nothing left over from the last run. The grid is detached
// first, so that it does not hold on to a deleted dataset, and it stays detached: the caller has
// to give it its data source again. Pointers to the old q are dead after this call. On the first
// call q is null, and deleting null does nothing.
void TFRaporTas::sorguyuYenidenYarat()
{
    if (DBG)
        DBG->setDataSource(nullptr);
    delete q;
    q = new TDDSet(this);
    q->setObjectName(QStringLiteral("q"));
    // Without the main data module the query is still created, but has no connection.
    if (FSDM)
        q->setConnection(FSDM->DB);
    ds->setDataSet(q);
}

void TFRaporTas::FormShow()
{
    ds->setDataSet(q);
    MM->setFocus();
    MM->moveCursor(QTextCursor::Start);
    bool ok = false;
    const int size = YaziciAyariGetir(YaziciAyari::EkranFontBuyuklugu, QStringLiteral("9")).toInt(&ok);
    // A stored size that is no whole number, such as "9.5" or an empty text, leaves ok false and
    // the size becomes 9.
    QFont font(YaziciAyariGetir(YaziciAyari::EkranFontAdi, QStringLiteral("Courier")), ok ? size : 9);
    // If the stored family is not installed, the hint asks Qt for a fixed-pitch substitute; the
    // template's columns are lined up with blanks and would drift apart in a proportional font.
    font.setStyleHint(QFont::TypeWriter);
    ekranFontunuKoy(font);
    TFormML::FormShow();
}

void TFRaporTas::FormClose(TCloseAction &action)
{
    // The openers free the form only after it has closed, so the result set is released here
    // instead of waiting for the destructor.
    q->Close();
    TFormML::FormClose(action);
}

void TFRaporTas::ekranFontunuKoy(const QFont &font)
{
    MM->setFont(font);
    // Takes the size in points, so the font passed in must have one: pointSize() gives -1 for a
    // font sized in pixels.
    QFont ruler(QStringLiteral("Courier New"), font.pointSize());
    ruler.setStyleHint(QFont::TypeWriter);
    Label1->setFont(ruler);
}

QString TFRaporTas::TabloAdi() const
{
    // Also returns a typed name that is not in the list, and an empty string when nothing is
    // entered.
    return tableCB->currentText().trimmed();
}

QStringList TFRaporTas::Satirlar() const
{
    // Splitting keeps empty lines, so indexes match the lines of MM. An empty text gives one empty
    // line, not an empty list, so index 0 exists in every case.
    return MM->toPlainText().split(QLatin1Char('\n'));
}

QString TFRaporTas::ilkSatir() const
{
    return MM->document()->firstBlock().text();
}

void TFRaporTas::IlkSatiriYaz(const QString &line)
{
    QTextCursor c(MM->document()->firstBlock());
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(line);
}

void TFRaporTas::metniKoy(const QStringList &lines)
{
    // The inverse of Satirlar: splitting and joining at the same character gives the same text
    // back. setPlainText drops the undo history, so the user cannot undo this step.
    MM->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFRaporTas::TablolariDoldur()
{
    // Clearing the list also empties the edit field, and adding items selects the first one. The
    // typed name is therefore saved here and put back at the end, or opening the list would change
    // the chosen table.
    const QString current = tableCB->currentText();
    QStringList names;
    if (FSDM && FSDM->DB->Connected()) {
        // SQLite keeps its internal tables under the prefix "sqlite_", for example
        // sqlite_sequence; they are left out. With no connection the list stays empty, but the
        // typed name survives.
        for (const QString &name : FSDM->DB->database().tables(QSql::Tables) + FSDM->DB->database().tables(QSql::Views))
            if (!name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                names << name;
        names.removeDuplicates();
        names.sort(Qt::CaseInsensitive);
    }
    tableCB->clear();
    tableCB->addItems(names);
    tableCB->setEditText(current);
}

void TFRaporTas::YeniRaporClick()
{
    // Clearing MM also clears its undo history, so the question has to come first. The table name
    // and the report title are left as they are.
    if (!OnayAl(QStringLiteral("Değişiklikleri Kaydetmediyseniz Kaybolacaktır  ; Emin misiniz ?")))
        return;
    MM->clear();
    q->Close();
}

void TFRaporTas::KapatClick()
{
    close();
}

void TFRaporTas::KapatSorClick()
{
    if (OnayAl(QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?")))
        close();
}

void TFRaporTas::SatirBirlestirClick()
{
    // textCursor() returns a copy, yet inserting through it edits the document itself, so it need
    // not be set back on MM. The replacement is a single undo step.
    QTextCursor c = MM->textCursor();
    if (!c.hasSelection())
        return;
    QString text = c.selection().toPlainText();
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    c.insertText(text);
}

void TFRaporTas::BuyukHarfClick()
{
    QTextCursor c = MM->textCursor();
    if (c.hasSelection())
        c.insertText(AsciiBuyukHarf(c.selection().toPlainText()));
}

void TFRaporTas::ListeDegisiklikClick()
{
    // The check mark and the grid's editing change together, and only once allowed.
    ListeDegisiklik1->setChecked(DBG->options().editing);
    // Level 6 is refused, level 7 goes on to the password. Both checks rely on HataVer not
    // returning; the grid is changed only below them. Switching editing off passes through the
    // same checks.
    if (KullaniciSeviyesi <= 6)
        HataVer(QStringLiteral("Yetki Seviyeni Yetersiz !"));
    if (!SistemSifresiSor())
        HataVer(QStringLiteral("Şifreyi Bilmiyorsunuz !"));
    // The new state comes from the grid and not from the check mark, which Qt had already flipped
    // before this handler ran.
    const bool on = !DBG->options().editing;
    DBG->setEditing(on, false, on);
    ListeDegisiklik1->setChecked(on);
}

void TFRaporTas::FontDegistirClick()
{
    QFontDialog dialog(MM->font(), this);
    dialog.setObjectName(QStringLiteral("FD"));
    // The columns of a design line up only in a fixed-pitch font, so the dialog offers just those;
    // Qt's own dialog is used because a native one may ignore this filter.
    dialog.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return;
    const QFont font = dialog.selectedFont();
    ekranFontunuKoy(font);
    // Stored under the two settings that FormShow reads, so the choice holds for the next designer
    // as well. Family and size are all that is kept; a bold or italic style lasts until the form
    // is shown again. Cancelling leaves both the font and the settings untouched.
    YaziciAyariYaz(YaziciAyari::EkranFontAdi, font.family());
    YaziciAyariYaz(YaziciAyari::EkranFontBuyuklugu, QString::number(font.pointSize()));
}

void TFRaporTas::CiktiEkranClick()
{
    ParamYaz(YaziciAyari::Bolum, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("1"));
}

// DOS printing takes two settings: output to the screen goes off and DOS output goes on.
// CiktiEkranClick writes only the first of them.
void TFRaporTas::CiktiDosClick()
{
    PCParamYaz(YaziciAyari::Bolum, QStringLiteral("Çıktıyı Ekranda Göster"), QStringLiteral("0"));
    PCParamYaz(YaziciAyari::Bolum, QStringLiteral("Dos Çıktısı Kullan"), QStringLiteral("1"));
}

// Reads the session's globals anew at each call, so a change of period or company shows in the
// next call; a kept copy would not follow it. The period and company are filled in for every
// program type, with personel telling whether this is the personnel program.
RaporMakrolari TFRaporTas::Makrolar()
{
    RaporMakrolari m;
    m.programTarihi = ProgramTarihiSQL();
    m.personel = ProgramTuru == ProgramTuruPersonel;
    m.donemAy = PersonelDonemAy;
    m.donemYil = PersonelDonemYil;
    m.firmaId = PersonelFirmaID;
    // The opposite of SQL Server mode: the two are exclusive, and there is no third case.
    m.jet = !SQLServerModu;
    return m;
}
