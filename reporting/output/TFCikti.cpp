/*
 * Shows a text report in an editor and sends it on to a file, a page printer, a raw printer or the
 * mail program. The constructor builds the widgets, FormShow() loads the stored settings and takes
 * the mail copy, and tool bar buttons and function keys end in the same click methods. Saving and
 * printing read the editor's current text, so edits on screen reach the output, while mail uses
 * the copy. Text therefore has to be put in before the form is shown if it is to be mailed.
 */
#include "output/TFCikti.h"

#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "output/TFDosCikti.h"
#include "output/TFPrnSetup.h"
#include "output/TPrnComboBox.h"
#include "output/YaziciAyarlari.h"
#include "output/YaziciMetinCihazi.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/DosOutput.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/StartupValues.h"
#include "sdm/TasarimMetni.h"
#include "text/CodePage.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

// Set by the constructor, so the window built last wins; QPointer makes it null once that window
// is destroyed.
QPointer<TFCikti> FCikti;

namespace {

QAction *dugme(QToolBar *bar, const QString &name, const QString &text, const QString &hint)
{
    QAction *a = bar->addAction(text);
    a->setObjectName(name);
    // Without a hint, as for ToolButton10, the tool tip shows the button's text and the status
    // line stays blank on hover.
    a->setToolTip(hint.isEmpty() ? text : hint);
    a->setStatusTip(hint);
    return a;
}

// Lines per page of raw printing, for the page estimate: a value that is no number above
// the two heading lines counts as the usual 55.
int dosSatirSayisi()
{
    bool ok = false;
    const int lines = YaziciAyariGetir(YaziciAyari::DosSatirSayisi, QStringLiteral("55")).trimmed().toInt(&ok);
    // The lower limit also keeps the divisor in ToolBar1DblClick(), this value minus 2, at 1 or
    // more.
    return ok && lines > 2 ? lines : 55;
}

} // namespace

