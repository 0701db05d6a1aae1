#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of a remote folder's listing.
struct FtpEntry {
    QString name;
    bool folder = false;
    bool operator==(const FtpEntry &) const = default;
};

// The entries of an MLSD answer ("facts; name" lines; the type fact tells folders from
// files). The folder itself and its parent ("cdir", "pdir", ".", "..") are left out.
QList<FtpEntry> parseMlsdListing(const QByteArray &text);
// The entries of a LIST answer, in the Unix ("drwxr-xr-x ... name") or the DOS
// ("01-15-24 10:30AM <DIR> name") form; lines of neither form, "." and ".." are left out.
QList<FtpEntry> parseListListing(const QByteArray &text);

// Whether a name from a remote listing can be used as one component of a local path: not
// empty, not "." or "..", and without "/", "\" or control characters (NUL among them).
bool usableRemoteName(const QString &name);
