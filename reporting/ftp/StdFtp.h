#pragma once

#include <QString>
#include <QStringList>

// The FTP transfers that the rest of the program calls. A file list is a ";"-separated list
// of paths relative to the program folder (at most 20 are taken, each cut to 100
// characters); an entry without a folder is taken from the default folder. The same
// relative path names the file on the site, below the program kind's folder. Each routine
// asks its operation password (a refusal ends the caller's action with an error) and a
// confirmation (No: true, nothing done) and uses the open FTP window, or opens one. False
// only when the site could not be reached.
namespace stdFtp {

// Uploads the files; the window closes at the end, after a message that tells whether
// every file went.
bool FTPyeDosyalariYukle(const QString &dosyalar, const QString &varsayilanKlasor);
// Downloads the files, leaving out names that contain "SIL_" (the site's backups); the
// window stays open with its close button.
bool FTPdenDosyalariIndir(const QString &dosyalar, const QString &varsayilanKlasor);
// Downloads a remote folder with its sub-folders; both folders are relative to the roots.
bool FTPdenDizinIndir(const QString &uzakKlasor, const QString &yerelKlasor);

// One entry of a file list: its folder (with a trailing "/", or empty for the roots) and
// its name.
struct ListeGirdisi {
    QString klasor;
    QString ad;
};
QList<ListeGirdisi> ListeGirdileri(const QString &dosyalar, const QString &varsayilanKlasor);

} // namespace stdFtp

// Registers the list transfers as the data module's FTP transfers (sdm/FtpAktarimi.h);
// the program calls it at start-up.
void FtpAktarimlariniKur();
