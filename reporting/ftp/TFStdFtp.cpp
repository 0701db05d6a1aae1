/*
 * Carries out FTP transfers in a window that reports them as they go. ftpConnect reads the
 * settings, sets the two roots and opens the connection; the upload, download, folder and version
 * routines need it to have run and report through Geldi and Gelmedi. The FTP calls that may take
 * long go through arkada to a worker thread, while the widgets are handled outside those jobs.
 * Since waiting lets window events in, m_mesgul counts the holders that keep the window from
 * closing. A download reaches its final name by way of a temporary file and a time-stamped backup
 * of the old one.
 */
#include "ftp/TFStdFtp.h"

#include "files/CaseInsensitivePath.h"
#include "ftp/ArchiveExtraction.h"
#include "ftp/FtpAyarlari.h"
#include "messages/MessageSink.h"
#include "sdm/Connections.h"
#include "sdm/Globals.h"
#include "sdm/Messages.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Utilities.h"
#include "sdm/WorkerJob.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkInformation>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

// A QPointer turns null when the window is deleted, which is how FtpPenceresi knows that it has to
// make a new one.
QPointer<TFStdFtp> FStdFtp;

namespace {

// Both roots are empty until ftpConnect sets them, and they belong to the file, not to one window:
// a later connection changes them for whoever reads them next.
QString yerelKok;
QString uzakKok;

// Only a plain "Disconnected" counts as offline. Without a backend, or with an unknown state, the
// answer is false and the connection attempt goes ahead. The backend is loaded once, on the first
// call.
bool sistemBaglantisizDiyor()
{
    static const bool yuklendi =
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *bilgi = yuklendi ? QNetworkInformation::instance() : nullptr;
    return bilgi && bilgi->reachability() == QNetworkInformation::Reachability::Disconnected;
}

// Holds only digits and underscores, so it can be added to a file name on any platform; ":" could
// not be used on Windows.
QString zamanDamgasi()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy__HH_mm_ss"));
}

// "a/b/c.txt" gives "a/b"; a path without "/" gives an empty string, which stands for the login
// folder.
QString klasoruBul(const QString &path)
{
    const qsizetype bolu = path.lastIndexOf(QLatin1Char('/'));
    return bolu < 0 ? QString() : path.left(bolu);
}

// Without a "/" lastIndexOf gives -1, so mid starts at 0 and the whole path is the name.
QString adiBul(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A remote name as a window line shows it: control characters become "?".
QString gorunenAd(const QString &name)
{
    static const QRegularExpression control(QStringLiteral("\\p{Cc}"));
    return QString(name).replace(control, QStringLiteral("?"));
}

QPlainTextEdit *memo(QWidget *parent, const char *name, const QColor &colour)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setFont(QFont(QStringLiteral("Tahoma"), 8));
    QPalette p = m->palette();
    p.setColor(QPalette::Base, colour);
    m->setPalette(p);
    return m;
}

} // namespace

// Runs an event loop of its own until the timer ends it. Timers and other events are still
// delivered meanwhile, so a caller that uses the window should hold acikKal across the wait. Zero
// or less returns at once, as does a call without an application object, since the loop needs one.
void FtpBekle(int ms)
{
    if (ms <= 0 || !QCoreApplication::instance())
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

FtpSureleri &ftpSureleri()
{
    static FtpSureleri sureler;
    return sureler;
}

// The reference allows the query to be replaced for the rest of the run. ftpConnect tests it
// first, so an empty function simply skips the check.
std::function<bool()> &internetYokMu()
{
    static std::function<bool()> sorgu = sistemBaglantisizDiyor;
    return sorgu;
}

TFStdFtp::TFStdFtp(QWidget *parent) : TFormML(parent)
{
    setObjectName(QStringLiteral("FStdFtp"));
    setWindowTitle(QStringLiteral("ftp bağlantısı"));
    resize(480, 156);

    mmGeldi = memo(this, "mmGeldi", QColor(215, 255, 211));
    mmGeldi->setFixedHeight(59);
    mmGelmedi = memo(this, "mmGelmedi", QColor(255, 203, 209));

    pnlStatus = new QLabel(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setFixedHeight(41);
    pnlStatus->setAlignment(Qt::AlignCenter);
    pnlStatus->setAutoFillBackground(true);
    QPalette p = pnlStatus->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    pnlStatus->setPalette(p);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), pnlStatus);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    // As an auto-default button it could be pressed by Enter in a dialog.
    btnKapat->setAutoDefault(false);
    btnKapat->hide();
    auto *durumSatiri = new QHBoxLayout(pnlStatus);
    durumSatiri->setContentsMargins(6, 6, 6, 6);
    durumSatiri->addStretch();
    durumSatiri->addWidget(btnKapat);
    connect(btnKapat, &QPushButton::clicked, this, &TFStdFtp::btnKapatClick);

    auto *sutun = new QVBoxLayout(this);
    sutun->setContentsMargins(0, 0, 0, 0);
    sutun->setSpacing(0);
    sutun->addWidget(mmGeldi);
    sutun->addWidget(mmGelmedi, 1);
    sutun->addWidget(pnlStatus);
    IptalDugmesi = btnKapat;
    EkranOrtasinaAl(this);
}

