/*
 * Checks unpacking at two levels: extractArchiveInto alone on archives built here, then the
 * updater window fetching such an archive from the local FTP server. Helpers write plain or
 * gzip-compressed tars, and the tests read the disk back to see what was really made. A refused
 * archive must leave nothing behind, so each bad archive is judged by the error text, the list of
 * written names and the folder contents together. The updater test adds the step before unpacking,
 * where the archive's SHA-256 digest is compared with the one in the installation settings.
 */
#include "FtpFixture.h"

#include "ftp/ArchiveExtraction.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <sys/sysmacros.h>

#include <functional>

namespace {

// With both link fields empty the entry is a regular file holding content. A symlink wins over a
// hard link if both are set, and content is ignored for either.
struct ArchiveEntry {
    QString path;
    QByteArray content;
    QString symlink;    // a link to this target instead of a file
    QString hardlink;   // a hard link to this entry instead of a file
};

// Writes a tar archive with libarchive's own writer (RAR has no free writer; the reader
// treats every format alike).
bool writeArchive(const QString &file, const QList<ArchiveEntry> &entries)
{
    // A failed step only clears ok. The function runs on to the end, so the entry and the writer
    // are freed on every path.
    archive *a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(file).constData()) == ARCHIVE_OK;
    for (const ArchiveEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        // The copy variants are needed, as the UTF-8 buffer is a temporary that dies at the end of
        // the statement.
        archive_entry_copy_pathname(entry, e.path.toUtf8().constData());
        if (!e.symlink.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_copy_symlink(entry, e.symlink.toUtf8().constData());
        } else if (!e.hardlink.isEmpty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_copy_hardlink(entry, e.hardlink.toUtf8().constData());
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size goes into the tar header, which is written ahead of the data, so it has to
            // be set before archive_write_header.
            archive_entry_set_size(entry, e.content.size());
        }
        archive_entry_set_perm(entry, 0644);
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        if (e.symlink.isEmpty() && e.hardlink.isEmpty())
            ok = ok && archive_write_data(a, e.content.constData(), size_t(e.content.size())) == e.content.size();
        archive_entry_free(entry);
    }
    // Closing writes the end of the archive and can fail itself. It stands left of && so that it
    // still runs when ok is already false.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

QStringList namesBelow(const QString &folder)
{
    QStringList out;
    const QDir base(folder);
    // System makes the iterator report pipes, devices and broken links too, and Hidden adds dot
    // names, so a stray entry of those kinds shows up in the comparison. Links are listed but not
    // followed.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << base.relativeFilePath(it.next());
    // The iterator promises no order, while callers compare against a fixed list.
    out.sort();
    return out;
}

bool writeLocalTo(const QString &file, const QByteArray &content)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray sha256(const QString &file)
{
    QFile f(file);
    QCryptographicHash h(QCryptographicHash::Sha256);
    (void)f.open(QIODevice::ReadOnly);
    h.addData(&f);
    // The hex text is lower case and 64 characters long; the updater test turns it to upper case
    // for one row.
    return h.result().toHex();
}

} // namespace

