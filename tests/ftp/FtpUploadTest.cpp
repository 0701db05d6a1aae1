/*
 * Runs uploads, and one download, against the local server through the data module's entry points.
 * Each test prepares files on both sides, makes one call with a semicolon list, then compares the
 * site's contents and the messages shown. Contents differ between the two sides, so a replaced
 * file can be told from an untouched one.
 */
#include "FtpFixture.h"

TEST_F(FtpTest, UploadingOverARemoteFileLeavesItsSilCopyBeside)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    // Only this one of the three uploads meets a file already on the site, so only it can give a
    // backup.
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/Folyo.fr3"), "eski tasarım"));
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/Folyo.fr3"), "yeni tasarım"));
    ASSERT_TRUE(writeLocal(QStringLiteral("Kok.txt"), "kökteki dosya"));
    ASSERT_TRUE(writeLocal(QStringLiteral("RPR/Alt/Yeni.rpr"), "yeni klasörde"));

    // Through the data module's entry point, as the output-choice dialog calls it.
    EXPECT_TRUE(FTPyeDosyalariYukle(QStringLiteral("FR3\\Folyo.fr3;Kok.txt;RPR\\Alt\\Yeni.rpr"), QString()));

    EXPECT_EQ(site->get(QStringLiteral("Otel/FR3/Folyo.fr3")), QByteArray("yeni tasarım"));
    const QStringList names = site->names(QStringLiteral("Otel/FR3"));
    ASSERT_EQ(names.size(), 2) << names.join(QLatin1Char(' ')).toStdString();
    // The order of the listing is not relied on: whichever of the two names is not the upload must
    // be the backup, for example SIL_Folyo.fr3_15_01_2024__10_30_00.
    const QString backup = names.first() == QStringLiteral("Folyo.fr3") ? names.last() : names.first();
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("SIL_Folyo\\.fr3_") + kStamp))
                    .match(backup)
                    .hasMatch())
        << backup.toStdString();
    EXPECT_EQ(site->get(QStringLiteral("Otel/FR3/") + backup), QByteArray("eski tasarım"));
    EXPECT_EQ(site->get(QStringLiteral("Otel/Kok.txt")), QByteArray("kökteki dosya")) << "no folder: the roots";
    EXPECT_EQ(site->get(QStringLiteral("Otel/RPR/Alt/Yeni.rpr")), QByteArray("yeni klasörde"))
        << "missing remote folders are made";

    // One question covers the whole list, and it shows the names as they were passed, backslashes
    // included.
    const QStringList asked = program.sink().texts(ScriptedMessageSink::Kind::Confirm);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?\nFR3\\Folyo.fr3;")));
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Dosyalar başarı ile yüklendi.")});
    EXPECT_TRUE(FStdFtp.isNull()) << "the upload's window goes when it ends";
}

TEST_F(FtpTest, OneFailingFileAmongThreeGivesNoSuccessMessage)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    WindowWatchingSink sink;
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/A.fr3"), "a"));
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/C.fr3"), "c"));
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/B.fr3"), "sitedeki"));

    // B.fr3 was never written locally, so it is the one that fails. The result is still true, and
    // only the message and the lists tell of the failure.
    EXPECT_TRUE(FTPyeDosyalariYukle(QStringLiteral("A.fr3;B.fr3;C.fr3"), QStringLiteral("FR3")))
        << "false only without a connection";

    EXPECT_EQ(sink.messages(), QStringList{QStringLiteral("Bazı dosyalar yüklenemedi; nedenleri pembe listededir.")});
    // A and C both arrive, so a failure in the middle does not end the run.
    EXPECT_EQ(sink.green.size(), 2) << sink.green.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(sink.pink.size(), 1);
    EXPECT_TRUE(sink.pink[0].startsWith(local(QStringLiteral("FR3/B.fr3")) + QStringLiteral(" gönderilemedi.Nedeni: ")))
        << sink.pink[0].toStdString();
    // Three names also mean that no SIL_ copy of B remains on the site.
    EXPECT_EQ(site->names(QStringLiteral("Otel/FR3")), (QStringList{QStringLiteral("A.fr3"), QStringLiteral("B.fr3"),
                                                                    QStringLiteral("C.fr3")}))
        << "a file that cannot be read here leaves the site's copy alone";
    EXPECT_EQ(site->get(QStringLiteral("Otel/FR3/B.fr3")), QByteArray("sitedeki"));
}

TEST_F(FtpTest, AListOfTwentyFiveTransfersTheFirstTwenty)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    QStringList list;
    for (int i = 1; i <= 25; ++i) {
        // Padded to two digits: R01.rpr to R25.rpr.
        const QString name = QStringLiteral("R%1.rpr").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(writeLocal(QStringLiteral("RPR/") + name, name.toUtf8()));
        ASSERT_TRUE(site->put(QStringLiteral("Otel/RPR/") + name, "site " + name.toUtf8()));
        list << name;
    }
    const QString joined = list.join(QLatin1Char(';'));

    // The folder ends in a separator here and has none in the download below; both forms must
    // work.
    EXPECT_TRUE(FTPyeDosyalariYukle(joined, QStringLiteral("RPR\\")));
    int replaced = 0;
    // Each comparison adds 1 or 0.
    for (const QString &name : list)
        replaced += site->get(QStringLiteral("Otel/RPR/") + name) == name.toUtf8();
    EXPECT_EQ(replaced, 20);
    EXPECT_EQ(site->get(QStringLiteral("Otel/RPR/R21.rpr")), QByteArray("site R21.rpr"));

    // Empties the local side, or the 25 files written above would be counted as downloads.
    QDir(local(QStringLiteral("RPR"))).removeRecursively();
    EXPECT_TRUE(FTPdenDosyalariIndir(joined, QStringLiteral("RPR")));
    EXPECT_EQ(localNames(QStringLiteral("RPR")).size(), 20);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("RPR/R21.rpr"))));
}
