#pragma once

#include <QString>

#include <functional>

// The FTP transfers of design and program files, which the reporting library carries out
// and registers at start-up. `files` is a ";"-separated list of paths relative to the
// program folder; `defaultFolder` is the folder of names without one. Each routine asks
// its own operation password and confirmation and reports its own failures; false when
// the FTP site could not be reached.
using FtpAktarimi = std::function<bool(const QString &files, const QString &defaultFolder)>;

void FtpAktarimlariniKaydet(FtpAktarimi indir, FtpAktarimi yukle);

// Until the transfers are registered, both say that the transfer is not available and
// give false.
bool FTPdenDosyalariIndir(const QString &files, const QString &defaultFolder);
bool FTPyeDosyalariYukle(const QString &files, const QString &defaultFolder);
