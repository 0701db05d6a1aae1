#pragma once

#include "formml/FormMLU.h"
#include "ftp/FtpClient.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QString>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The pauses of a transfer in milliseconds (after a short step, before a download list,
// after a failed file) and the connection's time-out in seconds. The window keeps painting
// while it waits; tests shorten them.
struct FtpSureleri {
    int kisa = 100;
    int baslangic = 2000;
    int hata = 3000;
    int zamanAsimi = 15;
};
FtpSureleri &ftpSureleri();
// Waits that long while the windows keep painting; the user's input waits too.
void FtpBekle(int ms);

// Whether the system reports that there is no network connection at all (through Qt's
// network information when a backend for it loads; otherwise the connection attempt
// decides). Tests replace it.
std::function<bool()> &internetYokMu();

// The FTP transfer window: what arrived (green), what failed and why (pink), the current
// step, and a close button shown when a transfer has ended. It owns the FTP connection.
// Remote paths are "/"-separated from the login folder; local paths are absolute. Every
// failure is caught and reported in the window.
class TFStdFtp : public TFormML {
    Q_OBJECT
public:
    explicit TFStdFtp(QWidget *parent = nullptr);

    QPlainTextEdit *mmGeldi;
    QPlainTextEdit *mmGelmedi;
    QLabel *pnlStatus;
    QPushButton *btnKapat;
    FtpClient ftp;

    // Connects to the site of the settings, the given host, account and password taking
    // their place where not empty; sets the local and the remote root.
    bool ftpConnect(const QString &aHost = {}, const QString &aUsername = {}, const QString &aPassword = {});
    bool ftpChangeDir(const QString &aPath);
    bool ftpMakeDir(const QString &aPath);
    // Sends the local file TFName to the remote path SFName, the remote file of that name
    // moved aside first.
    bool DosyaYukle(const QString &SFName, const QString &TFName);
    // Fetches the remote path SFName into the local file TFName, the local file moved
    // aside first.
    bool DosyaIndir(const QString &SFName, const QString &TFName);
    // The same below the roots: remote root + AktifDir + SFName, local root + AktifDir + TFName
    // (the local folders and file found whatever their letter case).
    bool DosyaYukle_ftpSetup(const QString &SFName, const QString &TFName, const QString &AktifDir);
    bool DosyaIndir_ftpSetup(const QString &SFName, const QString &TFName, const QString &AktifDir);
    // Fetches a remote folder with its sub-folders into a local folder: each remote folder
    // once, at most kEnDerinKlasor levels below it (what lies deeper is reported, not fetched).
    bool DizinIndir(const QString &SDirName, const QString &TDirName);
    static constexpr int kEnDerinKlasor = 32;
    // Fetches the program archive aSetupFile + ".rar" from aFtpPath into the folder aLocalPath
    // of the program and unpacks it there once its SHA-256 digest matches the one of the
    // installation settings (Kurulum.Ini [Guncelleme], key the archive's name).
    bool FTPdenVersiyonYukle(const QString &Ahost, const QString &Ausername, const QString &Apassword,
                             const QString &aFtpPath, const QString &aLocalPath, const QString &aSetupFile);

    // Keeps the window from closing until the returned guard goes: a routine that uses
    // the window holds one from start to end (its waits let the window's events through).
    [[nodiscard]] auto acikKal()
    {
        ++m_mesgul;
        return qScopeGuard([this] { --m_mesgul; });
    }

    void btnKapatClick();
    void Durum(const QString &text);
    void Geldi(const QString &line);
    void Gelmedi(const QString &line);

    // The roots of the last connection: the program folder and the program kind's folder
    // on the site, each with a trailing "/".
    static QString YerelKok();
    static QString UzakKok();

protected:
    void FormClose(TCloseAction &action) override;
    void FormDestroy() override;

private:
    bool arkada(const std::function<bool()> &job);
    bool klasorIndir(const QString &SDirName, const QString &TDirName, int derinlik, QSet<QString> &gorulenler);
    bool yedekle(const QString &path, QString *error);

    QString m_klasor;   // the current remote folder
    int m_mesgul = 0;   // transfers and routines running: the window does not close meanwhile
};

// The window the routines use, created when none is open.
extern QPointer<TFStdFtp> FStdFtp;
TFStdFtp *FtpPenceresi();