TEST(ArchiveExtraction, ArchivesWithAnEntryThatLeavesTheFolderAreRefusedWhole)
{
    QTemporaryDir dir;
    // The target lies one level below the temporary folder, so a file that climbs out, such as
    // hedef/../dis.txt, lands where namesBelow(dir.path()) sees it.
    const QString target = dir.filePath(QStringLiteral("hedef"));
    // Comes first in every bad archive. Code that checked each entry just before writing it would
    // leave iyi.txt behind and fail the test.
    const ArchiveEntry good{QStringLiteral("iyi.txt"), "iyi", {}, {}};
    // Each row leaves the target by another route. "alt/../../dis.txt" goes one down and two up,
    // so it ends one above, and "symlink_up" gets to the same folder as "symlink_out" by a
    // relative target.
    const struct {
        const char *fault;
        ArchiveEntry bad;
    } rows[] = {
        {"dotdot", {QStringLiteral("../dis.txt"), "x", {}, {}}},
        {"dotdot_deeper", {QStringLiteral("alt/../../dis.txt"), "x", {}, {}}},
        {"backslash_dotdot", {QStringLiteral("..\\dis.txt"), "x", {}, {}}},
        {"absolute", {dir.filePath(QStringLiteral("dis.txt")), "x", {}, {}}},
        {"symlink_out", {QStringLiteral("bag"), {}, dir.path(), {}}},
        {"symlink_up", {QStringLiteral("bag"), {}, QStringLiteral(".."), {}}},
        {"hardlink_out", {QStringLiteral("sert"), {}, {}, QStringLiteral("../dis.txt")}},
    };
    for (const auto &r : rows) {
        const QString archive = dir.filePath(QStringLiteral("a.tar"));
        ASSERT_TRUE(writeArchive(archive, {good, r.bad})) << r.fault;
        QDir().mkpath(target);
        QStringList written;
        QString error;
        EXPECT_FALSE(extractArchiveInto(archive, target, &written, &error)) << r.fault;
        EXPECT_TRUE(error.contains(QStringLiteral("dışına çıkan"))) << r.fault << ": " << error.toStdString();
        EXPECT_TRUE(written.isEmpty()) << r.fault;
        // One comparison covers both places: nothing beside the target and nothing inside it.
        EXPECT_EQ(namesBelow(dir.path()), (QStringList{QStringLiteral("a.tar"), QStringLiteral("hedef")})) << r.fault;
        QFile::remove(archive);
    }

    const QString archive = dir.filePath(QStringLiteral("iyi.tar"));
    // The counterpart that must pass: dots inside a file name, and a link whose target "Program"
    // is resolved from bin and so stays within the folder.
    ASSERT_TRUE(writeArchive(archive, {good,
                                       {QStringLiteral("bin/Program"), "program", {}, {}},
                                       {QStringLiteral("bin/alt/Veri..dat"), "veri", {}, {}},
                                       {QStringLiteral("bin/son"), {}, QStringLiteral("Program"), {}}}));
    ASSERT_TRUE(writeLocalTo(target + QStringLiteral("/iyi.txt"), "eski"));
    QStringList written;
    QString error;
    EXPECT_TRUE(extractArchiveInto(archive, target, &written, &error)) << error.toStdString();
    // Counts archive entries, not names on disk. The folders bin and bin/alt have no entry of
    // their own, so four entries become six names below.
    EXPECT_EQ(written.size(), 4);
    EXPECT_EQ(namesBelow(target), (QStringList{QStringLiteral("bin"), QStringLiteral("bin/Program"), QStringLiteral("bin/alt"),
                                               QStringLiteral("bin/alt/Veri..dat"), QStringLiteral("bin/son"),
                                               QStringLiteral("iyi.txt")}));
    QFile over(target + QStringLiteral("/iyi.txt"));
    ASSERT_TRUE(over.open(QIODevice::ReadOnly));
    EXPECT_EQ(over.readAll(), QByteArray("iyi")) << "files of the same name are replaced";

    // A program folder reached through a link of the installation is no link of the archive.
    const QString linked = dir.filePath(QStringLiteral("bagli"));
    ASSERT_TRUE(QFile::link(target, linked));
    written.clear();
    // The folder "yeni" does not exist yet, so the extraction has to make it, and through the link
    // it appears under hedef.
    EXPECT_TRUE(extractArchiveInto(archive, linked + QStringLiteral("/yeni"), &written, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/yeni/bin/Program")));
}

namespace {

// A gzip-compressed tar of entries written by `fill`, which gets the open writer.
bool writeCompressedArchive(const QString &file, const std::function<bool(archive *)> &fill)
{
    // Level 1 keeps the compression quick, which matters for the case that packs over a gigabyte
    // of zeros. If the file cannot be opened, fill is not called, but the writer is still closed
    // and freed.
    archive *a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    archive_write_set_filter_option(a, "gzip", "compression-level", "1");
    bool ok = archive_write_open_filename(a, QFile::encodeName(file).constData()) == ARCHIVE_OK && fill(a);
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

bool addEntry(archive *a, const QString &path, mode_t type, la_int64_t size)
{
    // Writes the header only. A caller that gives a size above zero must follow with
    // archive_write_data.
    archive_entry *entry = archive_entry_new();
    archive_entry_copy_pathname(entry, path.toUtf8().constData());
    archive_entry_set_filetype(entry, type);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, size);
    // Only the two device types carry a device number; a pipe has none.
    if (type == AE_IFCHR || type == AE_IFBLK)
        archive_entry_set_rdev(entry, makedev(1, 3));
    const bool ok = archive_write_header(a, entry) == ARCHIVE_OK;
    archive_entry_free(entry);
    return ok;
}

} // namespace

TEST(ArchiveExtraction, DevicesPipesAndArchivesPastTheLimitsAreRefusedBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("hedef"));
    const QString archive = dir.filePath(QStringLiteral("a.tar.gz"));
    // An ASSERT in here returns from the lambda only, so the later cases still run. The type is
    // written ::archive because the local string of that name hides it.
    const auto refused = [&](const char *fault, const std::function<bool(::archive *)> &fill, const QString &reason) {
        ASSERT_TRUE(writeCompressedArchive(archive, fill)) << fault;
        QStringList written;
        QString error;
        EXPECT_FALSE(extractArchiveInto(archive, target, &written, &error)) << fault;
        EXPECT_TRUE(error.contains(reason)) << fault << ": " << error.toStdString();
        EXPECT_TRUE(written.isEmpty()) << fault;
        // The test never makes the target itself. A folder that is missing and one that is empty
        // both give an empty list, so either passes.
        EXPECT_TRUE(namesBelow(target).isEmpty()) << fault << ": " << namesBelow(target).join(QLatin1Char(' ')).toStdString();
    };
    // Puts a good file ahead of the special entry, so passing needs the whole archive to be looked
    // through before the first write.
    const auto fileThen = [](mode_t type) {
        return [type](::archive *a) {
            return addEntry(a, QStringLiteral("iyi.txt"), AE_IFREG, 3) && archive_write_data(a, "iyi", 3) == 3 &&
                   addEntry(a, QStringLiteral("ozel"), type, 0);
        };
    };
    refused("a pipe is made", fileThen(AE_IFIFO), QStringLiteral("dosya, klasör ya da bağ olmayan bir kayıt var: ozel"));
    refused("a character device is made", fileThen(AE_IFCHR), QStringLiteral("bağ olmayan bir kayıt var: ozel"));
    refused("a block device is made", fileThen(AE_IFBLK), QStringLiteral("bağ olmayan bir kayıt var: ozel"));
    refused("an archive of endless entries is unpacked", [](::archive *a) {
        // The <= writes one entry more than the limit. All of them are empty, so only the count
        // can cause the refusal.
        for (qint64 i = 0; i <= kMostArchiveEntries; ++i)
            if (!addEntry(a, QStringLiteral("d%1").arg(i), AE_IFREG, 0))
                return false;
        return true;
    }, QStringLiteral("arşivde 100000 kayıttan fazlası var"));
    // A few hundred kilobytes that unpack to a byte more than the limit.
    refused("a small archive unpacks without limit", [](::archive *a) {
        if (!addEntry(a, QStringLiteral("sifirlar"), AE_IFREG, kMostUnpackedBytes + 1))
            return false;
        // One block is reused for all the data. With the limit of 1024 MB that the message names,
        // the loop writes 256 full blocks and then a last one of a single byte, where std::min
        // cuts it down.
        const QByteArray zeros(4 * 1024 * 1024, '\0');
        for (qint64 left = kMostUnpackedBytes + 1; left > 0; left -= zeros.size())
            if (archive_write_data(a, zeros.constData(), size_t(std::min<qint64>(left, zeros.size()))) < 0)
                return false;
        return true;
    }, QStringLiteral("arşiv açılınca 1024 MB'tan büyük"));
}

TEST_F(FtpTest, TheUpdaterUnpacksOnlyAnArchiveWhoseDigestTheInstallationNames)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    QTemporaryDir made;
    const QString good = made.filePath(QStringLiteral("good.tar"));
    const QString escaping = made.filePath(QStringLiteral("escaping.tar"));
    ASSERT_TRUE(writeArchive(good, {{QStringLiteral("Program"), "yeni program", {}, {}},
                                    {QStringLiteral("Rpr/Liste.rpr"), "liste", {}, {}}}));
    ASSERT_TRUE(writeArchive(escaping, {{QStringLiteral("Program"), "yeni program", {}, {}},
                                        {QStringLiteral("../../Database.Ini"), "ele geçirildi", {}, {}}}));
    // Read once before the rows and compared after each, as no outcome may change the program's
    // own settings file.
    const QByteArray databaseIni = readLocal(QStringLiteral("Database.Ini"));

    // The wrong digest has the right length, so only its value can fail. The escaping archive
    // comes with its true digest, so it gets past that check and has to be stopped by the
    // unpacking.
    const struct {
        const char *row;
        QString archive;
        QByteArray digest;   // empty: none in the installation settings
        bool unpacked;
        const char *line;    // the end of the failure line
    } rows[] = {
        {"no_digest", good, {}, false, ".rar açılmadı: kurulum ayarlarında SHA-256 özeti yok; arşiv silindi."},
        {"other_digest", good, QByteArray(64, 'a'), false,
         ".rar açılmadı: SHA-256 özeti beklenenle uyuşmuyor; arşiv silindi."},
        {"matching_digest", good, sha256(good), true, nullptr},
        {"matching_digest_upper_case", good, sha256(good).toUpper(), true, nullptr},
        {"entry_leaving_the_folder", escaping, sha256(escaping), false, nullptr},
    };
    for (const auto &r : rows) {
        QFile archive(r.archive);
        ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
        ASSERT_TRUE(site->put(QStringLiteral("Surumler/Setup.rar"), archive.readAll()));
        // Written for every row, because the file outlives the loop and the digest of the row
        // before would otherwise still apply.
        kurulum(QStringLiteral("Setup.rar"), QString::fromLatin1(r.digest), QStringLiteral("Guncelleme"));
        // Both earlier files must be there at the start of each row, as the count of kept copies
        // relies on them.
        ASSERT_TRUE(writeLocal(QStringLiteral("Kurulum/Setup.rar"), "önceki arşiv"));
        ASSERT_TRUE(writeLocal(QStringLiteral("Kurulum/Setup.exe"), "önceki kurulum"));

        // A new window for each row, so its memo holds only this row's failures.
        TFStdFtp window;
        EXPECT_EQ(window.FTPdenVersiyonYukle(QString(), QString(), QString(), QStringLiteral("Surumler"),
                                             QStringLiteral("Kurulum"), QStringLiteral("Setup")),
                  r.unpacked)
            << r.row;

        // Matches names like Setup.rar_15_01_2024__10_30_00. The pattern is anchored, so the
        // freshly fetched Setup.rar is not counted.
        const QStringList kept = localNames(QStringLiteral("Kurulum"), QStringLiteral("Setup\\.(rar|exe)_") + kStamp);
        EXPECT_EQ(kept.size(), 2) << r.row << ": the earlier archive and set-up are kept aside";
        EXPECT_EQ(readLocal(QStringLiteral("Database.Ini")), databaseIni) << r.row;
        const QStringList pink = memoLines(window.mmGelmedi);
        if (r.unpacked) {
            EXPECT_TRUE(pink.isEmpty()) << r.row << ": " << pink.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(readLocal(QStringLiteral("Kurulum/Program")), QByteArray("yeni program")) << r.row;
            EXPECT_EQ(readLocal(QStringLiteral("Kurulum/Rpr/Liste.rpr")), QByteArray("liste")) << r.row;
        } else {
            EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("Kurulum/Program")))) << r.row;
            ASSERT_FALSE(pink.isEmpty()) << r.row;
            // Rows with a line fail on the digest: the text is fixed and the archive must be gone.
            // For the other failure only the start is compared, since the reason follows it.
            if (r.line) {
                EXPECT_EQ(pink.last(), QStringLiteral("Setup") + QString::fromUtf8(r.line)) << r.row;
                EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("Kurulum/Setup.rar")))) << r.row;
            } else {
                EXPECT_TRUE(pink.last().startsWith(QStringLiteral("Setup.rar açılamadı..Nedeni: "))) << r.row;
            }
        }
        // Without this the next row would find four kept copies instead of two, and the refused
        // archive after a successful row would find that row's Program.
        QDir(local(QStringLiteral("Kurulum"))).removeRecursively();
    }
}
