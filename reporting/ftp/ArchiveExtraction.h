#pragma once

#include <QString>
#include <QStringList>

// Unpacks an archive of any form libarchive reads (RAR 4 and 5, zip, 7z, tar, ...) into a
// folder, with its sub-folders, over files of the same names. Every entry must stay inside
// the folder: an archive holding an absolute path, a ".." step or a link that points out
// is refused before anything is written, and the writer checks again on the way (no
// "..", no writing through a link). Files get no set-user or set-group bits and no owner
// of the archive's. False with the reason in `error`; `written` gets the entries' paths.
bool extractArchiveInto(const QString &archive, const QString &folder, QStringList *written, QString *error);
