/*
 * Checks the text side of the transfers, with no server and no window: what a directory reply, a
 * remote name or a semicolon list turns into. The same FtpEntry values come out of both listing
 * formats, so a name and a folder flag are compared whichever reply a server gives. The table
 * tests label their rows, and the label is printed with a failure, because one test body covers
 * many cases.
 */
#include "ftp/FtpListing.h"
#include "ftp/StdFtp.h"

#include <gtest/gtest.h>

// Found by gtest through the argument's namespace, the global one.
static void PrintTo(const FtpEntry &e, std::ostream *os)
{
    *os << (e.folder ? "folder " : "file ") << e.name.toStdString();
}

TEST(FtpListing, MlsdTellsFoldersFromFilesAndKeepsNamesWhole)
{
    // Eight lines give four entries. The current folder, the parent, ".." and the line without
    // facts drop out, and "Type=File" shows that facts are matched without regard to case. One
    // blank ends the facts, so of the two before "leading blank.txt" the second belongs to the
    // name.
    const QByteArray text = "type=cdir;perm=el; /Otel\r\n"
                            "type=pdir;perm=el; /\r\n"
                            "modify=20240101000000;perm=el;size=4096;type=dir;unique=1; FR3\r\n"
                            "modify=20240101000000;perm=r;size=12;type=file; A B;C.fr3\r\n"
                            "Type=File;Size=3;  leading blank.txt\r\n"
                            "type=OS.unix=slink:/x; link\r\n"
                            "type=dir; ..\r\n"
                            "no facts here\r\n";
    const QList<FtpEntry> expected{{QStringLiteral("FR3"), true},
                                   {QStringLiteral("A B;C.fr3"), false},
                                   {QStringLiteral(" leading blank.txt"), false},
                                   {QStringLiteral("link"), false}};
    EXPECT_EQ(parseMlsdListing(text), expected);
}

TEST(FtpListing, ListLinesOfUnixAndDosServers)
{
    // Each row is parsed as a reply of its own. The date column varies on purpose: a time or a
    // year on Unix, a year of two or four digits on DOS.
    const struct {
        const char *fault;
        const char *line;
        const char *name;   // nullptr: left out
        bool folder;
    } rows[] = {
        {"unix_file", "-rw-r--r--   1 owner group     1234 Jan 01 00:00 A.fr3", "A.fr3", false},
        {"unix_folder", "drwxr-xr-x   2 owner group     4096 Jan 01  2023 FR3", "FR3", true},
        {"unix_name_with_blanks", "-rw-r--r-- 1 o g 7 Jan 01 00:00 a  b.txt", "a  b.txt", false},
        {"unix_link_named_without_its_target", "lrwxrwxrwx 1 o g 7 Jan 01 00:00 son -> A.fr3", "son", false},
        {"unix_total_line", "total 12", nullptr, false},
        {"unix_dot", "drwxr-xr-x 2 o g 4096 Jan 01 00:00 .", nullptr, false},
        {"unix_dotdot", "drwxr-xr-x 2 o g 4096 Jan 01 00:00 ..", nullptr, false},
        {"dos_folder", "01-15-24  10:30AM       <DIR>          Rapor Klasoru", "Rapor Klasoru", true},
        {"dos_file", "01-15-2024  22:30             1234 B.rpr", "B.rpr", false},
    };
    for (const auto &r : rows) {
        const QList<FtpEntry> got = parseListListing(QByteArray(r.line) + "\r\n");
        if (!r.name) {
            EXPECT_TRUE(got.isEmpty()) << r.fault;
            continue;
        }
        // Has to stop the test, because got[0] on an empty list would be out of range.
        ASSERT_EQ(got.size(), 1) << r.fault;
        EXPECT_EQ(got[0], (FtpEntry{QString::fromUtf8(r.name), r.folder})) << r.fault;
    }
}

TEST(FtpListing, RemoteNamesThatWouldLeaveTheFolderAreRefused)
{
    // Two dots count only as a whole path part, so "a..b.fr3" passes. A line break would end the
    // FTP command and start a second one, here "DELE b".
    const struct {
        const char *fault;
        QString name;
        bool usable;
    } rows[] = {
        {"parent", QStringLiteral(".."), false},
        {"self", QStringLiteral("."), false},
        {"empty", QString(), false},
        {"slash_up", QStringLiteral("../x"), false},
        {"absolute", QStringLiteral("/etc/x"), false},
        {"backslash_up", QStringLiteral("a\\..\\x"), false},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {"line_break", QStringLiteral("a\r\nDELE b"), false},
        {"dots_inside_a_name", QStringLiteral("a..b.fr3"), true},
        {"turkish_and_blanks", QStringLiteral("Günlük Rapor.fr3"), true},
    };
    for (const auto &r : rows)
        EXPECT_EQ(usableRemoteName(r.name), r.usable) << r.fault;
}

TEST(FtpListing, AFileListGivesAtMostTwentyEntriesEachCutToAHundredCharacters)
{
    QStringList many;
    for (int i = 1; i <= 25; ++i)
        many << QStringLiteral("F%1.fr3").arg(i);
    const QList<stdFtp::ListeGirdisi> girdiler = stdFtp::ListeGirdileri(many.join(QLatin1Char(';')), QStringLiteral("FR3"));
    ASSERT_EQ(girdiler.size(), 20);
    EXPECT_EQ(girdiler.last().ad, QStringLiteral("F20.fr3"));
    EXPECT_EQ(girdiler.first().klasor, QStringLiteral("FR3/")) << "a trailing separator is added";

    // The folder counts towards the limit: "RPR\" takes 4 of the 100 characters, which leaves 96
    // of the 120.
    const QString longName = QStringLiteral("RPR\\") + QString(120, QLatin1Char('x'));
    // The split falls at the last separator of either kind, and backslashes come back as slashes.
    const auto cut = stdFtp::ListeGirdileri(longName + QStringLiteral(";;A.txt;Rprs/Alt\\B.fr3"), QString());
    ASSERT_EQ(cut.size(), 3) << "empty entries are skipped";
    EXPECT_EQ(cut[0].klasor + cut[0].ad, QStringLiteral("RPR/") + QString(96, QLatin1Char('x')));
    EXPECT_EQ(cut[1].klasor, QString()) << "no folder and no default: the roots";
    EXPECT_EQ(cut[1].ad, QStringLiteral("A.txt"));
    EXPECT_EQ(cut[2].klasor, QStringLiteral("Rprs/Alt/"));
    EXPECT_EQ(cut[2].ad, QStringLiteral("B.fr3"));
}
