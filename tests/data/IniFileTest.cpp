#include "ini/IniFile.h"
#include "ini/IniLogFile.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndKeepOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    writeAll(path, "; comment\r\n[Database]\r\nSQL Server 2000=1\r\n\r\n[Other]\r\nK=v=w\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("DATABASE"), QStringLiteral("sql server 2000")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("other"), QStringLiteral("k")), QStringLiteral("v=w"));
    ini.writeString(QStringLiteral("database"), QStringLiteral("New Key"), QStringLiteral("x"));
    ini.writeString(QStringLiteral("Third"), QStringLiteral("A"), QStringLiteral("b"));
    ASSERT_TRUE(ini.flush());
    EXPECT_EQ(readAll(path), QByteArray("; comment\r\n[Database]\r\nSQL Server 2000=1\r\nNew Key=x\r\n\r\n[Other]\r\n"
                                        "K=v=w\r\n[Third]\r\nA=b\r\n"));
}

TEST(IniFile, TurkishTextRoundTripsInBothEncodings)
{
    QTemporaryDir dir;
    const QString turkish = QStringLiteral("Veri Tabanı Dosyası");
    const QString value = QStringLiteral("ŞİĞÜÇÖ ışğüçö");

    // A file written by the suite's Windows programs is in code page 1254.
    const QString legacy = dir.filePath(QStringLiteral("legacy.ini"));
    QByteArray bytes;
    ASSERT_TRUE(encodeWindows1254(QStringLiteral("[Hotel]\r\n") + turkish + QStringLiteral("=") + value +
                                      QStringLiteral("\r\n"),
                                  &bytes));
    writeAll(legacy, bytes);
    {
        IniFile ini(legacy);
        EXPECT_EQ(ini.readString(QStringLiteral("hotel"), turkish), value);
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Ek"), QStringLiteral("ğ"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_EQ(decodeLegacyText(readAll(legacy)).utf8, false) << "a 1254 file stays 1254";
    EXPECT_EQ(IniFile(legacy).readString(QStringLiteral("Hotel"), QStringLiteral("Ek")), QStringLiteral("ğ"));

    // A value 1254 cannot hold moves the file to UTF-8 rather than losing characters.
    {
        IniFile ini(legacy);
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Farsça"), QStringLiteral("کتاب"));
        ASSERT_TRUE(ini.flush());
    }
    IniFile reread(legacy);
    EXPECT_EQ(reread.readString(QStringLiteral("Hotel"), QStringLiteral("Farsça")), QStringLiteral("کتاب"));
    EXPECT_EQ(reread.readString(QStringLiteral("Hotel"), turkish), value);
}

TEST(IniFile, NewAndAsciiFilesTakeTheEncodingAskedForAndKeysCanGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FSTOK.Tnm"));
    {
        IniFile ini(path, IniFile::NewFile::Windows1254);
        ini.writeString(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu"), QStringLiteral("1"));
        ASSERT_TRUE(ini.flush());
    }
    {
        // Plain ASCII so far: the Turkish key added now is written in 1254 as well.
        IniFile ini(path, IniFile::NewFile::Windows1254);
        ini.writeString(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), QStringLiteral("1000"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_TRUE(readAll(path).contains("A\xe7\xfdl\xfdrken")) << readAll(path).constData();
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı,120"));
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("KODU"), QStringLiteral("Kodu,60"));
        ini.deleteKey(QStringLiteral("alanlar"), QStringLiteral("adi"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_EQ(decodeLegacyText(readAll(path)).utf8, false) << "a 1254 file stays 1254 whoever opens it";
    IniFile reread(path);
    EXPECT_EQ(reread.keys(QStringLiteral("Alanlar")), QStringList{QStringLiteral("KODU")});

    const QString plain = dir.filePath(QStringLiteral("plain.ini"));
    writeAll(plain, "[A]\r\nK=v\r\n");
    {
        IniFile ini(plain);
        ini.writeString(QStringLiteral("A"), QStringLiteral("Ş"), QStringLiteral("ğ"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_EQ(decodeLegacyText(readAll(plain)).utf8, true) << "other readers keep UTF-8 for new text";
}

TEST(IniFile, AppendEntryAddsToTheLastSectionWithoutRewriting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.ini"));
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k1"), QStringLiteral("v1")));
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("liste"), QStringLiteral("k2"), QStringLiteral("v2")));
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Other"), QStringLiteral("k3"), QStringLiteral("v3")));
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\nk2=v2\r\n[Other]\r\nk3=v3\r\n"));

    // A file that does not end with a line break gets one first.
    writeAll(path, "[Liste]\r\nk1=v1");
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k2"), QStringLiteral("v2")));
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\nk2=v2\r\n"));
}

TEST(IniFile, AppendEntryFindsTheSectionBehindLongLogs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    QByteArray body = "[Liste]\r\n";
    for (int i = 0; i < 20000; ++i)
        body += "k" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    writeAll(path, body);
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("last"), QStringLiteral("v")));
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Liste")});
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("last")), QStringLiteral("v"));
}

TEST(IniLogFile, EntriesReachTheFileAtFlushInTheFormOfAppendEntry)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept.log"));
    const QString appended = dir.filePath(QStringLiteral("appended.log"));
    // A value long enough to go out from the caller's bytes, between short ones.
    const QByteArray big(200 * 1024, 'A');
    IniLogFile log(kept);
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k1"), u"şu"));
    EXPECT_EQ(readAll(kept), QByteArray()) << "nothing is written before the flush";
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), QList<QByteArrayView>{"{\"P\":", "\"***\"", big}));
    ASSERT_TRUE(log.append(QStringLiteral("Other"), QStringLiteral("k3"), u"son"));
    ASSERT_TRUE(log.flush());
    for (const auto &[key, section, value] :
         {std::tuple{"k1", "Liste", QString::fromUtf8("şu")},
          std::tuple{"k2", "Liste", QStringLiteral("{\"P\":\"***\"") + QString::fromLatin1(big)},
          std::tuple{"k3", "Other", QStringLiteral("son")}})
        ASSERT_TRUE(IniFile::appendEntry(appended, QString::fromLatin1(section), QString::fromLatin1(key), value));
    EXPECT_EQ(readAll(kept), readAll(appended));
}

TEST(IniLogFile, AFileChangedBehindItsBackIsReadAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.ini"));
    IniLogFile log(path);
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k1"), u"v1"));
    ASSERT_TRUE(log.flush());

    // Another writer adds a section: the next entry goes under its own header again.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y")));
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), u"v2"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\n[Other]\r\nx=y\r\n[Liste]\r\nk2=v2\r\n"));

    // A removed file starts again with its header, in a folder made again.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k3"), u"v3"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk3=v3\r\n"));

    // A file cut short that no longer ends its last line.
    writeAll(path, "[Liste]\r\nk4=v4");
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k5"), u"v5"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk4=v4\r\nk5=v5\r\n"));
}
