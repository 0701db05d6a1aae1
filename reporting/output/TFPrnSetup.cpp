/*
 * Edits the screen, page printer and DOS printer settings of text reports together with the output
 * type in CiktiTuru. FormShow fills the fields through YaziciAyariGetir with a default for each
 * setting, and BtnPostClick writes them back through YaziciAyariYaz. The two font buttons only
 * change the fields, so a picked font is stored no earlier than the next save. They borrow the
 * font dialog of the text window FCikti, which is also told to refresh after a save.
 */
#include "output/TFPrnSetup.h"

#include "output/RadyoGrubu.h"
#include "output/TFCikti.h"
#include "output/YaziciAyarlari.h"
#include "sdm/Settings.h"
#include "sdm/StartupValues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Editable, so the listed items are suggestions and the user may type another value; the text is
// not checked here.
QComboBox *secimKutusu(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    return box;
}

// The edit gets stretch 1 and takes the spare width, while the button keeps its own size. Both are
// reparented to the row when they are added to its layout.
QWidget *fontSatiri(QLineEdit *edit, QToolButton *button, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    return row;
}

// Bold and condensed DOS print are on while their printer command is set; switching one
// on again restores the usual command.
const QString kKoyuKomut = QStringLiteral("027014");
const QString kDarKomut = QStringLiteral("027015");

// Turning a style off stores an empty command. Turning it on keeps a command that is already
// stored: with "027069" stored and the box checked, "027069" is written again, whereas an empty
// stored value is replaced by the usual one, such as "027014" for bold.
void komutYaz(const QString &key, bool on, const QString &usual)
{
    const QString current = YaziciAyariGetir(key, usual);
    YaziciAyariYaz(key, on ? (current.isEmpty() ? usual : current) : QString());
}

// On an editable box setCurrentText replaces the edit text even when no item matches, so a stored
// size that is not in the list is still shown.
void metinKoy(QComboBox *box, const QString &value)
{
    box->setCurrentText(value);
}

} // namespace

TFPrnSetup::TFPrnSetup(QWidget *parent) : TFSimple(parent)
{
    setObjectName(QStringLiteral("FPrnSetup"));
    setWindowTitle(QStringLiteral("Ekran ve Yazici Ayarlari"));

    GroupBox1 = new QGroupBox(QStringLiteral("Ayarlar"), Panel3);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));

    auto *ekran = new QGroupBox(QStringLiteral("Ekran Ayarlari"), GroupBox1);
    EkranFontSize = secimKutusu(QStringLiteral("EkranFontSize"),
                                {"7", "8", "9", "10", "11", "12", "14", "16"}, ekran);
    EkranFontName = new QLineEdit(ekran);
    EkranFontName->setObjectName(QStringLiteral("EkranFontName"));
    SpeedButton1 = new QToolButton(ekran);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Font..."));
    auto *ekranForm = new QFormLayout(ekran);
    ekranForm->addRow(QStringLiteral("Büyüklük"), EkranFontSize);
    ekranForm->addRow(QStringLiteral("Font"), fontSatiri(EkranFontName, SpeedButton1, ekran));

    auto *win = new QGroupBox(QStringLiteral("Windows Yazici Çiktisi"), GroupBox1);
    QStringList lines;
    // Gives 45, 50 and so on up to 85, which includes the default of 75 used in FormShow.
    for (int n = 45; n <= 85; n += 5)
        lines << QString::number(n);
    WinSatS = secimKutusu(QStringLiteral("WinSatS"), lines, win);
    // Starts without items; FormShow and SpeedButton2Click put the size into its edit text.
    WinFontSize = secimKutusu(QStringLiteral("WinFontSize"), {}, win);
    WinFontName = new QLineEdit(win);
    WinFontName->setObjectName(QStringLiteral("WinFontName"));
    SpeedButton2 = new QToolButton(win);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Font..."));
    auto *winForm = new QFormLayout(win);
    winForm->addRow(QStringLiteral("Satır Sayısı"), WinSatS);
    winForm->addRow(QStringLiteral("Büyüklük"), WinFontSize);
    winForm->addRow(QStringLiteral("Font"), fontSatiri(WinFontName, SpeedButton2, win));

    auto *dos = new QGroupBox(QStringLiteral("Dos Yazici Çiktisi"), GroupBox1);
    DosSatS = secimKutusu(QStringLiteral("DosSatS"), {"45", "47", "50", "52", "55", "57", "60"}, dos);
    DosKoyu = new QCheckBox(QStringLiteral("Koyu Yazi"), dos);
    DosKoyu->setObjectName(QStringLiteral("DosKoyu"));
    DosDar = new QCheckBox(QStringLiteral("Dar Yazi"), dos);
    DosDar->setObjectName(QStringLiteral("DosDar"));
    auto *dosForm = new QFormLayout(dos);
    dosForm->addRow(QStringLiteral("Satır Sayısı"), DosSatS);
    dosForm->addRow(DosKoyu);
    dosForm->addRow(DosDar);

    // These captions follow the order of the first four types in TFLCTuru, because both forms
    // store the bare index in the same CiktiTuru. Change the order in both places or in neither.
    RGCikti = new RadyoGrubu(QStringLiteral("Standart Çikti Türü"),
                             {QStringLiteral("Ekran I"), QStringLiteral("Ekran II"), QStringLiteral("Excel"),
                              QStringLiteral("Dosya")},
                             2, GroupBox1);
    RGCikti->setObjectName(QStringLiteral("RGCikti"));

    auto *grid = new QGridLayout(GroupBox1);
    grid->addWidget(ekran, 0, 0);
    grid->addWidget(win, 0, 1);
    grid->addWidget(dos, 1, 0);
    grid->addWidget(RGCikti, 1, 1);
    auto *work = new QVBoxLayout(Panel3);
    work->addWidget(GroupBox1);
    resize(560, 380);

    connect(SpeedButton1, &QToolButton::clicked, this, &TFPrnSetup::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFPrnSetup::SpeedButton2Click);
}

