/*
 * Scans a page, shows it cropped and saves it as a JPEG in the folder of the open documents
 * window. Listing devices and scanning run on a worker thread through arkaPlandaCalistir. The
 * worker fills a shared Sonuc, and the follow-up step reads it on the UI thread after the worker
 * has ended. Handlers that use the device return while a job is running, so m_kaynak serves one
 * thread at a time. Saving needs the documents window to be open, since that supplies both the
 * path and the log row.
 */
#include "documents/TFStdBelgeTara.h"

#include "documents/TFStdBelge.h"
#include "formml/ModalCalistir.h"
#include "opener/FormAc.h"
#include "opener/PencereGoster.h"
#include "scanning/CropToContent.h"
#include "scanning/ImageView.h"
#include "scanning/SaneScannerSource.h"
#include "scanning/ScannerSettingsDialog.h"
#include "sdm/Counters.h"
#include "sdm/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace {

constexpr double kTaramaCozunurlugu = 100;

// Carries the outcome of one job from the worker to the UI thread. Both steps hold it by
// shared_ptr, and it needs no lock because they run one after the other. The state starts as
// Failed, so a result that was never set does not pass for a scan.
struct Sonuc {
    ScannerSource::Result durum = ScannerSource::Result::Failed;
    QImage resim;
    QStringList cihazlar;
    QString hata;
};

// Writes the image as a JPEG file that replaces the target only once it is complete.
bool jpegKaydet(const QImage &image, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "jpeg");
    if (!writer.write(image)) {
        *error = writer.errorString();
        // Discards the partial data, so an existing file at the path stays as it was.
        file.cancelWriting();
        return false;
    }
    // Only commit puts the file in place, so a failure here means nothing was saved even though
    // the image was written.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QPushButton *dugme(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog, Enter would otherwise press an auto-default button while the user types the
    // file name.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Takes ownership of the given source; a null source is replaced by the SANE one.
