// Update archives as a hostile server would hand them over: unpacking writes nothing outside
// the folder, makes only files, folders and links that stay inside it, no more than the
// limits allow, and an archive it refuses for what it holds leaves the folder empty. The
// limits are an update's scaled down, so that a run never fills the disk with what a few
// kilobytes unpack to.
#include "FuzzCheck.h"

#include "ftp/ArchiveExtraction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

QTemporaryDir &root()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // root/run/archive and root/run/folder; nothing may appear beside them.
    const QString run = root().filePath(QStringLiteral("run"));
    QDir(run).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(run), "cannot make the run folder");
    const QString archive = run + QStringLiteral("/archive");
    const QString folder = run + QStringLiteral("/folder");
    {
        QFile f(archive);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size),
                   "cannot write the archive");
    }
    QStringList written;
    QString error;
    const ArchiveLimits limits{1000, 4 * 1024 * 1024};
    const bool unpacked = extractArchiveInto(archive, folder, &written, &error, limits);
    // Refused as a whole (what it holds, not a failure on the way): nothing is written.
    const bool refused = !unpacked && error.startsWith(QLatin1String("arşiv"));

    const QStringList beside = QDir(run).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    FUZZ_CHECK(beside == QStringList{QStringLiteral("archive")} || beside == (QStringList{QStringLiteral("archive"), QStringLiteral("folder")}),
               QStringLiteral("written beside the folder: ") + beside.join(QLatin1Char(' ')));
    FUZZ_CHECK(QDir(root().path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden) ==
                   QStringList{QStringLiteral("run")},
               "written above the folder");
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    qint64 bytes = 0;
    QSet<QPair<dev_t, ino_t>> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        FUZZ_CHECK(!refused, QStringLiteral("a refused archive left ") + entry.filePath());
        if (entry.isSymLink()) {
            const QString target = entry.symLinkTarget();
            FUZZ_CHECK(target.isEmpty() || target.startsWith(inside) || target + QLatin1Char('/') == inside,
                       QStringLiteral("a link points out: ") + target);
            continue;
        }
        FUZZ_CHECK(entry.isFile() || entry.isDir(), QStringLiteral("neither file nor folder: ") + entry.filePath());
        struct stat st {};
        FUZZ_CHECK(::lstat(QFile::encodeName(entry.filePath()).constData(), &st) == 0 && (st.st_mode & (S_ISUID | S_ISGID)) == 0,
                   QStringLiteral("set-user or set-group bit on ") + entry.filePath());
        // A file and its hard links are one file.
        if (entry.isFile() && !files.contains({st.st_dev, st.st_ino})) {
            files.insert({st.st_dev, st.st_ino});
            bytes += entry.size();
        }
    }
    FUZZ_CHECK(bytes <= limits.bytes, "more unpacked than the limit");
    FUZZ_CHECK(unpacked || !error.isEmpty(), "a refusal without its reason");
    return 0;
}
