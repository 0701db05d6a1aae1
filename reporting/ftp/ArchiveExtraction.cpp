#include "ftp/ArchiveExtraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace {

struct ReaderDeleter {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive *a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;
using Writer = std::unique_ptr<archive, WriterDeleter>;

QString archiveError(archive *a)
{
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("arşiv okunamadı");
}

Reader openReader(const QString &path, QString *error)
{
    Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_all(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 64 * 1024) != ARCHIVE_OK) {
        *error = archiveError(reader.get());
        return nullptr;
    }
    return reader;
}

QString utf8(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Whether a path named in the archive stays below the folder it is unpacked into. Both
// separators count, for archives made on Windows.
bool staysInside(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
        (path.size() > 1 && path[1] == QLatin1Char(':')))
        return false;
    for (const QString &step : QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (step == QLatin1String(".."))
            return false;
    return true;
}

bool isFileFolderOrLink(archive_entry *entry)
{
    const auto type = archive_entry_filetype(entry);
    return type == AE_IFREG || type == AE_IFDIR || type == AE_IFLNK ||
           (type == 0 && archive_entry_hardlink(entry) != nullptr);
}

// Reads the archive through, its contents too, and puts into `refusal` why it must not be
// unpacked (empty when it may): an entry that would leave the folder or is no file, folder
// or link, more entries or more bytes unpacked than an update may hold. False when the
// archive cannot be read.
bool inspect(const QString &path, const ArchiveLimits &limits, QString *refusal, QString *error)
{
    Reader reader = openReader(path, error);
    if (!reader)
        return false;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    qint64 entries = 0;
    qint64 unpacked = 0;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const QString name = utf8(archive_entry_pathname_utf8(entry));
        const QString hardlink = utf8(archive_entry_hardlink_utf8(entry));
        const QString symlink = utf8(archive_entry_symlink_utf8(entry));
        if (!staysInside(name) || (!hardlink.isEmpty() && !staysInside(hardlink)) ||
            (!symlink.isEmpty() && !staysInside(symlink))) {
            *refusal = QStringLiteral("arşivde hedef klasörün dışına çıkan bir kayıt var: ") + name;
            return true;
        }
        if (!isFileFolderOrLink(entry)) {
            *refusal = QStringLiteral("arşivde dosya, klasör ya da bağ olmayan bir kayıt var: ") + name;
            return true;
        }
        if (++entries > limits.entries) {
            *refusal = QStringLiteral("arşivde %1 kayıttan fazlası var").arg(limits.entries);
            return true;
        }
        // What the entry takes once written: the size its header declares (the writer makes
        // the file that long), or the end of its last block when its data reaches further (a
        // sparse file's holes count).
        const auto tooBig = [&](qint64 end) {
            if (unpacked + end <= limits.bytes)
                return false;
            *refusal = QStringLiteral("arşiv açılınca %1 MB'tan büyük").arg(limits.bytes / (1024 * 1024));
            return true;
        };
        qint64 end = archive_entry_size_is_set(entry) ? std::max<qint64>(archive_entry_size(entry), 0) : 0;
        if (tooBig(end))
            return true;
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int r = ARCHIVE_OK;
        while ((r = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            end = std::max<qint64>(end, offset + qint64(size));
            if (tooBig(end))
                return true;
        }
        if (r != ARCHIVE_EOF) {
            *error = name + QStringLiteral(": ") + archiveError(reader.get());
            return false;
        }
        unpacked += end;
    }
    if (status != ARCHIVE_EOF) {
        *error = archiveError(reader.get());
        return false;
    }
    refusal->clear();
    return true;
}

} // namespace

bool extractArchiveInto(const QString &archivePath, const QString &folder, QStringList *written, QString *error,
                        const ArchiveLimits &limits)
{
    QString refusal;
    if (!inspect(archivePath, limits, &refusal, error))
        return false;
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    Reader reader = openReader(archivePath, error);
    if (!reader)
        return false;
    Writer writer(archive_write_disk_new());
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_SECURE_SYMLINKS);
    archive_write_disk_set_standard_lookup(writer.get());
    // The writer refuses to write through any link on an entry's path, those above the
    // folder too: the folder is named by its path without links.
    QDir().mkpath(folder);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) {
        *error = QStringLiteral("klasör oluşturulamadı: ") + folder;
        return false;
    }
    const QString base = canonical + QLatin1Char('/');
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const QString name = utf8(archive_entry_pathname_utf8(entry));
        archive_entry_copy_pathname(entry, QFile::encodeName(base + name).constData());
        const QString hardlink = utf8(archive_entry_hardlink_utf8(entry));
        if (!hardlink.isEmpty())
            archive_entry_copy_hardlink(entry, QFile::encodeName(base + hardlink).constData());
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) {
            *error = name + QStringLiteral(": ") + archiveError(writer.get());
            return false;
        }
        const void *block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int r = ARCHIVE_OK;
        while ((r = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK)
            if (archive_write_data_block(writer.get(), block, size, offset) < ARCHIVE_WARN) {
                *error = name + QStringLiteral(": ") + archiveError(writer.get());
                return false;
            }
        if (r != ARCHIVE_EOF) {
            *error = name + QStringLiteral(": ") + archiveError(reader.get());
            return false;
        }
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) {
            *error = name + QStringLiteral(": ") + archiveError(writer.get());
            return false;
        }
        written->append(name);
    }
    if (status != ARCHIVE_EOF) {
        *error = archiveError(reader.get());
        return false;
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) {
        *error = archiveError(writer.get());
        return false;
    }
    return true;
}