QString TFStdFtp::YerelKok()
{
    return yerelKok;
}

QString TFStdFtp::UzakKok()
{
    return uzakKok;
}

// Painting lets other events in as well, so code that calls this during a transfer must be ready
// for them; only user input is held back. A hidden window just takes the text.
void TFStdFtp::Durum(const QString &text)
{
    pnlStatus->setText(text);
    // The step is seen before the transfer that it names begins.
    if (isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFStdFtp::Geldi(const QString &line)
{
    mmGeldi->appendPlainText(line);
}

void TFStdFtp::Gelmedi(const QString &line)
{
    mmGelmedi->appendPlainText(line);
}

// The job writes to locals of this method and of its caller by reference, so runOnWorkerThread
// must not return before the job has ended. The job must not touch widgets, which Qt allows only
// on the GUI thread; callers therefore collect an error text and show it afterwards. The hold
// keeps the window, and the connection it owns, from being closed meanwhile.
bool TFStdFtp::arkada(const std::function<bool()> &job)
{
    const auto mesgul = acikKal();
    bool sonuc = false;
    runOnWorkerThread([&] { sonuc = job(); });
    return sonuc;
}

void TFStdFtp::FormClose(TCloseAction &action)
{
    // Holds can be nested, for instance a list routine's around the one in arkada, so this is a
    // count and not a flag: the inner one ending must not allow the close.
    if (m_mesgul > 0) {
        action = TCloseAction::caNone;
        return;
    }
    TFormML::FormClose(action);
}

void TFStdFtp::FormDestroy()
{
    // Covers a window that goes without btnKapatClick having ended the connection.
    ftp.disconnect();
    TFormML::FormDestroy();
}

void TFStdFtp::btnKapatClick()
{
    if (m_mesgul > 0)
        return;
    ftp.disconnect();
    close();
}

// The offline check comes first and leaves the roots of an earlier connection as they were. After
// it the roots are set even if the connection then fails, and the failure line names the remote
// one. The arguments replace single settings, so a call with only a host keeps the stored account
// and password.
bool TFStdFtp::ftpConnect(const QString &aHost, const QString &aUsername, const QString &aPassword)
{
    if (internetYokMu() && internetYokMu()()) {
        MesajVer(QStringLiteral("Internet bağlantısı yok."));
        return false;
    }
    yerelKok = ProgramKlasoru();
    uzakKok = FtpUzakKoku(ProgramTuru);
    FtpSettings ayarlar;
    QString hata;
    bool baglandi = false;
    try {
        ayarlar = FtpAyarlariniOku();
        if (!aHost.isEmpty())
            FtpSunucusunuAyarla(ayarlar, aHost);
        if (!aUsername.isEmpty())
            ayarlar.userName = aUsername;
        if (!aPassword.isEmpty())
            ayarlar.password = aPassword;
        // Takes the place of any time-out that came with the settings.
        ayarlar.timeoutSeconds = ftpSureleri().zamanAsimi;
        Durum(QStringLiteral("Ftp Server a bağlanılıyor..."));
        baglandi = arkada([&] { return ftp.connect(ayarlar, &hata); });
    } catch (const std::runtime_error &e) {
        hata = QString::fromStdString(e.what());
    }
    // A new connection starts in the login folder, which the empty string stands for.
    m_klasor.clear();
    if (!baglandi)
        Gelmedi(MetniCevir(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")) + hata + QLatin1Char(' ') + uzakKok);
    Durum(ayarlar.host + QStringLiteral(" FTP Server\"ına ") +
          (baglandi ? QStringLiteral("Bağlanıldı. ") : QStringLiteral("Bağlanılamadı. ")));
    return baglandi;
}

// Sends nothing to the site: it only records the folder that FTPdenVersiyonYukle later puts before
// the archive's name. ".." turns "a/b" into "a" and "a" into the empty string. A folder that does
// not exist is therefore not noticed here, but when something in it is asked for.
bool TFStdFtp::ftpChangeDir(const QString &aPath)
{
    if (aPath == QLatin1String(".."))
        m_klasor = klasoruBul(m_klasor);
    else
        m_klasor = aPath;
    return true;
}

// The result is dropped, so true does not mean that the folder exists. If it could not be made,
// that shows in the steps that follow.
bool TFStdFtp::ftpMakeDir(const QString &aPath)
{
    QString hata;
    (void)arkada([&] { return ftp.makeDir(aPath, &hata); });
    return true;
}

bool TFStdFtp::DosyaYukle(const QString &SFName, const QString &TFName)
{
    Durum(TFName + QStringLiteral(" internete gönderiliyor."));
    const auto gonderilemedi = [&](const QString &neden) {
        Gelmedi(TFName + MetniCevir(QStringLiteral(" gönderilemedi.Nedeni: ")) + neden);
        return false;
    };
    // Nothing on the site is touched for a file that cannot be read here.
    QFile yerel(TFName);
    // Opened only to learn whether it can be read; the upload gets the path and not this handle.
    if (!yerel.open(QIODevice::ReadOnly))
        return gonderilemedi(yerel.errorString());
    yerel.close();

    const QString klasor = klasoruBul(SFName);
    ftpMakeDir(klasor);
    QString hata;
    const bool varmi = arkada([&] { return ftp.fileExists(SFName, &hata); });
    // A false answer has two meanings: with an empty hata the file is not there, with a text the
    // check itself failed. Going on in the second case could overwrite a file that was never moved
    // aside.
    if (!varmi && !hata.isEmpty())
        return gonderilemedi(hata);
    if (varmi) {
        // The file on the site is replaced only once it has been moved aside.
        const QString yedek = QStringLiteral("SIL_") + adiBul(SFName) + QLatin1Char('_') + zamanDamgasi();
        if (!arkada([&] { return ftp.rename(SFName, yedek, &hata); }))
            return gonderilemedi(MetniCevir(QStringLiteral("sitedeki dosya yedeklenemedi: ")) + hata);
    }
    if (!arkada([&] { return ftp.upload(TFName, SFName, &hata); }))
        return gonderilemedi(hata);
    Geldi(TFName + MetniCevir(QStringLiteral(" dosyasi yüklendi.")));
    return true;
}

// Clears the way for a new file at path: "a.ini" becomes "a.ini_" plus the time stamp. No file
// there counts as success. On false, *error holds the reason, so error must not be null.
bool TFStdFtp::yedekle(const QString &path, QString *error)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString yedek = path + QLatin1Char('_') + zamanDamgasi();
    // QFile::rename does not overwrite, so an existing backup of the same name makes it fail. The
    // copy below is the second try, for example when the rename is refused.
    if (QFile::rename(path, yedek))
        return true;
    try {
        if (!DosyaKopyala(path, yedek)) {
            *error = MetniCevir(QStringLiteral("eski dosya yedeklenemedi"));
            return false;
        }
    } catch (const std::runtime_error &e) {
        *error = QString::fromStdString(e.what());
        return false;
    }
    // Still a success: the copy exists, and the rename in DosyaIndir can replace the file left
    // here.
    if (!QFile::remove(path))
        MesajVer(QStringLiteral("Eski tasarım silinemedi !"));
    return true;
}

// Fetches "rapor.txt" as "temp_rapor.txt" beside the target, moves the old file aside, then gives
// the new one its name. Being in the same folder, the temporary file can be renamed without its
// content being copied. Each step runs only if alindi is still true, so the first failure leads
// straight to the clean-up and its reason in hata.
bool TFStdFtp::DosyaIndir(const QString &SFName, const QString &TFName)
{
    const QFileInfo hedef(TFName);
    Durum(hedef.fileName() + QStringLiteral(" ftp sitesinden indiriliyor."));
    const QString gecici = hedef.absolutePath() + QStringLiteral("/temp_") + hedef.fileName();
    QString hata;
    bool sitedeYok = false;
    bool alindi = QDir().mkpath(hedef.absolutePath());
    if (!alindi)
        hata = MetniCevir(QStringLiteral("klasör oluşturulamadı: ")) + hedef.absolutePath();
    if (alindi) {
        // Removes what an interrupted earlier run may have left under this name.
        QFile::remove(gecici);
        FtpBekle(ftpSureleri().kisa);
        alindi = arkada([&] { return ftp.download(SFName, gecici, &hata); });
        // Changes only the message: a file missing on the site gets a fixed text in place of the
        // raw error.
        sitedeYok = !alindi && (ftp.remoteFileMissing() || hata.contains(QLatin1String("No such file or directory")));
    }
    // The local file is replaced only by a whole download and only once it has been
    // moved or copied aside.
    alindi = alindi && yedekle(TFName, &hata);
    if (alindi) {
        FtpBekle(ftpSureleri().kisa);
        std::error_code e;
        // Unlike QFile::rename this replaces an existing target, which is needed when yedekle
        // could copy the old file but not delete it. The error_code form reports failure in e and
        // does not throw.
        std::filesystem::rename(QFile::encodeName(gecici).toStdString(), QFile::encodeName(TFName).toStdString(), e);
        alindi = !e;
        if (e)
            hata = QString::fromLocal8Bit(e.message());
    }
    if (alindi) {
        FtpBekle(ftpSureleri().kisa);
        Geldi(TFName + MetniCevir(QStringLiteral(" dosyasi indirildi.")));
        return true;
    }
    QFile::remove(gecici);
    if (sitedeYok)
        Gelmedi(TFName + MetniCevir(QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")));
    else
        Gelmedi(TFName + MetniCevir(QStringLiteral(" alınamadı..Nedeni: ")) + hata);
    // With the preset 3000 ms, 20 failed files of a list add a minute to the run.
    FtpBekle(ftpSureleri().hata);
    return false;
}

// The parts are joined as they are, so AktifDir must be empty or end in "/". Only the local path
// is matched whatever its letter case; the remote one is sent as written. Both roots must have
// been set by ftpConnect.
bool TFStdFtp::DosyaYukle_ftpSetup(const QString &SFName, const QString &TFName, const QString &AktifDir)
{
    return DosyaYukle(uzakKok + AktifDir + SFName, caseInsensitivePath(yerelKok, AktifDir + TFName));
}

bool TFStdFtp::DosyaIndir_ftpSetup(const QString &SFName, const QString &TFName, const QString &AktifDir)
{
    return DosyaIndir(uzakKok + AktifDir + SFName, caseInsensitivePath(yerelKok, AktifDir + TFName));
}

bool TFStdFtp::DizinIndir(const QString &SDirName, const QString &TDirName)
{
    // The top folder counts as seen from the start and has depth 0. SDirName must not end in "/",
    // or the paths below it would get a double one.
    QSet<QString> gorulenler{SDirName};
    return klasorIndir(SDirName, TDirName, 0, gorulenler);
}

// False means that this folder could not be made here or listed there. Failures of single files
// and sub-folders become pink lines while the walk goes on, so true does not mean that everything
// arrived.
bool TFStdFtp::klasorIndir(const QString &SDirName, const QString &TDirName, int derinlik, QSet<QString> &gorulenler)
{
    // Once "a/b/c" has been entered, leaving it makes "a/b" the current folder again, as the
    // calling level had set it.
    const auto geriDon = qScopeGuard([this] { ftpChangeDir(QStringLiteral("..")); });
    QString hata;
    QList<FtpEntry> liste;
    bool okundu = false;
    try {
        // Asked anew at each level, so a connection lost during the walk gives a line for the
        // folder. HataVer throws SilentAbort, which is caught below and must not end the whole
        // walk.
        if (!ftp.isConnected())
            HataVer(QStringLiteral("Bağlı Değil"));
        ftpChangeDir(SDirName);
        Durum(SDirName + QStringLiteral(" dizini indiriliyor."));
        if (!QDir().mkpath(TDirName))
            hata = MetniCevir(QStringLiteral("klasör oluşturulamadı: ")) + TDirName;
        else
            okundu = arkada([&] { return ftp.list(SDirName, &liste, &hata); });
    } catch (const SilentAbort &) {
        hata = MetniCevir(QStringLiteral("Bağlı Değil"));
    }
    if (!okundu) {
        Gelmedi(SDirName + MetniCevir(QStringLiteral(" alınamadı...Nedeni: ")) + hata);
        return false;
    }
    for (const FtpEntry &girdi : liste) {
        // A name is one step below the folder, never more and never out of it.
        if (!usableRemoteName(girdi.name)) {
            Gelmedi(gorunenAd(girdi.name) + MetniCevir(QStringLiteral(" indirilemedi..Nedeni: geçersiz dosya adı")));
            continue;
        }
        const QString uzak = SDirName + QLatin1Char('/') + girdi.name;
        const QString yerel = TDirName + QLatin1Char('/') + girdi.name;
        if (!girdi.folder) {
            if (!DosyaIndir(uzak, yerel))
                Gelmedi(girdi.name + MetniCevir(QStringLiteral(" indirilemedi")));
            continue;
        }
        // A site whose folders list one another (a link to a folder above) would be walked
        // without end: a folder is fetched once, and never deeper than kEnDerinKlasor below
        // the one asked for.
        if (derinlik + 1 > kEnDerinKlasor)
            Gelmedi(uzak + MetniCevir(QStringLiteral(" indirilmedi..Nedeni: %1 klasörden daha derinde")).arg(kEnDerinKlasor));
        else if (gorulenler.contains(uzak))
            Gelmedi(uzak + MetniCevir(QStringLiteral(" indirilmedi..Nedeni: bu klasör zaten indirildi")));
        else {
            // Marked before the descent, by full remote path, so a name listed twice is fetched
            // once. Folders that lead back to one another give a new path each round ("a/b/a/b"),
            // and there the depth ends the walk: at derinlik 32 a sub-folder would be 33, which is
            // over the limit.
            gorulenler.insert(uzak);
            klasorIndir(uzak, yerel, derinlik + 1, gorulenler);
        }
    }
    return true;
}

// Connects, moves old files aside, downloads, compares the digest and only then unpacks; each step
// returns false on failure. The archive's remote path starts from aFtpPath and not from the remote
// root, while aLocalPath is joined to the local root.
bool TFStdFtp::FTPdenVersiyonYukle(const QString &Ahost, const QString &Ausername, const QString &Apassword,
                                   const QString &aFtpPath, const QString &aLocalPath, const QString &aSetupFile)
{
    if (!ftpConnect(Ahost, Ausername, Apassword))
        return false;
    ftpChangeDir(aFtpPath);
    const QString klasor = yerelKok + aLocalPath;
    const QString arsivAdi = aSetupFile + QStringLiteral(".rar");
    const QString arsiv = QDir(klasor).filePath(arsivAdi);
    const QString damga = zamanDamgasi();
    // For aSetupFile "Kur" both "Kur.exe" and "Kur.rar" are moved aside with one shared stamp, so
    // files that belonged together can be matched later. A rename that fails is passed over; for
    // the archive, DosyaIndir makes its own backup then.
    for (const QString &uzanti : {QStringLiteral(".exe"), QStringLiteral(".rar")}) {
        const QString eski = QDir(klasor).filePath(aSetupFile + uzanti);
        if (QFileInfo::exists(eski))
            QFile::rename(eski, eski + QLatin1Char('_') + damga);
    }
    if (!DosyaIndir(m_klasor + QLatin1Char('/') + arsivAdi, arsiv)) {
        Gelmedi(arsivAdi + MetniCevir(QStringLiteral(" alınamadı")));
        return false;
    }
    // Only an archive whose digest the installation names is unpacked.
    const QString beklenen = KurulumAyari(QStringLiteral("Guncelleme"), arsivAdi).trimmed().toLower();
    // The digest is read from the finished file on disk. toHex gives 64 lower-case digits for the
    // 32 bytes of SHA-256, which is why the expected text was trimmed and put in lower case.
    QFile dosya(arsiv);
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    const bool okundu = dosya.open(QIODevice::ReadOnly) && ozet.addData(&dosya);
    // Closed before the file is removed or unpacked, since Windows does not delete a file that is
    // open like this.
    dosya.close();
    // An empty expected value is tested on its own, so a missing setting refuses the archive just
    // as a wrong digest does.
    if (beklenen.isEmpty() || !okundu || QString::fromLatin1(ozet.result().toHex()) != beklenen) {
        QFile::remove(arsiv);
        Gelmedi(arsivAdi + MetniCevir(beklenen.isEmpty()
                                          ? QStringLiteral(" açılmadı: kurulum ayarlarında SHA-256 özeti yok; arşiv silindi.")
                                          : QStringLiteral(" açılmadı: SHA-256 özeti beklenenle uyuşmuyor; arşiv silindi.")));
        return false;
    }
    Durum(arsivAdi + QStringLiteral(" açılıyor."));
    QStringList acilanlar;
    QString hata;
    if (!arkada([&] { return extractArchiveInto(arsiv, klasor, &acilanlar, &hata); })) {
        Gelmedi(arsivAdi + MetniCevir(QStringLiteral(" açılamadı..Nedeni: ")) + hata);
        // The archive stays in the folder here, unlike after a failed digest check.
        return false;
    }
    Geldi(arsiv + MetniCevir(QStringLiteral(" açıldı.")));
    return true;
}

// The window has no parent and is created hidden; callers show it with PencereyiGoster. Hazirla
// runs once for each new window, before a caller gets it. An open window is handed out again with
// its lists and connection as they are.
TFStdFtp *FtpPenceresi()
{
    if (!FStdFtp) {
        FStdFtp = new TFStdFtp();
        FStdFtp->Hazirla();
    }
    return FStdFtp;
}
