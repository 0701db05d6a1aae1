#pragma once

#include "ftp/FtpClient.h"

#include <QString>

// The FTP site of report files and program archives, from the settings of section
// "ftp params": "host II" (a host name, optionally followed by ":" and a port),
// "username II", "password II" (kept sealed: sdm/SealedSecrets.h, key file CorvanaFtp.key)
// and "TLS Zorunlu" ("1": no login without TLS). The defaults of the host and the account
// are placeholders on a reserved example domain; the default of the password is the
// installation value Kurulum.Ini [ftp params] "password II" (none when absent), and
// "CA Sertifika Dosyasi" of that installation section names authorities to trust besides
// the system's own.
FtpSettings FtpAyarlariniOku();

// The stored form of a typed FTP password: sealed; an empty password stays empty.
QString FtpSifresiniMuhurle(const QString &password);

// Puts a host text ("name" or "name:port") into the settings.
void FtpSunucusunuAyarla(FtpSettings &settings, const QString &host);

// The site's folder for a program kind, with a trailing "/": one folder per kind of the
// maker's list; a kind without an entry uses the settings program name.
QString FtpUzakKoku(int programTuru);