TFCikti::TFCikti(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FCikti"));
    setWindowTitle(QStringLiteral("Rapor Çiktisi"));
    setWindowState(Qt::WindowMaximized);
    FCikti = this;

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ToolButton6 = dugme(ToolBar1, QStringLiteral("ToolButton6"), QStringLiteral("F1 : Kaydet"), QStringLiteral("Kaydet"));
    ToolButton9 = dugme(ToolBar1, QStringLiteral("ToolButton9"), QStringLiteral("F2 : Büyüt"), QStringLiteral("Fontu Büyüt"));
    ToolButton1 = dugme(ToolBar1, QStringLiteral("ToolButton1"), QStringLiteral("F3 : Aç"), QStringLiteral("Eski Rapor Aç"));
    ToolBar1->addSeparator();
    ToolButton7 = dugme(ToolBar1, QStringLiteral("ToolButton7"), QStringLiteral("F4 : Grafik"), QStringLiteral("Windows Çiktisi"));
    ToolButton4 = dugme(ToolBar1, QStringLiteral("ToolButton4"), QStringLiteral("F5 : Text"), QStringLiteral("Dos Çiktisi"));
    ToolBar1->addSeparator();
    SendMail1 = dugme(ToolBar1, QStringLiteral("SendMail1"), QStringLiteral("F7 EMail..."), QStringLiteral("Send email"));
    ToolButton10 = dugme(ToolBar1, QStringLiteral("ToolButton10"), QStringLiteral("F8 : Ayarlar"), {});
    ToolButton2 = dugme(ToolBar1, QStringLiteral("ToolButton2"), QStringLiteral("F9 : Kapat"), QStringLiteral("Raporu Kapat"));

    WinCikti = new QGroupBox(QStringLiteral("Windowsta Yazdirirken"), ToolBar1);
    WinCikti->setObjectName(QStringLiteral("WinCikti"));
    ESS = new QLineEdit(WinCikti);
    ESS->setObjectName(QStringLiteral("ESS"));
    ESS->setMaximumWidth(40);
    EFB = new QLineEdit(WinCikti);
    EFB->setObjectName(QStringLiteral("EFB"));
    EFB->setMaximumWidth(40);
    auto *fields = new QHBoxLayout(WinCikti);
    fields->setContentsMargins(6, 0, 6, 2);
    fields->addWidget(new QLabel(QStringLiteral("Satir"), WinCikti));
    fields->addWidget(ESS);
    fields->addWidget(new QLabel(QStringLiteral("Font"), WinCikti));
    fields->addWidget(EFB);
    ToolBar1->addWidget(WinCikti);
    // Double clicks on the bar are delivered to the bar and not to this form, so eventFilter() has
    // to pick them up there.
    ToolBar1->installEventFilter(this);

    M = new QTextEdit(this);
    M->setObjectName(QStringLiteral("M"));
    M->setAcceptRichText(false);
    // Each report line must stay on one screen line, or its columns would no longer stand under
    // each other.
    M->setLineWrapMode(QTextEdit::NoWrap);
    M->setWordWrapMode(QTextOption::NoWrap);
    M->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M->setToolTip(QStringLiteral("Sag tus menüsü ile fontu degistirebilirsiniz."));
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // This font holds until FormShow() applies the stored screen font.
    font.setPixelSize(15);
    M->setFont(font);
    PopupMenu1 = new QMenu(M);
    QAction *fontItem = PopupMenu1->addAction(QStringLiteral("Fontu Degistir"));
    fontItem->setObjectName(QStringLiteral("FontuDeitir1"));
    // Puts PopupMenu1 in place of the editor's own context menu. For a scroll area the signal's
    // position is in viewport coordinates, hence the mapping through viewport().
    M->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(M, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(M->viewport()->mapToGlobal(at)); });

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // Has to follow the dugme() calls, as it connects just the actions already on the bar.
    for (QAction *a : ToolBar1->actions())
        connect(a, &QAction::hovered, this, [this, a] { StatusBar->showMessage(a->statusTip()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(M, 1);
    layout->addWidget(StatusBar);
    resize(900, 600);

    connect(ToolButton6, &QAction::triggered, this, &TFCikti::ToolButton6Click);
    connect(ToolButton9, &QAction::triggered, this, &TFCikti::ToolButton9Click);
    connect(ToolButton1, &QAction::triggered, this, &TFCikti::ToolButton1Click);
    connect(ToolButton7, &QAction::triggered, this, &TFCikti::ToolButton7Click);
    connect(ToolButton4, &QAction::triggered, this, &TFCikti::ToolButton4Click);
    connect(SendMail1, &QAction::triggered, this, &TFCikti::SendMail1Execute);
    connect(ToolButton10, &QAction::triggered, this, &TFCikti::ToolButton10Click);
    connect(ToolButton2, &QAction::triggered, this, &TFCikti::ToolButton2Click);
    connect(fontItem, &QAction::triggered, this, &TFCikti::FontuDeitir1Click);
}

QStringList TFCikti::Satirlar() const
{
    QString text = M->toPlainText();
    // Splitting an empty string would give one empty line, so an empty editor would count as one
    // line instead of none.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void TFCikti::SatirlariKoy(const QStringList &lines)
{
    // Satirlar() splits at the same character, so an entry that itself holds a line break comes
    // back as two lines.
    M->setPlainText(lines.join(QLatin1Char('\n')));
}

void TFCikti::FormShow()
{
    TFormML::FormShow();
    using namespace YaziciAyari;
    ESS->setText(YaziciAyariGetir(WinSatirSayisi, QStringLiteral("75")));
    EFB->setText(YaziciAyariGetir(WinFontBuyuklugu, QStringLiteral("9")));
    // The inner default serves as the size setting's fallback text, the outer 9 covers a stored
    // text that is not a number.
    ekranFontunuUygula(YaziciAyariGetir(EkranFontAdi, QStringLiteral("Courier")),
                       SayiVeyaVarsayilan(YaziciAyariGetir(EkranFontBuyuklugu, QStringLiteral("9")), 9));
    // Read-only stops typing by the user; SatirlariKoy() and ToolButton1Click() can still replace
    // the text.
    M->setReadOnly(EkranCiktisinaMudahaleEdilemez);
    // Later edits, or an older report opened in this window, don't change this copy until
    // FormShow() runs again.
    m_mailMetni = M->toPlainText();
}

void TFCikti::ekranFontunuUygula(const QString &name, int size)
{
    QFont font = M->font();
    font.setFamily(name);
    // A point size must be positive, and a font sized in pixels reports -1, so such a value
    // changes the family and keeps the current size.
    if (size > 0)
        font.setPointSize(size);
    M->setFont(font);
    M->document()->setDefaultFont(font);
}

// Reloads what FormShow() loads but leaves the read-only state and the mail copy alone. Values
// typed into ESS and EFB are overwritten.
void TFCikti::AyarlariYenile()
{
    using namespace YaziciAyari;
    ekranFontunuUygula(YaziciAyariGetir(EkranFontAdi, QStringLiteral("Courier")),
                       SayiVeyaVarsayilan(YaziciAyariGetir(EkranFontBuyuklugu, QStringLiteral("9")), 9));
    ESS->setText(YaziciAyariGetir(WinSatirSayisi, QStringLiteral("75")));
    EFB->setText(YaziciAyariGetir(WinFontBuyuklugu, QStringLiteral("9")));
}

void TFCikti::keyPressEvent(QKeyEvent *event)
{
    // Alt combinations go to the base class first, so that Alt+F4 isn't taken for F4 and doesn't
    // open the print dialog.
    if (event->modifiers() == Qt::AltModifier) {
        TFormML::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_F1: ToolButton6Click(); break;
    case Qt::Key_F2: ToolButton9Click(); break;
    case Qt::Key_F3: ToolButton1Click(); break;
    case Qt::Key_F4: ToolButton7Click(); break;
    case Qt::Key_F5: ToolButton4Click(); break;
    // F6 has no button on the bar; it only shows the hint about Excel output.
    case Qt::Key_F6: ToolButton5Click(); break;
    case Qt::Key_F7: SendMail1Execute(); break;
    case Qt::Key_F8: ToolButton10Click(); break;
    case Qt::Key_F9: ToolButton2Click(); break;
    // Returns before accept(), leaving it to the base class whether the key counts as handled.
    default: TFormML::keyPressEvent(event); return;
    }
    event->accept();
}

bool TFCikti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ToolBar1 && event->type() == QEvent::MouseButtonDblClick) {
        ToolBar1DblClick();
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

void TFCikti::ToolButton6Click()
{
    const QString folder = ProgramYolu(QStringLiteral("Text"));
    // Created before the dialog opens so that it can start in this folder.
    QDir().mkpath(folder);
    QFileDialog dialog(this, QString(), folder, QStringLiteral("Text (*.txt)"));
    dialog.setObjectName(QStringLiteral("SD"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (!OnayAl(QFileInfo(path).fileName() + QLatin1Char(' ') + MetniCevir(QStringLiteral("Kaydedilsin mi ?"))))
        return;
    const QByteArray bytes = TasarimMetniBaytlari(Satirlar());
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing report as it was. The chain stops at the first failing step, and a
    // short write counts as a failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        HataVer(file.errorString());
}

// On cancel `*font` keeps what the caller put in it.
bool TFCikti::FontSor(QFont *font)
{
    QFontDialog dialog(M->font(), this);
    dialog.setObjectName(QStringLiteral("FD"));
    dialog.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return false;
    *font = dialog.selectedFont();
    return true;
}

void TFCikti::fontSec(bool fromCurrent)
{
    QFont font = fromCurrent ? M->font() : QFont();
    if (!FontSor(&font))
        return;
    // The choice is applied and then stored, so the next FormShow() or AyarlariYenile() brings
    // back the same font.
    ekranFontunuUygula(font.family(), font.pointSize());
    YaziciAyariYaz(YaziciAyari::EkranFontAdi, font.family());
    YaziciAyariYaz(YaziciAyari::EkranFontBuyuklugu, QString::number(font.pointSize()));
}

void TFCikti::ToolButton9Click()
{
    fontSec(true);
}

void TFCikti::FontuDeitir1Click()
{
    fontSec(false);
}

void TFCikti::ToolButton1Click()
{
    QFileDialog dialog(this, QString(), ProgramYolu(QStringLiteral("Text")));
    dialog.setObjectName(QStringLiteral("OD"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QFile file(dialog.selectedFiles().first());
    if (!file.open(QIODevice::ReadOnly))
        HataVer(file.errorString());
    QString text = decodeLegacyText(file.readAll()).text;
    // Satirlar() splits at "\n" alone, so Windows line ends are unified and one closing line end
    // is dropped: "a\r\nb\r\n" becomes "a\nb", two lines without an empty third.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    M->setPlainText(text);
}

// Line count and font size come from the fields as they stand, so a value typed there counts for
// the next print without being stored. They stay text here; the page routine parses them.
MetinYazdirmaAyarlari TFCikti::YazdirmaAyarlari() const
{
    MetinYazdirmaAyarlari a;
    a.satirSayisi = ESS->text();
    a.fontBoyutu = EFB->text();
    a.fontAdi = YaziciAyariGetir(YaziciAyari::WinFontAdi, QStringLiteral("Courier New"));
    a.yatayGecisSiniri = YaziciAyariGetir(YaziciAyari::YatayGecisSiniri, QStringLiteral("105"));
    a.muhasebe = ProgramTuru == ProgramTuruMuhasebe;
    return a;
}

void TFCikti::ToolButton7Click()
{
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the user's choices into `printer`, so the device is built from it only
    // after acceptance.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return;
    YaziciMetinCihazi cihaz(printer);
    if (YaziciAyariGetir(YaziciAyari::FontGenisliginiSabitle, QStringLiteral("1")) == QLatin1String("1"))
        cihaz.sabitAralikVer(true);
    const QStringList lines = Satirlar();
    const MetinYazdirmaAyarlari ayarlar = YazdirmaAyarlari();
    // Runs ahead of both ways of printing, since the answers may turn the page and
    // SatirlariYazdir() takes its lines per page from the orientation.
    SatirGenisligiKontrol(cihaz, lines, ayarlar, [](const QString &question) { return OnayAl(question); });
    // This way prints the editor's document directly and bypasses SatirlariYazdir(), so ESS, EFB
    // and the repeated column heading play no part in it.
    if (YaziciAyariGetir(YaziciAyari::RichEdittenYazdir, QStringLiteral("0")) == QLatin1String("1")) {
        printer.setDocName(QStringLiteral("Ekrandan Yazıcıya"));
        M->document()->print(&printer);
        return;
    }
    QString error;
    if (!SatirlariYazdir(cihaz, lines, ayarlar, &error))
        HataVer(error);
}

void TFCikti::ToolButton4Click()
{
    // The chooser is a child of this form and may be destroyed while its modal loop runs. QPointer
    // then turns null, which is why it is tested before PCB is read.
    QPointer<TFDosCikti> chooser = new TFDosCikti(this);
    chooser->Hazirla();
    const int result = chooser->ShowModal();
    if (chooser && result == mrOk) {
        QStringList lines = Satirlar();
        const QString printer = chooser->PCB->currentText();
        // The lines and the printer name were copied out above, so the chooser can go before
        // printing starts.
        delete chooser;
        DosCiktisiYazdir(lines, DokumBaslik1, DokumBaslik2, printer);
        return;
    }
    // Reached on cancel, or with a null pointer when the chooser is already gone, where delete
    // does nothing.
    delete chooser;
}

void TFCikti::ToolButton5Click()
{
    MesajVer(QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz"));
}

void TFCikti::SendMail1Execute()
{
    QString error;
    const int result = MasaustuMailGonder(windowTitle(), m_mailMetni, {}, {}, &error);
    // Any result other than 0 counts as a failure. The reason in `error` is preferred, and the
    // exit code is shown only when that is empty.
    if (result != 0)
        HataVer(error.isEmpty() ? QStringLiteral("Mail programı e-postayı almadı (çıkış kodu %1).").arg(result) : error);
}

void TFCikti::ToolButton10Click()
{
    QPointer<TFPrnSetup> setup;
    ModalFormAc(setup, 0, this);
}

void TFCikti::ToolButton2Click()
{
    close();
}

void TFCikti::ToolBar1DblClick()
{
    const int lines = int(Satirlar().size());
    // Two lines of each page are set aside for the heading: at 55 lines per page, 120 lines give
    // 120 / 53 = 2, rounded down.
    MesajVer(MetniCevir(QStringLiteral("Satir Sayisi:")) + QString::number(lines) + QStringLiteral("  ")
             + MetniCevir(QStringLiteral("Yaklaşık Sayfa Sayısı:")) + QString::number(lines / (dosSatirSayisi() - 2)));
}
