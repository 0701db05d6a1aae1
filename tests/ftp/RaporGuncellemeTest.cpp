/*
 * Runs FTPdenRaporGuncelle five times against a test FTP server and judges each call by the local
 * file, and by the recorded version or by whether FStdFtp is left null. The steps depend on their
 * order: the file and the version 1.0 left by the second call are the starting point of the third
 * and fourth.
 */
#include "FtpFixture.h"

#include "sdm/RaporDosyalari.h"

// A design is fetched from the FTP site when it is missing or its recorded version is not
// the one wanted; the version is recorded once the file is there.
TEST_F(FtpTest, AReportDesignIsRefreshedByItsVersion)
{
    auto site = server();
    ASSERT_TRUE(site->error().isEmpty()) << site->error().toStdString();
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/FOLYO.FR3"), "sitedeki"));
    const QString versiyon = QStringLiteral("Rapor Versiyon");

    ParamYaz(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    FTPdenRaporGuncelle(QStringLiteral("FOLYO.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("FR3/FOLYO.FR3")))) << "switched off: nothing is fetched";
    // A null FStdFtp shows that the call ended without leaving an FTP form behind.
    EXPECT_TRUE(FStdFtp.isNull());

    ParamYaz(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1"));
    FTPdenRaporGuncelle(QStringLiteral("FOLYO.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    EXPECT_EQ(readLocal(QStringLiteral("FR3/FOLYO.FR3")), QByteArray("sitedeki")) << "a missing design is fetched";
    EXPECT_EQ(ParamGetir(versiyon, QStringLiteral("FOLYO.FR3"), QString()), QStringLiteral("1.0"));
    // Released here so that the null check after the next call speaks for that call alone.
    FormuSerbestBirak(FStdFtp);

    // The site's content changes while the wanted version stays 1.0, so a needless fetch would
    // show up as "yenisi".
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/FOLYO.FR3"), "yenisi"));
    FTPdenRaporGuncelle(QStringLiteral("FOLYO.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    EXPECT_EQ(readLocal(QStringLiteral("FR3/FOLYO.FR3")), QByteArray("sitedeki")) << "the same version is not fetched again";
    EXPECT_TRUE(FStdFtp.isNull());

    FTPdenRaporGuncelle(QStringLiteral("FOLYO.FR3"), QStringLiteral("FR3"), QStringLiteral("2.0"));
    EXPECT_EQ(readLocal(QStringLiteral("FR3/FOLYO.FR3")), QByteArray("yenisi")) << "another version is";
    EXPECT_EQ(ParamGetir(versiyon, QStringLiteral("FOLYO.FR3"), QString()), QStringLiteral("2.0"));
    FormuSerbestBirak(FStdFtp);

    // The local and site copies differ on purpose: "yerel" surviving proves that 1.0 was recorded
    // without a download.
    ASSERT_TRUE(writeLocal(QStringLiteral("FR3/YEREL.FR3"), "yerel"));
    ASSERT_TRUE(site->put(QStringLiteral("Otel/FR3/YEREL.FR3"), "sitedeki"));
    FTPdenRaporGuncelle(QStringLiteral("YEREL.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0"));
    EXPECT_EQ(readLocal(QStringLiteral("FR3/YEREL.FR3")), QByteArray("yerel")) << "a design seen first records its version";
    EXPECT_EQ(ParamGetir(versiyon, QStringLiteral("YEREL.FR3"), QString()), QStringLiteral("1.0"));
    EXPECT_TRUE(FStdFtp.isNull());
}
