/*
 * Checks what downloads write to the local folder: which files arrive, what becomes of the old
 * ones, and which names are refused. Each test places files on a local server, runs a download and
 * then reads the folder and the window's two memos, mmGeldi for files that came and mmGelmedi for
 * those that didn't. The routines return true even when single files fail, so the memos and the
 * folder have to be checked as well. The list download leaves its window FStdFtp open for the
 * user, while the folder download frees it at the end.
 */
#include "FtpFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TEST_F(FtpTest, DownloadingAListKeepsTheOldFilesAndSkipsTheSitesBackups)
{
    // The list below holds four kinds of entry: a file that also exists locally, one the site
    // doesn't have, one of the site's dated backups, and one without a folder, which goes to the
    // default folder RPR.
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/Folyo.fr3"), "sitedeki tasarım"));
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/SIL_Folyo.fr3_01_01_2024__10_00_00"), "yedek"));
    ASSERT_TRUE(site->put(QStringLiteral("Otel/RPR/Liste.rpr"), "liste"));
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/Folyo.fr3"), "yereldeki tasarım"));

    // Through the data module's entry point, as the output-choice dialog calls it.
    EXPECT_TRUE(FTPdenDosyalariIndir(
        QStringLiteral("FR3\\Folyo.fr3;FR3\\Yok.fr3;FR3\\SIL_Folyo.fr3_01_01_2024__10_00_00;Liste.rpr"),
        QStringLiteral("RPR")));

    EXPECT_EQ(readLocal(QStringLiteral("FR3/Folyo.fr3")), QByteArray("sitedeki tasarım"));
    // The replaced file lives on under its old name plus a time stamp, with its old content.
    const QStringList copies = localNames(QStringLiteral("FR3"), QStringLiteral("Folyo\\.fr3_") + kStamp);
    ASSERT_EQ(copies.size(), 1) << localNames(QStringLiteral("FR3")).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(readLocal(QStringLiteral("FR3/") + copies[0]), QByteArray("yereldeki tasarım"));
    EXPECT_TRUE(localNames(QStringLiteral("FR3"), QStringLiteral("SIL_.*")).isEmpty()) << "backups are never fetched";
    EXPECT_TRUE(localNames(QStringLiteral("FR3"), QStringLiteral("temp_.*")).isEmpty());
    EXPECT_EQ(readLocal(QStringLiteral("RPR/Liste.rpr")), QByteArray("liste")) << "the default folder";

    ASSERT_FALSE(FStdFtp.isNull()) << "the download's window stays open";
    // The backup appears in neither memo: it is passed over silently, whereas the file missing on
    // the site is reported.
    EXPECT_EQ(memoLines(FStdFtp->mmGeldi),
              (QStringList{local(QStringLiteral("FR3/Folyo.fr3")) + QStringLiteral(" dosyasi indirildi."),
                           local(QStringLiteral("RPR/Liste.rpr")) + QStringLiteral(" dosyasi indirildi.")}));
    EXPECT_EQ(memoLines(FStdFtp->mmGelmedi),
              QStringList{local(QStringLiteral("FR3/Yok.fr3")) +
                          QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")});
    EXPECT_EQ(FStdFtp->pnlStatus->text(), QStringLiteral("Aktarım Bitti"));
    EXPECT_FALSE(FStdFtp->btnKapat->isHidden());

    FStdFtp->btnKapat->click();
    // The window is deleted by a deferred event. No event loop runs here to deliver it, so the
    // test sends it by hand; without this the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FStdFtp.isNull()) << "closing frees the window";
}

TEST_F(FtpTest, ADownloadThatBreaksOffLeavesTheLocalFileAsItWas)
{
    LocalFtpServer::Options options;
    // The server breaks off the transfer of this file, so the download fails after it has been
    // found.
    options.cut << QStringLiteral("Folyo.fr3");
    auto site = server(options);
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/Folyo.fr3"), QByteArray(64 * 1024, 'y')));
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/Folyo.fr3"), "yereldeki"));

    // True although the only file failed; the failure is in the memo.
    EXPECT_TRUE(FTPdenDosyalariIndir(QStringLiteral("FR3\\Folyo.fr3"), QString()));

    // The local file may be set aside only once the new one is complete. A single name here shows
    // that this point was never reached and that the partial file was removed.
    EXPECT_EQ(localNames(QStringLiteral("FR3")), QStringList{QStringLiteral("Folyo.fr3")})
        << "no temporary file and no copy of a file that was not replaced";
    EXPECT_EQ(readLocal(QStringLiteral("FR3/Folyo.fr3")), QByteArray("yereldeki"));
    const QStringList pink = memoLines(FStdFtp->mmGelmedi);
    ASSERT_EQ(pink.size(), 1);
    EXPECT_TRUE(pink[0].startsWith(local(QStringLiteral("FR3/Folyo.fr3")) + QStringLiteral(" alınamadı..Nedeni: ")));
    // The file is there, so the reason has to speak of the transfer and not of a missing file.
    EXPECT_FALSE(pink[0].contains(QLatin1String("bu dosya yok"))) << pink[0].toStdString();
}

TEST_F(FtpTest, AFolderTreeComesDownWithItsSubFolders)
{
    // The same tree is fetched twice, the second time from a server without MLSD, where names and
    // kinds have to be read from the LIST output. The folder name with a space and Turkish letters
    // is a hard case for that.
    const struct {
        const char *row;
        bool noMlsd;
    } rows[] = {{"mlsd", false}, {"list_only_server", true}};
    for (const auto &r : rows) {
        LocalFtpServer::Options options;
        options.noMlsd = r.noMlsd;
        auto site = server(options);
        ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
        ASSERT_TRUE(site->put(QStringLiteral("Otel/RPRTSR/FStdDev/Liste.fr3"), "1"));
        ASSERT_TRUE(site->put(QStringLiteral("Otel/RPRTSR/FStdDev/Alt Klasör/Döküm.fr3"), "2"));
        ASSERT_TRUE(site->put(QStringLiteral("Otel/RPRTSR/FStdDev/Alt Klasör/Derin/Son.fr3"), "3"));
        // An empty folder can't be made by putting a file, so it is created directly in the
        // server's directory. It has to arrive although no file leads to it.
        ASSERT_TRUE(QDir().mkpath(site->home() + QStringLiteral("/Otel/RPRTSR/FStdDev/Boş")));
        program.sink().clear();

        // The remote path ends in a backslash and the local one doesn't; both must be accepted.
        EXPECT_TRUE(stdFtp::FTPdenDizinIndir(QStringLiteral("RPRTSR\\FStdDev\\"), QStringLiteral("RPRTSR\\FStdDev")))
            << r.row;

        EXPECT_EQ(readLocal(QStringLiteral("RPRTSR/FStdDev/Liste.fr3")), QByteArray("1")) << r.row;
        EXPECT_EQ(readLocal(QStringLiteral("RPRTSR/FStdDev/Alt Klasör/Döküm.fr3")), QByteArray("2")) << r.row;
        EXPECT_EQ(readLocal(QStringLiteral("RPRTSR/FStdDev/Alt Klasör/Derin/Son.fr3")), QByteArray("3")) << r.row;
        EXPECT_TRUE(QFileInfo(local(QStringLiteral("RPRTSR/FStdDev/Boş"))).isDir()) << r.row;
        EXPECT_TRUE(program.sink().messages().isEmpty()) << r.row;
        EXPECT_TRUE(FStdFtp.isNull()) << r.row << ": the folder download's window goes when it ends";
        // Removed so that the second row can't pass with the files of the first.
        QDir(local(QStringLiteral("RPRTSR"))).removeRecursively();
    }
}

TEST_F(FtpTest, CraftedRemoteNamesWriteNothingOutsideTheFolder)
{
    // The server adds these names to its listing. A client that joined them to the target path
    // would leave the folder by one or two levels.
    LocalFtpServer::Options options;
    options.crafted << QStringLiteral("../x") << QStringLiteral("../../x");
    auto site = server(options);
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("x"), "dışarı"));
    // Here the backslashes are part of one file name on the server, but on Windows they would
    // separate folders, so the name is refused like the other two.
    ASSERT_TRUE(site->put(QStringLiteral("a\\..\\x"), "ters bölülü"));
    ASSERT_TRUE(site->put(QStringLiteral("iyi.fr3"), "iyi"));
    WindowWatchingSink sink;

    TFStdFtp window;
    ASSERT_TRUE(window.ftpConnect());
    // The target lies two levels deep, so that both crafted names would still land inside the
    // test's own folder, where they can be looked for.
    const QString target = local(QStringLiteral("Gelen/Alt"));
    // Refused names don't make the folder download fail: the good files arrive, and each refused
    // one gives a line of its own.
    EXPECT_TRUE(window.DizinIndir(QString(), target));

    // The listing of the login folder: "x" is a file of its own, "../x" and "../../x" would
    // land in Gelen/ and in the program folder.
    EXPECT_EQ(localNames(QStringLiteral("Gelen/Alt")), (QStringList{QStringLiteral("iyi.fr3"), QStringLiteral("x")}));
    EXPECT_EQ(localNames(QStringLiteral("Gelen")), QStringList{QStringLiteral("Alt")});
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("x"))));
    const QStringList pink = memoLines(window.mmGelmedi);
    ASSERT_EQ(pink.size(), 3) << pink.join(QLatin1Char('\n')).toStdString();
    for (const QString &name : {QStringLiteral("a\\..\\x"), QStringLiteral("../x"), QStringLiteral("../../x")})
        EXPECT_TRUE(pink.contains(name + QStringLiteral(" indirilemedi..Nedeni: geçersiz dosya adı"))) << name.toStdString();
}

