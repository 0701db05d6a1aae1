#pragma once

#include <QString>
#include <QtGlobal>
#include <QStringList>

// What an update archive may hold at most: entries, and bytes once unpacked.
inline constexpr qint64 kMostArchiveEntries = 100000;
inline constexpr qint64 kMostUnpackedBytes = qint64(1) << 30;

struct ArchiveLimits {
    qint64 entries = kMostArchiveEntries;
    qint64 bytes = kMostUnpackedBytes;
};

// Unpacks an archive of any form libarchive reads (RAR 4 and 5, zip, 7z, tar, ...) into a
// folder, with its sub-folders, over files of the same names. Every entry must be a file,
// a folder or a link and stay inside the folder, and the archive must stay within the
// limits (an update's, unless a caller asks for less): an archive holding an absolute path, a ".." step, a link that points out,
// a device, a pipe or a socket, or more than the limits (counted from what it unpacks to,
// not from what it declares) is refused before anything is written, and the writer checks
// again on the way (no "..", no writing through a link). Files get no set-user or
// set-group bits and no owner of the archive's. False with the reason in `error`;
// `written` gets the entries' paths.
bool extractArchiveInto(const QString &archive, const QString &folder, QStringList *written, QString *error,
                        const ArchiveLimits &limits = {});
