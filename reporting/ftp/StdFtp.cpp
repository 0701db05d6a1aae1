/*
 * Runs the program's FTP transfers: a file list up, a file list down, and a remote folder down
 * with its sub-folders. A text list is turned into folder and name pairs by ListeGirdileri, and
 * herGirdiIcin checks each pair before the window joins it to the roots and transfers it. The
 * connection has to come before any path is built, because ftpConnect is what sets those roots.
 * FtpAktarimlariniKur hands the two list routines to the data module, which starts them from
 * there.
 */
#include "ftp/StdFtp.h"

#include "files/CaseInsensitivePath.h"
#include "ftp/FtpListing.h"
#include "ftp/TFStdFtp.h"
#include "formml/FormMLU.h"
#include "opener/PencereGoster.h"
#include "opener/SifreSor.h"
#include "ftp/FtpAyarlari.h"
#include "sdm/FtpAktarimi.h"
#include "sdm/GizliAyarlar.h"
#include "sdm/Messages.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace {

constexpr int kEnFazlaGirdi = 20;
constexpr int kGirdiUzunlugu = 100;


// With one kind of separator left, the searches for the last "/" below also work on paths written
// with "\".
QString bolucuyuDuzelt(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Every step of an entry's path stays below the roots.
bool gecerliGirdi(const stdFtp::ListeGirdisi &girdi)
{
    // Empty steps are skipped, so a trailing or doubled "/" does no harm and an empty folder
    // passes; "rapor/../x/" fails at its "..".
    const QStringList adimlar = girdi.klasor.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return usableRemoteName(girdi.ad) &&
           std::all_of(adimlar.cbegin(), adimlar.cend(), [](const QString &adim) { return usableRemoteName(adim); });
}

// Runs the transfer for each entry that is fit for it; an entry that is not gets a line.
template <class Aktar>
bool herGirdiIcin(TFStdFtp *pencere, const QList<stdFtp::ListeGirdisi> &girdiler, Aktar aktar)
{
    bool hepsi = true;
    for (const stdFtp::ListeGirdisi &girdi : girdiler) {
        if (!gecerliGirdi(girdi)) {
            pencere->Gelmedi(girdi.klasor + girdi.ad +
                             MetniCevir(QStringLiteral(" aktarılmadı..Nedeni: geçersiz dosya adı")));
            hepsi = false;
            continue;
        }
        // The transfer stands before the &&, so it still runs after an earlier entry has failed;
        // the other way round, the first failure would skip the rest.
        hepsi = aktar(girdi) && hepsi;
    }
    return hepsi;
}

} // namespace

