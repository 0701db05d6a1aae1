/*
 * Keeps two transfer functions registered from outside and forwards download and upload requests
 * to them through one shared check.
 */
#include "sdm/FtpAktarimi.h"

#include "sdm/Messages.h"

namespace {

struct Aktarimlar {
    FtpAktarimi indir;
    FtpAktarimi yukle;
};

Aktarimlar &aktarimlar()
{
    static Aktarimlar a;
    return a;
}

bool calistir(const FtpAktarimi &aktarim, const QString &files, const QString &defaultFolder)
{
    // Calling an empty std::function would throw, so an unregistered transfer is answered with a
    // message instead.
    if (!aktarim) {
        MesajVer(QStringLiteral("FTP aktarımı bu programda kullanılamıyor."));
        return false;
    }
    return aktarim(files, defaultFolder);
}

} // namespace

void FtpAktarimlariniKaydet(FtpAktarimi indir, FtpAktarimi yukle)
{
    // Both are replaced together; an empty argument makes that direction unavailable again.
    aktarimlar() = {std::move(indir), std::move(yukle)};
}

bool FTPdenDosyalariIndir(const QString &files, const QString &defaultFolder)
{
    return calistir(aktarimlar().indir, files, defaultFolder);
}

bool FTPyeDosyalariYukle(const QString &files, const QString &defaultFolder)
{
    return calistir(aktarimlar().yukle, files, defaultFolder);
}