TEST_F(FtpTest, ADownloadMakesTheLocalFolderItGoesInto)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/Yeni Klasör/Rapor.fr3"), "r"));
    // This entry uses a forward slash where the other lists use a backslash; both separate the
    // folder from the file.
    EXPECT_TRUE(FTPdenDosyalariIndir(QStringLiteral("Yeni Klasör/Rapor.fr3"), QString()));
    EXPECT_EQ(readLocal(QStringLiteral("Yeni Klasör/Rapor.fr3")), QByteArray("r"));
}

TEST_F(FtpTest, ListedFilesAreFoundBesideTheProgramWhateverTheirLetterCase)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    // Folder and file differ from the listed name in letter case only, which makes them other
    // names on a case-sensitive file system.
    ASSERT_TRUE(writeLocal(QStringLiteral("fr3/FOLYO.fr3"), "yerel"));

    EXPECT_TRUE(FTPyeDosyalariYukle(QStringLiteral("FR3\\Folyo.fr3"), QString()));
    // On the site the file gets the name as it was listed, not as it is written locally.
    EXPECT_EQ(site->get(QStringLiteral("Otel/FR3/Folyo.fr3")), QByteArray("yerel"));

    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/Folyo.fr3"), "sitedeki"));
    EXPECT_TRUE(FTPdenDosyalariIndir(QStringLiteral("FR3\\Folyo.fr3"), QString()));
    // The download has to replace the file found before, under its existing name, and not put a
    // second one beside it.
    EXPECT_EQ(readLocal(QStringLiteral("fr3/FOLYO.fr3")), QByteArray("sitedeki"));
    EXPECT_EQ(localNames(QString(), QStringLiteral("(?i)fr3")), QStringList{QStringLiteral("fr3")})
        << "no second folder of another letter case";
}

