#include "TestProgram.h"

#include "db/TCorvanaDB.h"
#include "files/OwnerOnlyFile.h"
#include "sdm/FileLogs.h"
#include "sdm/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The permission bits of a file, as the file system holds them (0 when missing).
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return int(st.st_mode & 0777);
}

} // namespace

// Files that hold guest rows or the whole hotel are created readable by their owner only,
// whatever the process's umask lets through.
TEST(OwnerOnlyFiles, DatabasesAndLogsAreCreatedForTheOwnerOnly)
{
    TestProgram program;
    program.start();
    const mode_t previous = ::umask(022);
    const struct {
        const char *what;
        QString file;
        std::function<void()> create;
    } cases[] = {
        {"request log of the web edition", QStringLiteral("Actions/HttpIstek_01.01.2025.log"),
         [] { DosyaLogYaz(QStringLiteral("HttpIstek_01.01.2025.log"), QStringLiteral("{\"HEXBIN\":\"41\"}")); }},
        {"transfer log", QStringLiteral("Actions/AktarimLog_2025_01_01.log"),
         [] { DosyaLogYaz(QStringLiteral("AktarimLog_2025_01_01.log"), QStringLiteral("MISAFIR Aktarıldı.")); }},
        {"error log", QStringLiteral("Errors/ErrorLog.Txt"), [] { HataDosyasinaYaz(QStringLiteral("hata")); }},
        {"new company database", QStringLiteral("DB/YENI.sqlite"), [] {
             TCorvanaDB db(QStringLiteral("owner-only"));
             db.CreateIfMissing = true;
             db.setConnectionString(QStringLiteral("Provider=SQLite;Initial Catalog=YENI;Data Source=DB"));
             db.Open();
             db.Execute(QStringLiteral("CREATE TABLE T (A INT)"));
             db.Close();
         }},
    };
    for (const auto &c : cases) {
        c.create();
        EXPECT_EQ(modeOf(program.path(c.file)), 0600) << c.what;
    }
    ::umask(previous);
}

// A file that exists keeps its content and the permissions its owner gave it.
TEST(OwnerOnlyFiles, AnExistingFileIsLeftAsItIs)
{
    TestProgram program;
    const QString path = program.path(QStringLiteral("paylasilan.log"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    EXPECT_TRUE(createOwnerOnlyFile(path));
    EXPECT_EQ(modeOf(path), 0640);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eski\n"));
    EXPECT_FALSE(createOwnerOnlyFile(program.path(QStringLiteral("yok/klasor/dosya"))))
        << "a file in a folder that does not exist cannot be made";
}
