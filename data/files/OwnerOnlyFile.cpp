/*
 * Checks for the file and creates it in one exclusive open, leaving no gap for another process
 * between the two.
 */
#include "files/OwnerOnlyFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool createOwnerOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}