TEST_F(FtpTest, TheWindowStaysWhileItsRoutineRuns)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/A.fr3"), "a"));
    // The user closes the window while the download waits before it starts.
    ftpSureleri().baslangic = 300;
    QTimer::singleShot(50, [] {
        if (FStdFtp)
            FStdFtp->close();
    });

    EXPECT_TRUE(FTPdenDosyalariIndir(QStringLiteral("FR3\\A.fr3"), QString()));

    // The early close was turned down: the routine still uses the window, and deleting it would
    // leave the routine without its memos and status line.
    ASSERT_FALSE(FStdFtp.isNull());
    EXPECT_EQ(readLocal(QStringLiteral("FR3/A.fr3")), QByteArray("a"));
    FStdFtp->btnKapat->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FStdFtp.isNull()) << "once the routine has ended the window closes";
}

TEST_F(FtpTest, AFolderThatListsItselfIsFetchedToABoundedDepthAndEachFolderOnce)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Dongu/a.fr3"), "a"));
    // Every folder of the site lists one more below it: a link to the folder itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("."), site->home() + QStringLiteral("/Dongu/ic")));

    TFStdFtp window;
    ASSERT_TRUE(window.ftpConnect());
    EXPECT_TRUE(window.DizinIndir(QStringLiteral("Dongu"), local(QStringLiteral("Gelen"))));

    QString folder = QStringLiteral("Gelen");
    // Level 0 is the target itself and the limit is included: with a limit of 2 the files would be
    // in Gelen, Gelen/ic and Gelen/ic/ic. After the loop the path names the first folder beyond
    // it, which must not exist.
    for (int level = 0; level <= TFStdFtp::kEnDerinKlasor; ++level) {
        EXPECT_EQ(readLocal(folder + QStringLiteral("/a.fr3")), QByteArray("a")) << level;
        folder += QStringLiteral("/ic");
    }
    EXPECT_FALSE(QFileInfo::exists(local(folder))) << "fetched past the limit";
    const QStringList pink = memoLines(window.mmGelmedi);
    // One line means that the descent stopped at a single place. The 32 is written out in the
    // expected text while the loop uses kEnDerinKlasor, so a new limit has to be entered here too.
    ASSERT_EQ(pink.size(), 1) << pink.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(pink[0].endsWith(QStringLiteral("/ic indirilmedi..Nedeni: 32 klasörden daha derinde"))) << pink[0].toStdString();
}