TFStdBelgeTara::TFStdBelgeTara(std::unique_ptr<ScannerSource> source, QWidget *parent)
    : QDialog(parent, Qt::Window), m_kaynak(source ? std::move(source) : std::make_unique<SaneScannerSource>())
{
    setObjectName(QStringLiteral("FStdBelgeTara"));
    setWindowTitle(QStringLiteral("Belge Tara"));
    // Closing destroys the form, so the destructor has to deal with a job that is still running.
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = new QLabel(QStringLiteral("Tarayıcı"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setToolTip(QStringLiteral("Listeyi yenilemek için tıklayınız"));
    // A QLabel has no clicked signal; eventFilter watches for the mouse release instead.
    Label1->installEventFilter(this);
    CB_TARAYICISec = new QComboBox(this);
    CB_TARAYICISec->setObjectName(QStringLiteral("CB_TARAYICISec"));
    CB_TARAYICISec->setMinimumWidth(240);
    BtnTara = dugme(QStringLiteral("Tara"), "BtnTara", this);
    BtnAyar = dugme(QStringLiteral("Ayar"), "BtnAyar", this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Hedef = new ImageView(PageControl1);
    Hedef->setObjectName(QStringLiteral("Hedef"));
    PageControl1->addTab(Hedef, QStringLiteral("Taranan Belge"));
    PageControl1->addTab(new QWidget(PageControl1), QStringLiteral("Metne Dönüşümü"));

    Ilerleme = new QProgressBar(this);
    Ilerleme->setObjectName(QStringLiteral("Ilerleme"));
    Ilerleme->setRange(0, 100);
    BtnIptal = dugme(QStringLiteral("İptal"), "BtnIptal", this);

    Label2 = new QLabel(QStringLiteral("Dosya Adı"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    EFormAdi = new QLineEdit(this);
    EFormAdi->setObjectName(QStringLiteral("EFormAdi"));
    Label2->setBuddy(EFormAdi);
    BtnKaydet = dugme(QStringLiteral("Kaydet"), "BtnKaydet", this);
    BtnKapat = dugme(QStringLiteral("Kapat"), "BtnKapat", this);

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(CB_TARAYICISec, 1);
    top->addWidget(BtnTara);
    top->addWidget(BtnAyar);
    auto *progress = new QHBoxLayout;
    progress->addWidget(Ilerleme, 1);
    progress->addWidget(BtnIptal);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addWidget(EFormAdi, 1);
    bottom->addWidget(BtnKaydet);
    bottom->addWidget(BtnKapat);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(progress);
    layout->addLayout(bottom);

    connect(BtnTara, &QPushButton::clicked, this, [this] { BtnTaraClick(); });
    connect(BtnAyar, &QPushButton::clicked, this, [this] { BtnAyarClick(); });
    connect(BtnKaydet, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(BtnIptal, &QPushButton::clicked, this, [this] { BtnIptalClick(); });
    connect(BtnKapat, &QPushButton::clicked, this, &QWidget::close);

    mesgulGoster(false);
    resize(760, 620);
}

// The worker uses m_kaynak and m_iptal, so it must end before they are destroyed. The flag asks a
// scan to stop, while a device listing does not receive it and is waited for to its end. The
// finished handler no longer runs for a destroyed form, so the thread object is deleted here.
TFStdBelgeTara::~TFStdBelgeTara()
{
    if (m_is) {
        m_iptal = true;
        m_is->wait();
        delete m_is;
    }
}

TFStdBelgeTara *TFStdBelgeTara::Goster()
{
    auto *form = qobject_cast<TFStdBelgeTara *>(UygulamaFormuBul(QStringLiteral("FStdBelgeTara")));
    if (!form)
        form = new TFStdBelgeTara;
    PencereyiGoster(form);
    return form;
}

void TFStdBelgeTara::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and do not start a new listing.
    if (!event->spontaneous())
        KaynaklariListele();
}

bool TFStdBelgeTara::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease)
        KaynaklariListele();
    // The label still receives the event unless the base class filters it.
    return QDialog::eventFilter(watched, event);
}

// Locks the controls that would touch the device or save during a job, and shows progress and
// cancel only while one runs.
void TFStdBelgeTara::mesgulGoster(bool busy)
{
    for (QWidget *w : {static_cast<QWidget *>(CB_TARAYICISec), static_cast<QWidget *>(BtnTara),
                       static_cast<QWidget *>(BtnAyar), static_cast<QWidget *>(BtnKaydet)})
        w->setEnabled(!busy);
    Ilerleme->setVisible(busy);
    BtnIptal->setVisible(busy);
    BtnIptal->setEnabled(busy);
    Ilerleme->setValue(0);
}

// Runs work on a new thread and then done on the UI thread. Callers check Calisiyor() first,
// because m_is holds a single thread. work must not touch widgets directly.
void TFStdBelgeTara::arkaPlandaCalistir(std::function<void()> work, std::function<void()> done)
{
    // Reset before the start, or a cancel of the previous job would stop this one at once.
    m_iptal = false;
    m_is = QThread::create(std::move(work));
    // With this form as context, the handler runs in the form's thread and not in the worker.
    connect(m_is, &QThread::finished, this, [this, done = std::move(done)] {
        // finished is emitted shortly before the thread has really ended, so wait comes before its
        // deletion.
        m_is->wait();
        m_is->deleteLater();
        // Cleared before done runs, so done finds the form idle and may show a message or start
        // another job.
        m_is = nullptr;
        mesgulGoster(false);
        // islemBitti is emitted even when done throws, and the exception then travels on.
        try {
            done();
        } catch (...) {
            emit islemBitti();
            throw;
        }
        emit islemBitti();
    });
    mesgulGoster(true);
    m_is->start();
}

void TFStdBelgeTara::KaynaklariListele()
{
    if (Calisiyor())
        return;
    auto sonuc = std::make_shared<Sonuc>();
    // The raw pointer stays valid for the worker because the destructor waits for it.
    ScannerSource *kaynak = m_kaynak.get();
    arkaPlandaCalistir([kaynak, sonuc] { sonuc->cihazlar = kaynak->devices(&sonuc->hata); },
                       [this, sonuc] {
                           // Refilling drops the previous choice; the first device is selected, or
                           // none when the list is empty.
                           CB_TARAYICISec->clear();
                           CB_TARAYICISec->addItems(sonuc->cihazlar);
                           CB_TARAYICISec->setCurrentIndex(sonuc->cihazlar.isEmpty() ? -1 : 0);
                           if (!sonuc->hata.isEmpty())
                               MesajVer(QStringLiteral("Tarayıcılar listelenemedi: ") + sonuc->hata);
                       });
}

// Returns the chosen device, opened and ready. The code after each HataVer relies on that call not
// returning.
QString TFStdBelgeTara::secilenKaynagiAc()
{
    const QString device = CB_TARAYICISec->currentText();
    if (device.isEmpty())
        HataVer(QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz"));
    // A device that is already open is kept, so values set through BtnAyarClick survive. Applying
    // the resolution again here would overwrite one chosen there.
    if (m_kaynak->openDevice() == device)
        return device;
    QString error;
    if (!m_kaynak->open(device, &error))
        HataVer(error);
    // Devices that have no such setting scan as they are.
    for (const char *name : {"resolution", "x-resolution", "y-resolution"})
        m_kaynak->setOption(QString::fromLatin1(name), kTaramaCozunurlugu, &error);
    return device;
}

void TFStdBelgeTara::BtnTaraClick()
{
    if (Calisiyor())
        return;
    // Opening happens on the UI thread before the worker starts, so errors are raised to the
    // caller directly.
    secilenKaynagiAc();
    auto sonuc = std::make_shared<Sonuc>();
    ScannerSource *kaynak = m_kaynak.get();
    QProgressBar *bar = Ilerleme;
    // The source reports progress from the worker, but widgets belong to the UI thread, so each
    // value is queued to the bar.
    auto ilerleme = [bar](int percent) {
        QMetaObject::invokeMethod(bar, [bar, percent] { bar->setValue(percent); }, Qt::QueuedConnection);
    };
    arkaPlandaCalistir(
        [kaynak, sonuc, ilerleme, this] { sonuc->durum = kaynak->acquire(&sonuc->resim, ilerleme, m_iptal, &sonuc->hata); },
        [this, sonuc] {
            // Cancelled and failed scans both leave the previous picture and file name in place.
            if (sonuc->durum == ScannerSource::Result::Cancelled)
                return;
            if (sonuc->durum == ScannerSource::Result::Failed) {
                MesajVer(QStringLiteral("Tarama yapılamadı: ") + sonuc->hata);
                return;
            }
            Hedef->setImage(cropToContent(sonuc->resim));
            Hedef->fit();
            // The counter is advanced only after a successful scan. A number of 7 gives
            // "Form100007", and adding 100000 keeps the digits equally long up to 899999.
            EFormAdi->setText(QStringLiteral("Form") +
                              QString::number(100000 + SiradakiNoAl(QStringLiteral("TarananForm"))));
        });
}

// Only raises the flag that acquire was given. The controls come back when the worker has ended,
// and the button stays disabled so that one request is enough.
void TFStdBelgeTara::BtnIptalClick()
{
    m_iptal = true;
    BtnIptal->setEnabled(false);
}

void TFStdBelgeTara::BtnAyarClick()
{
    if (Calisiyor())
        return;
    const QString device = secilenKaynagiAc();
    // A snapshot from before the dialog, used below to tell which values the user changed.
    const QList<ScannerOption> options = m_kaynak->options();
    ScannerSettingsDialog dialog(device, options, this);
    if (ModalCalistir(dialog) != QDialog::Accepted)
        return;
    const QVariantMap values = dialog.values();
    QStringList errors;
    for (const ScannerOption &o : options) {
        const QVariant value = values.value(o.name);
        // Sends only real changes: 300 against a reported 100 is set, while 100 against 100 or a
        // missing value is skipped.
        if (!value.isValid() || value == o.value)
            continue;
        QString error;
        // One rejected option does not stop the rest; the errors are collected into a single
        // message.
        if (!m_kaynak->setOption(o.name, value, &error))
            errors << error;
    }
    if (!errors.isEmpty())
        MesajVer(QStringLiteral("Tarayıcı ayarları uygulanamadı: ") + errors.join(QStringLiteral("; ")));
}

// Checks the name and the picture before asking for confirmation. The form stays open afterwards,
// and the picture remains.
void TFStdBelgeTara::BtnKaydetClick()
{
    if (Calisiyor())
        return;
    const QString name = EFormAdi->text().trimmed();
    if (name.isEmpty())
        HataVer(QStringLiteral("Önce Form Adını Giriniz !"));
    if (Hedef->image().isNull())
        HataVer(QStringLiteral("Önce Belgeyi Tarayınız !"));
    if (!OnayAl(QStringLiteral("Kaydetmek İstiyor musunuz ?")))
        return;
    // Looked up at saving time, so the page goes to the folder the documents window shows now,
    // which may differ from the one shown when the scan was made.
    auto *belgeler = qobject_cast<TFStdBelge *>(UygulamaFormuBul(QStringLiteral("FStdBelge")));
    if (!belgeler)
        HataVer(QStringLiteral("İlgili Dökümanlar penceresi kapalı; belge kaydedilemedi."));
    // The name "Form100007" becomes "Form100007.jpg" in that folder, and a file already there
    // under that name is replaced.
    const QString path = belgeler->HedefYolu(name + QStringLiteral(".jpg"));
    QString error;
    if (!jpegKaydet(Hedef->image(), path, &error)) {
        MesajVer(QStringLiteral("Belge kaydedilemedi: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (") +
                 error + QLatin1Char(')'));
        return;
    }
    // Reached only after the file is complete; the row goes under the table and record of the
    // documents window.
    belgeler->BelgeLogla(QStringLiteral("EKLE"), path);
}
