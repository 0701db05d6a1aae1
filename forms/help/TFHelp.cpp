/*
 * Shows and saves the two help texts that belong to a form. Goster finds or creates the single
 * viewer and puts the form's name in LDosya; FormShow then derives the paths from that label and
 * loads both pages. Saving goes the other way through RtfYaz, to the paths FormShow left in
 * YardimDosyasi. Closing merely hides the viewer, so the next call meets the same object.
 */
#include "help/TFHelp.h"

#include "help/RtfReader.h"
#include "help/RtfWriter.h"
#include "opener/FormAc.h"
#include "opener/PencereGoster.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "text/CodePage.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

// Both saves and notlarDosyasi take their path from here, so FormShow has to set it before any of
// them runs.
QString YardimDosyasi;

namespace {

// A missing or unreadable file leaves the page empty; a file that is not rich text is
// shown as plain text.
void yukle(QTextEdit *page, const QString &path)
{
    // Cleared before the file is opened, so that a missing file does not leave the previous form's
    // text on the page.
    page->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (!RtfOku(bytes, page->document()))
        page->setPlainText(decodeLegacyText(bytes).text);
}

// Writes the page as rich text; a failure is reported and ends the action.
void kaydet(QTextEdit *page, const QString &path)
{
    // QSaveFile writes beside the target and replaces it in commit(), so a write that fails
    // halfway leaves the old file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(RtfYaz(*page->document())) >= 0 && file.commit()) {
        page->document()->setModified(false);
        return;
    }
    HataVer(QStringLiteral("Yardım dosyası kaydedilemedi: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") +
            file.errorString() + QLatin1Char(')'));
}

} // namespace

TFHelp::TFHelp(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FHelp"));
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    NoShowInWındowList = true;
    resize(640, 480);

    LDosya = new QLabel(this);
    LDosya->setObjectName(QStringLiteral("LDosya"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    HelpText = new QTextEdit;
    HelpText->setObjectName(QStringLiteral("HelpText"));
    KullaniciText = new QTextEdit;
    KullaniciText->setObjectName(QStringLiteral("KullaniciText"));
    PageControl1->addTab(HelpText, QStringLiteral("Manual"));
    PageControl1->addTab(KullaniciText, QStringLiteral("User Notes"));
    BtnKapat = new QPushButton(QStringLiteral("&Close"), this);
    BtnKapat->setObjectName(QStringLiteral("BtnKapat"));
    // Keeps Enter from pressing the button.
    BtnKapat->setAutoDefault(false);

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    Kaydet = PM->addAction(QStringLiteral("Kaydet"));
    Kaydet->setObjectName(QStringLiteral("Kaydet"));
    Kaydet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Yazlabilir1 = PM->addAction(QStringLiteral("Yazılabilir Yap"));
    Yazlabilir1->setObjectName(QStringLiteral("Yazlabilir1"));
    // The actions belong to the form as well as to the menu, so Ctrl+S works while the menu is
    // closed.
    addAction(Kaydet);
    addAction(Yazlabilir1);
    for (QTextEdit *page : {HelpText, KullaniciText}) {
        // Both pages show the shared menu in place of the text editor's own.
        page->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(page, &QWidget::customContextMenuRequested, this,
                [this, page](const QPoint &at) { PM->exec(page->mapToGlobal(at)); });
    }

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LDosya, 1);
    bottom->addWidget(BtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);

    connect(Kaydet, &QAction::triggered, this, &TFHelp::KaydetClick);
    connect(Yazlabilir1, &QAction::triggered, this, &TFHelp::Yazlabilir1Click);
    connect(BtnKapat, &QPushButton::clicked, this, &TFHelp::BtnKapatClick);
}

TFHelp *TFHelp::Goster(const QString &formName)
{
    auto *help = qobject_cast<TFHelp *>(UygulamaFormuBul(QStringLiteral("FHelp")));
    if (!help) {
        help = new TFHelp;
        help->Hazirla();
        // The viewer has no parent to delete it, so it is released while the application object
        // still exists. Passing help as the context drops the connection if the viewer goes
        // earlier.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, help, [help] { FormuSerbestBirak(help); });
    }
    // Set before the viewer is shown, because FormShow builds the file names from this label.
    help->LDosya->setText(formName);
    // Shown again, the viewer reads the files of the form named now.
    if (help->isVisible())
        help->hide();
    PencereyiGoster(help);
    EkranOrtasinaAl(help);
    return help;
}

void TFHelp::FormShow()
{
    const QString folder = ProgramKlasoru() + QStringLiteral("Help");
    // Creates the folder when it is missing, so that a first save has a place to go.
    QDir().mkpath(folder);
    // Done at every show, so a change of the interface language is seen the next time the viewer
    // opens.
    basliklariYaz();
    YardimDosyasi = folder + QLatin1Char('/') + LDosya->text();
    yukle(HelpText, YardimDosyasi);
    // Permission to edit the manual lasts for one showing; each new one starts read-only again.
    HelpText->setReadOnly(true);
    yukle(KullaniciText, notlarDosyasi());
    // Covers notes loaded as plain text too, which do not pass through RtfOku's own reset.
    // BtnKapatClick relies on this flag to decide whether to ask.
    KullaniciText->document()->setModified(false);
    PageControl1->setCurrentIndex(0);
}

void TFHelp::basliklariYaz()
{
    // The viewer is not translated through the dictionary; it speaks the interface's
    // language as its own menu does.
    const bool turkce = !YabanciArayuz;
    setWindowTitle(turkce ? QStringLiteral("Yardım") : QStringLiteral("Help"));
    PageControl1->setTabText(0, turkce ? QStringLiteral("Kılavuz") : QStringLiteral("Manual"));
    PageControl1->setTabText(1, turkce ? QStringLiteral("Kullanıcı Notları") : QStringLiteral("User Notes"));
    BtnKapat->setText(turkce ? QStringLiteral("&Kapat") : QStringLiteral("&Close"));
    Kaydet->setText(turkce ? QStringLiteral("Kaydet") : QStringLiteral("Save"));
    Yazlabilir1->setText(turkce ? QStringLiteral("Yazılabilir Yap") : QStringLiteral("Make Writable"));
}

// Derived from the manual's path at each call, so the two files cannot drift apart.
QString TFHelp::notlarDosyasi() const
{
    return YardimDosyasi + QStringLiteral("Ek");
}

void TFHelp::Yazlabilir1Click()
{
    HelpText->setReadOnly(false);
}

// Asks once for both files and writes them whether or not they were changed.
void TFHelp::KaydetClick()
{
    if (!OnayAl(QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    kaydet(HelpText, YardimDosyasi);
    kaydet(KullaniciText, notlarDosyasi());
}

void TFHelp::BtnKapatClick()
{
    // Asks only about changed notes, and a refusal keeps the viewer open. Unchanged notes are
    // written without a question, so closing with this button creates the notes file even when it
    // is empty.
    if (KullaniciText->document()->isModified() &&
        !OnayAl(QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?")))
        return;
    kaydet(KullaniciText, notlarDosyasi());
    close();
}

void TFHelp::FormClose(TCloseAction &action)
{
    // The base class runs first, so that its choice of action cannot replace caHide. Hiding keeps
    // the object for Goster to find again.
    TFormML::FormClose(action);
    action = TCloseAction::caHide;
}

void TFHelp::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Esc closes; with a modifier key it goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TFormML::keyPressEvent(event);
}