void TFPrnSetup::FormShow()
{
    TFSimple::FormShow();
    using namespace YaziciAyari;
    metinKoy(WinSatS, YaziciAyariGetir(WinSatirSayisi, QStringLiteral("75")));
    metinKoy(WinFontSize, YaziciAyariGetir(WinFontBuyuklugu, QStringLiteral("8")));
    WinFontName->setText(YaziciAyariGetir(WinFontAdi, QStringLiteral("Courier New")));
    EkranFontName->setText(YaziciAyariGetir(EkranFontAdi, QStringLiteral("Courier New")));
    metinKoy(EkranFontSize, YaziciAyariGetir(EkranFontBuyuklugu, QStringLiteral("9")));
    metinKoy(DosSatS, YaziciAyariGetir(DosSatirSayisi, QStringLiteral("55")));
    // The check box shows whether a command is present, not which one. The default passed here
    // must be the same constant that BtnPostClick hands to komutYaz, so that reading and saving
    // agree on an unset value.
    DosKoyu->setChecked(!YaziciAyariGetir(DosKoyuYazi, kKoyuKomut).isEmpty());
    DosDar->setChecked(!YaziciAyariGetir(DosDarYazi, kDarKomut).isEmpty());
    RGCikti->setItemIndex(CiktiTuru);
}

void TFPrnSetup::BtnPostClick()
{
    using namespace YaziciAyari;
    // A field left empty is skipped, so the value stored earlier survives; clearing the font name
    // and saving does not erase the setting.
    const auto storeFilled = [](const QString &key, const QString &value) {
        if (!value.isEmpty())
            YaziciAyariYaz(key, value);
    };
    storeFilled(WinSatirSayisi, WinSatS->currentText());
    storeFilled(WinFontBuyuklugu, WinFontSize->currentText());
    storeFilled(WinFontAdi, WinFontName->text());
    storeFilled(EkranFontAdi, EkranFontName->text());
    storeFilled(EkranFontBuyuklugu, EkranFontSize->currentText());
    storeFilled(DosSatirSayisi, DosSatS->currentText());
    // The two commands bypass storeFilled because for them an empty value has a meaning: it
    // switches the style off.
    komutYaz(DosKoyuYazi, DosKoyu->isChecked(), kKoyuKomut);
    komutYaz(DosDarYazi, DosDar->isChecked(), kDarKomut);
    CiktiTuru = RGCikti->ItemIndex();
    // Comes after the last settings write and before the text window is refreshed, so keep it
    // between the two when adding a setting.
    ParamHafizasiniTemizle();
    TFSimple::BtnPostClick();
    // The text window need not be open, hence the test. The refresh comes last, when the new
    // values have been written.
    if (FCikti)
        FCikti->AyarlariYenile();
}

void TFPrnSetup::SpeedButton1Click()
{
    QFont font;
    // Without an open text window the button does nothing. When FontSor returns false, both fields
    // keep their text, so size and family change together or not at all.
    if (FCikti && FCikti->FontSor(&font)) {
        EkranFontSize->setCurrentText(QString::number(font.pointSize()));
        EkranFontName->setText(font.family());
    }
}

void TFPrnSetup::SpeedButton2Click()
{
    QFont font;
    // Same course as SpeedButton1Click, but the result goes to the page printer's fields.
    if (FCikti && FCikti->FontSor(&font)) {
        WinFontSize->setCurrentText(QString::number(font.pointSize()));
        WinFontName->setText(font.family());
    }
}
