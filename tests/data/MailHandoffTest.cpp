/*
 * Tests handing a mail to the desktop's mail program and the folder that holds attachments for it.
 * The fixture puts a recording script's folder at the front of PATH; a test calls standIn to
 * create the script, sends with MasaustuMailGonder, then reads back the recorded arguments. A
 * result of -1 means that nothing could be started, while other results are the program's own exit
 * code. PATH and TMPDIR belong to the whole process, so each test puts back what it changed.
 */
#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "ini/IniFile.h"
#include "sdm/DesktopHandoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <unistd.h>
#include <utime.h>

// The desktop's mail program is the peer here: a stand-in named xdg-email first on the PATH
// records the arguments it was started with and ends with the exit code it was given.
class MailHandoff : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldPath = qgetenv("PATH");
        // The old PATH stays behind the new folder, so other programs are still found.
        qputenv("PATH", p.path(QStringLiteral("bin")).toUtf8() + ':' + oldPath);
        attachment = p.path(QStringLiteral("Satış Raporu.pdf"));
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    // Runs even when an ASSERT in SetUp fails, so the changed PATH does not reach the next test.
    void TearDown() override { qputenv("PATH", oldPath); }

    // The stand-in on the PATH, recording into `out`.
    void standIn(int exitCode)
    {
        out = p.path(QStringLiteral("mail.out"));
        ArgumentRecorderYaz(p.path(QStringLiteral("bin/xdg-email")), out, exitCode);
    }

    TestProgram p;
    QByteArray oldPath;
    QString attachment;
    QString out;
};

TEST_F(MailHandoff, SubjectBodyAttachmentAndEveryRecipientAreArgumentsOfTheirOwn)
{
    standIn(0);
    const QString subject = QStringLiteral("Corvana Satış Raporu Çıktısı");
    const QString body = QStringLiteral("Rapor ekte; $(touch x) `id` 'tırnak' \"çift\"");
    QString error;
    // The list has three entries but yields three addresses in another way: the first is split at
    // the semicolon and its display name dropped, and the blank one disappears.
    const int code = MasaustuMailGonder(subject, body, attachment,
                                        {QStringLiteral("ali@example.com; Veli Öz <veli@example.com>"), QStringLiteral("  "),
                                         QStringLiteral("ayse@example.com")},
                                        &error);
    EXPECT_EQ(code, 0) << error.toStdString();
    EXPECT_EQ(ArgumentRecorderOku(out),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--body"), body,
                           QStringLiteral("--attach"), attachment, QStringLiteral("ali@example.com"),
                           QStringLiteral("veli@example.com"), QStringLiteral("ayse@example.com")}));
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("x")))) << "nothing of the body ran as a command";
    EXPECT_TRUE(QFile::exists(attachment)) << "the mail program may still read the attachment";
}

TEST_F(MailHandoff, TheProgramsExitCodeIsTheResult)
{
    standIn(3);
    QString error;
    // The empty body is still passed, as an empty argument after --body, whereas an empty
    // attachment drops its option altogether. A null QString compares equal to an empty one, so
    // QString() matches it in the expected list.
    EXPECT_EQ(MasaustuMailGonder(QStringLiteral("Konu"), QString(), QString(), {QStringLiteral("ali@example.com")}, &error), 3);
    EXPECT_EQ(ArgumentRecorderOku(out), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Konu"),
                                                     QStringLiteral("--body"), QString(), QStringLiteral("ali@example.com")}))
        << "without an attachment there is no --attach";
}

TEST_F(MailHandoff, EntriesThatAreNoPlainAddressStartNothing)
{
    standIn(0);
    const struct {
        const char *recipient;
        const char *why;
    } cases[] = {
        {"--attach", "would read as an option"},
        {"-x@example.com", "would read as an option"},
        {"mailto:ali@example.com?attach=/etc/passwd", "would be taken as a whole message"},
        {"ali", "is no address"},
    };
    for (const auto &c : cases) {
        QString error;
        // A good address comes first in each case, so one bad entry is enough to stop the whole
        // mail.
        EXPECT_EQ(MasaustuMailGonder(QStringLiteral("Konu"), QString(), attachment,
                                     {QStringLiteral("ali@example.com"), QString::fromUtf8(c.recipient)}, &error),
                  -1)
            << c.recipient << " " << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.recipient;
    }
    EXPECT_FALSE(QFile::exists(out)) << "the mail program never started";
}

TEST_F(MailHandoff, AMissingMailProgramIsAFailureNamingTheSetting)
{
    // PATH is replaced here, not extended, so a mail program installed on the machine can't be
    // found either.
    qputenv("PATH", p.path(QStringLiteral("empty")).toUtf8());
    QString error;
    EXPECT_EQ(MasaustuMailGonder(QStringLiteral("Konu"), QString(), QString(), {QStringLiteral("ali@example.com")}, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("\"Mail Programi\""))) << error.toStdString();

    // A program the setting names is used instead of the one on the PATH.
    const QString named = p.path(QStringLiteral("tools/posta"));
    ArgumentRecorderYaz(named, p.path(QStringLiteral("posta.out")), 0);
    IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
    // The quotes keep the program's path apart from the argument after it.
    ini.writeString(QStringLiteral("Masaustu"), QStringLiteral("Mail Programi"), QLatin1Char('"') + named + QStringLiteral("\" --yeni"));
    // The setting has to be on disk before the next call. PATH still leads nowhere, so a result of
    // 0 can only come from the named program.
    ASSERT_TRUE(ini.flush());
    EXPECT_EQ(MasaustuMailGonder(QStringLiteral("Konu"), QString(), QString(), {QStringLiteral("ali@example.com")}, &error), 0);
    // The setting's own argument comes ahead of those for the mail. With nothing recorded,
    // value(0) gives an empty string and the check fails without reading past the list.
    EXPECT_EQ(ArgumentRecorderOku(p.path(QStringLiteral("posta.out"))).value(0), QStringLiteral("--yeni"));
}

TEST(MailEkiKlasoru, IsTheOwnersAndLosesWhatEarlierRunsLeft)
{
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // Declared after temp, so TMPDIR is put back before the temporary folder is deleted.
    const auto restore = qScopeGuard([&] { qputenv("TMPDIR", oldTemp); });

    // Left by an earlier run before the folder is first used in this one.
    const QString expected = QDir(temp.path()).filePath(QStringLiteral("corvana-mail-%1").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(expected + QStringLiteral("/eski")));
    const auto makeOld = [](const QString &path) {
        // 86400 seconds are one day, set as both access and modification time.
        const time_t dayAgo = time(nullptr) - 86400;
        const utimbuf times{dayAgo, dayAgo};
        return ::utime(QFile::encodeName(path).constData(), &times) == 0;
    };
    for (const QString &old : {expected + QStringLiteral("/eski.pdf"), expected + QStringLiteral("/eski/rapor.pdf")}) {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(makeOld(old));
    }
    // The subfolder is aged last, because creating rapor.pdf inside it renewed its modification
    // time.
    ASSERT_TRUE(makeOld(expected + QStringLiteral("/eski")));

    const QString folder = MailEkiKlasoru();
    EXPECT_EQ(folder, expected);
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    // Folders are listed too, so the old subfolder must be gone as well as the files.
    EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // What this run puts there stays.
    QFile now(QDir(folder).filePath(QStringLiteral("yeni.pdf")));
    ASSERT_TRUE(now.open(QIODevice::WriteOnly));
    now.close();
    // A second call in the same run must clear nothing that was added since the first, or an
    // attachment could vanish before it is read.
    MailEkiKlasoru();
    EXPECT_TRUE(now.exists());
}
