#include "files/StagedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

StagedFiles::~StagedFiles()
{
    for (const auto &file : std::as_const(m_files))
        QFile::remove(file.first);
}

QString StagedFiles::stage(const QString &target, QString *error)
{
    const QFileInfo info(target);
    if (info.isDir()) {
        // Found now, before anything is written, rather than when the files are put in place.
        *error = QStringLiteral("it is a folder");
        return {};
    }
    QTemporaryFile temporary(info.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(info.fileName())));
    temporary.setAutoRemove(false);
    if (!temporary.open()) {   // made for its owner only
        *error = temporary.errorString();
        return {};
    }
    temporary.close();
    m_files.append({temporary.fileName(), info.absoluteFilePath()});
    return temporary.fileName();
}

bool StagedFiles::commit(QString *error, QString *failedTarget)
{
    while (!m_files.isEmpty()) {
        const auto [temporary, target] = m_files.first();
        // rename() replaces an existing target in one step; QFile::rename would refuse it.
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            if (failedTarget)
                *failedTarget = target;
            return false;
        }
        m_files.removeFirst();
    }
    return true;
}

QStringList StagedFiles::targets() const
{
    QStringList out;
    for (const auto &file : m_files)
        out << file.second;
    return out;
}
