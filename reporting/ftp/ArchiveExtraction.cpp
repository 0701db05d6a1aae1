#include "ftp/ArchiveExtraction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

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

// Reads the archive through and puts the first entry that would leave the folder into
// `escape` (empty when there is none). False when the archive cannot be read.
bool findEscape(const QString &path, QString *escape, QString *error)
{
    Reader reader = openReader(path, error);
    if (!reader)
        return false;
    archive_entry *entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const QString name = utf8(archive_entry_pathname_utf8(entry));
        const QString hardlink = utf8(archive_entry_hardlink_utf8(entry));
        const QString symlink = utf8(archive_entry_symlink_utf8(entry));
        if (!staysInside(name) || (!hardlink.isEmpty() && !staysInside(hardlink)) ||
            (!symlink.isEmpty() && !staysInside(symlink))) {
            *escape = name;
            return true;
        }
    }
    if (status != ARCHIVE_EOF) {
        *error = archiveError(reader.get());
        return false;
    }
    escape->clear();
    return true;
}

} // namespace

bool extractArchiveInto(const QString &archivePath, const QString &folder, QStringList *written, QString *error)
{
    QString escape;
    if (!findEscape(archivePath, &escape, error))
        return false;
    if (!escape.isEmpty()) {
        *error = QStringLiteral("arşivde hedef klasörün dışına çıkan bir kayıt var: ") + escape;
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