namespace stdFtp {

// With the default folder "rapor", the list "a.txt;veri\b.txt" gives {"rapor/", "a.txt"} and
// {"veri/", "b.txt"}. The trailing "/" matters, since the window joins root, folder and name
// without adding one. A part that ends in a separator gives an empty name, which gecerliGirdi
// turns down later.
QList<ListeGirdisi> ListeGirdileri(const QString &dosyalar, const QString &varsayilanKlasor)
{
    QString varsayilan = bolucuyuDuzelt(varsayilanKlasor);
    if (!varsayilan.isEmpty() && !varsayilan.endsWith(QLatin1Char('/')))
        varsayilan += QLatin1Char('/');
    QList<ListeGirdisi> girdiler;
    for (const QString &parca : dosyalar.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (girdiler.size() == kEnFazlaGirdi)
            break;
        const QString yol = bolucuyuDuzelt(parca.left(kGirdiUzunlugu));
        const qsizetype bolu = yol.lastIndexOf(QLatin1Char('/'));
        if (bolu < 0)
            girdiler << ListeGirdisi{varsayilan, yol};
        else
            girdiler << ListeGirdisi{yol.left(bolu + 1), yol.mid(bolu + 1)};
    }
    return girdiler;
}

bool FTPyeDosyalariYukle(const QString &dosyalar, const QString &varsayilanKlasor)
{
    // HataVer leaves by an exception, so a refused password gets no further than this and no
    // window is opened.
    if (!SifreSor(QStringLiteral("İnternete Yükleme Şifreniz")))
        HataVer(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    if (!OnayAlFmt(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?\n%s"), {dosyalar}))
        return true;
    TFStdFtp *pencere = FtpPenceresi();
    // Guards run in reverse order: acik gives up its hold first, while the window still exists,
    // and only then is the window released. Swapping the two lines would let acik count down in a
    // window already given up.
    const auto kapat = qScopeGuard([pencere] { FormuSerbestBirak(pencere); });
    const auto acik = pencere->acikKal();
    PencereyiGoster(pencere);
    if (!pencere->ftpConnect()) {
        MesajVer(QStringLiteral("ftp sitesine bağlanılamadı."));
        return false;
    }
    const bool hepsi = herGirdiIcin(pencere, ListeGirdileri(dosyalar, varsayilanKlasor), [&](const ListeGirdisi &g) {
        return pencere->DosyaYukle_ftpSetup(g.ad, g.ad, g.klasor);
    });
    MesajVer(hepsi ? QStringLiteral("Dosyalar başarı ile yüklendi.")
                   : QStringLiteral("Bazı dosyalar yüklenemedi; nedenleri pembe listededir."));
    return true;
}

bool FTPdenDosyalariIndir(const QString &dosyalar, const QString &varsayilanKlasor)
{
    if (!SifreSor(QStringLiteral("İnternetten Güncelleme Şifreniz")))
        HataVer(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    if (!OnayAlFmt(QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\n%s"), {dosyalar}))
        return true;
    TFStdFtp *pencere = FtpPenceresi();
    // Declared before acik and so run after it: the button appears once this routine no longer
    // holds the window. It also runs when the connection fails.
    const auto kapatilabilir = qScopeGuard([pencere] { pencere->btnKapat->show(); });
    const auto acik = pencere->acikKal();
    FtpBekle(ftpSureleri().baslangic);
    pencere->mmGeldi->clear();
    pencere->mmGelmedi->clear();
    pencere->Durum(QString());
    PencereyiGoster(pencere);
    if (!pencere->ftpConnect()) {
        pencere->Durum(QStringLiteral("FTP ye bağlanılamadı"));
        return false;
    }
    QList<ListeGirdisi> girdiler = ListeGirdileri(dosyalar, varsayilanKlasor);
    // The site's backups of replaced files are never fetched.
    girdiler.removeIf([](const ListeGirdisi &g) { return g.ad.contains(QLatin1String("SIL_")); });
    // The result is not needed here: the window stays open with its pink list, which names each
    // failure.
    herGirdiIcin(pencere, girdiler,
                 [&](const ListeGirdisi &g) { return pencere->DosyaIndir_ftpSetup(g.ad, g.ad, g.klasor); });
    pencere->Durum(QStringLiteral("Aktarım Bitti"));
    return true;
}

bool FTPdenDizinIndir(const QString &uzakKlasor, const QString &yerelKlasor)
{
    if (!SifreSor(QStringLiteral("İnternetten Güncelleme Şifreniz")))
        HataVer(QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı."));
    if (!OnayAlFmt(QStringLiteral("ftp sitesinden %s dizini indirilecek. Emin misiniz?"), {uzakKlasor}))
        return true;
    TFStdFtp *pencere = FtpPenceresi();
    const auto kapat = qScopeGuard([pencere] {
        pencere->btnKapat->show();
        FormuSerbestBirak(pencere);
    });
    const auto acik = pencere->acikKal();
    PencereyiGoster(pencere);
    if (!pencere->ftpConnect()) {
        MesajVer(QStringLiteral("ftp sitesine bağlanılamadı."));
        return false;
    }
    // klasorIndir puts its own "/" before each name, so "kok/resim/" has to reach it as
    // "kok/resim".
    const auto sonBolusuz = [](QString yol) {
        while (yol.endsWith(QLatin1Char('/')))
            yol.chop(1);
        return yol;
    };
    pencere->DizinIndir(sonBolusuz(TFStdFtp::UzakKok() + bolucuyuDuzelt(uzakKlasor)),
                        sonBolusuz(caseInsensitivePath(TFStdFtp::YerelKok(), bolucuyuDuzelt(yerelKlasor))));
    // The window goes at the end: what did not arrive is told before it does.
    if (!pencere->mmGelmedi->toPlainText().isEmpty())
        MesajVer(QStringLiteral("Bazı dosyalar indirilemedi; nedenleri pembe listededir."));
    return true;
}

} // namespace stdFtp

void FtpAktarimlariniKur()
{
    // The download comes first and the upload second. Both have the same signature, so the
    // compiler would not notice them swapped.
    FtpAktarimlariniKaydet(&stdFtp::FTPdenDosyalariIndir, &stdFtp::FTPyeDosyalariYukle);
    // The key is matched in any letter case, so "Password II" is covered as well.
    GizliAyarTanimla(
        QStringLiteral("ftp params"), [](const QString &key) { return key.compare(QLatin1String("password II"), Qt::CaseInsensitive) == 0; },
        &FtpSifresiniMuhurle);
}
