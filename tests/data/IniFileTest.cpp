/*
 * Checks three ways of writing INI files: writeString with flush, which rewrites the file,
 * appendEntry, which adds to its end, and IniLogFile, which collects entries until its flush. The
 * results are compared byte by byte or read back through a new IniFile. All three must agree with
 * the reader on which section is open at the end of the file and on its encoding, or an entry
 * lands under the wrong header or turns into other text. The encoding is judged from the bytes, so
 * many tests look at it again after a write.
 */
#include "ini/IniFile.h"
#include "ini/IniLogFile.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace {

// A file that does not exist gives empty bytes, which the log test below uses to show that nothing
// has been written yet.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces what the file held. The file closes on return, so the bytes are there for the next
// reader.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A file as the suite's Windows programs write it, in code page 1254.
QByteArray windows1254(const QString &text)
{
    QByteArray bytes;
    EXPECT_TRUE(encodeWindows1254(text, &bytes)) << "the test's text has a character 1254 lacks";
    return bytes;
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
    // A new key goes behind the last entry of its section and before the blank line that follows,
    // and the header keeps the spelling it had. A new section goes to the end of the file. The
    // comment and the blank line survive the rewrite.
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
    // A new object reads what is on disk, not what the writer above still holds in memory.
    EXPECT_EQ(IniFile(legacy).readString(QStringLiteral("Hotel"), QStringLiteral("Ek")), QStringLiteral("ğ"));

    // A value 1254 cannot hold moves the file to UTF-8 rather than losing characters.
    {
        IniFile ini(legacy);
        // Code page 1254 has no Persian letters, so the write has to change the encoding of the
        // whole file, not just of this line.
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Farsça"), QStringLiteral("کتاب"));
        ASSERT_TRUE(ini.flush());
    }
    IniFile reread(legacy);
    EXPECT_EQ(reread.readString(QStringLiteral("Hotel"), QStringLiteral("Farsça")), QStringLiteral("کتاب"));
    // The older value must be converted along with the rest: its 1254 bytes left in a UTF-8 file
    // would no longer decode.
    EXPECT_EQ(reread.readString(QStringLiteral("Hotel"), turkish), value);
}

TEST(IniFile, BytesThatLookLikeAByteOrderMarkButAreNoUtf8AreKept)
{
    // "ï»¿" at the start of a Windows-1254 file: the bytes of a UTF-8 mark, then no UTF-8.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("odd.ini"));
    // The letter ş is FE in code page 1254, a byte that does not occur in UTF-8, so the text
    // behind the apparent mark rules UTF-8 out.
    const QByteArray bytes = windows1254(QStringLiteral("ï»¿\r\n[A]\r\nk=şık\r\n"));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    writeAll(path, bytes);
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("k")), QStringLiteral("şık")) << "not read as UTF-8";
    ini.writeString(QStringLiteral("A"), QStringLiteral("k2"), QStringLiteral("ğ"));
    ASSERT_TRUE(ini.flush());
    EXPECT_EQ(readAll(path), windows1254(QStringLiteral("ï»¿\r\n[A]\r\nk=şık\r\nk2=ğ\r\n"))) << "every byte kept";
}

TEST(IniFile, AWindows1254FileThatWouldReadBackAsUtf8MovesToUtf8)
{
    // "Ö»" is D6 BB in code page 1254, also a valid UTF-8 character; "ş" (FE) is the only
    // byte that tells the file's code page. Once it is gone, the 1254 bytes would read as
    // UTF-8 and the name as other text.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("otel.ini"));
    // D6 opens a two-byte character in UTF-8 and BB is a valid second byte, so the name taken
    // alone would pass as UTF-8 and read as three characters instead of four.
    writeAll(path, windows1254(QStringLiteral("[Otel]\r\nAd=KÖ»K\r\nNot=şık\r\n")));
    {
        IniFile ini(path);
        // Takes away the last bytes that are invalid as UTF-8. The name is not touched by this
        // write, yet it is the name that would be misread afterwards.
        ini.writeString(QStringLiteral("Otel"), QStringLiteral("Not"), QStringLiteral("yok"));
        ASSERT_TRUE(ini.flush());
    }
    const IniFile reread(path);
    EXPECT_EQ(reread.readString(QStringLiteral("Otel"), QStringLiteral("Ad")), QStringLiteral("KÖ»K"));
    EXPECT_EQ(reread.readString(QStringLiteral("Otel"), QStringLiteral("Not")), QStringLiteral("yok"));
}

TEST(IniFile, NewAndAsciiFilesTakeTheEncodingAskedForAndKeysCanGo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FSTOK.Tnm"));
    {
        // This option counts where the bytes leave the encoding open, in a new file or a plain
        // ASCII one. A file that already holds 1254 text keeps it without the option, as the third
        // block shows.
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
    // In code page 1254 ç is the single byte E7 and ı is FD; UTF-8 would have used two bytes for
    // each.
    EXPECT_TRUE(readAll(path).contains("A\xe7\xfdl\xfdrken")) << readAll(path).constData();
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("ADI"), QStringLiteral("Adı,120"));
        ini.writeString(QStringLiteral("Alanlar"), QStringLiteral("KODU"), QStringLiteral("Kodu,60"));
        // Removes an entry that was added by the same object and is not on disk yet, found in
        // spite of its different case.
        ini.deleteKey(QStringLiteral("alanlar"), QStringLiteral("adi"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_EQ(decodeLegacyText(readAll(path)).utf8, false) << "a 1254 file stays 1254 whoever opens it";
    IniFile reread(path);
    EXPECT_EQ(reread.keys(QStringLiteral("Alanlar")), QStringList{QStringLiteral("KODU")});

    const QString plain = dir.filePath(QStringLiteral("plain.ini"));
    writeAll(plain, "[A]\r\nK=v\r\n");
    {
        // Plain ASCII again, but opened without the option, so the first Turkish text turns the
        // file into UTF-8.
        IniFile ini(plain);
        ini.writeString(QStringLiteral("A"), QStringLiteral("Ş"), QStringLiteral("ğ"));
        ASSERT_TRUE(ini.flush());
    }
    EXPECT_EQ(decodeLegacyText(readAll(plain)).utf8, true) << "other readers keep UTF-8 for new text";
}

TEST(IniFile, ADeletedKeyGoesFromEverySectionOfItsNameAndTheOthersStayFound)
{
    // After a deletion the lines behind it move up: a later write must still find its own.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("twice.ini"));
    // Section A comes twice, the second time as [a], and each part has its own k1. The k1 under
    // [B] must survive.
    writeAll(path, "[A]\r\nk1=1\r\nk2=2\r\nk3=3\r\n[B]\r\nk1=b\r\n[a]\r\nK1=again\r\nk4=4\r\n");
    IniFile ini(path);
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("K1"));
    EXPECT_FALSE(ini.contains(QStringLiteral("A"), QStringLiteral("k1"))) << "the second section's line read instead";
    ini.writeString(QStringLiteral("A"), QStringLiteral("k3"), QStringLiteral("three"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("k4"), QStringLiteral("four"));
    ASSERT_TRUE(ini.flush());
    EXPECT_EQ(readAll(path), QByteArray("[A]\r\nk2=2\r\nk3=three\r\n[B]\r\nk1=b\r\n[a]\r\nk4=four\r\n"));
}

TEST(IniFile, AppendEntryAddsToTheLastSectionWithoutRewriting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.ini"));
    // No file exists yet, so this call creates it together with its header.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k1"), QStringLiteral("v1")));
    // The section name matches without regard to case, so k2 goes under the open [Liste] and no
    // second header is written. The next call names another section and does get one.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("liste"), QStringLiteral("k2"), QStringLiteral("v2")));
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Other"), QStringLiteral("k3"), QStringLiteral("v3")));
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\nk2=v2\r\n[Other]\r\nk3=v3\r\n"));

    // A file that does not end with a line break gets one first.
    writeAll(path, "[Liste]\r\nk1=v1");
    // Without that line break the two entries would run together as "k1=v1k2=v2" and k2 would be
    // lost inside the first value.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k2"), QStringLiteral("v2")));
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\nk2=v2\r\n"));
}

TEST(IniFile, AppendEntryFindsTheSectionBehindLongLogs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.ini"));
    QByteArray body = "[Liste]\r\n";
    // The entries put nearly a megabyte between the header and the end of the file. An append that
    // looked at the last few kilobytes alone would not find which section is open.
    for (int i = 0; i < 20000; ++i)
        body += "k" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\r\n";
    writeAll(path, body);
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("last"), QStringLiteral("v")));
    IniFile ini(path);
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Liste")});
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("last")), QStringLiteral("v"));
}

TEST(IniFile, AValueWhoseLinesLookLikeHeadersNeverMovesTheNextEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("req.log"));
    // Two lines of this value, [{"b":2}] and the indented [x], look like headers. A reader that
    // takes them as such has left Liste by then, so the next entry must bring its section along to
    // be found there.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k1"),
                                     QStringLiteral("[{\"a\":1},\r\n[{\"b\":2}]\r\n  [x]")));
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k2"), QStringLiteral("v2")));
    // A new run finds the file's last section as the reader does: a header line with
    // blanks in front written by someone else.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Written past appendEntry, as another program would do it. k3 still belongs to Liste, but
        // the indented header after it opens a new section, so k4 needs a [Liste] header again.
        f.write("k3=a\r\n\t[Baska]\r\n");
    }
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k4"), QStringLiteral("v4")));
    const IniFile ini(path);
    // Entries of repeated sections with one name are gathered in file order, so the extra headers
    // don't show here.
    EXPECT_EQ(ini.keys(QStringLiteral("Liste")),
              (QStringList{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3"), QStringLiteral("k4")}));
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("k2")), QStringLiteral("v2"));
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("k4")), QStringLiteral("v4"));
}

TEST(IniFile, AppendingKeepsTheFilesCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("legacy.log"));
    writeAll(path, windows1254(QStringLiteral("[Liste]\r\nk1=şık\r\n")));
    // Every letter of this value exists in code page 1254, so there is no need to leave the file's
    // encoding.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k2"), QStringLiteral("ĞÜŞİÖÇ ığüşöç")));
    EXPECT_FALSE(decodeLegacyText(readAll(path)).utf8) << "still Windows-1254";
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("k1")), QStringLiteral("şık"));
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("k2")), QStringLiteral("ĞÜŞİÖÇ ığüşöç"));

    // What Windows-1254 cannot hold keeps its every byte (in UTF-8) rather than a question mark.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("Liste"), QStringLiteral("k3"), QStringLiteral("کتاب")));
    EXPECT_TRUE(readAll(path).endsWith(QStringLiteral("k3=کتاب\r\n").toUtf8()));
    // The file now holds 1254 bytes and UTF-8 bytes side by side, because an append leaves the
    // earlier lines as they are. The older entry must still read correctly.
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Liste"), QStringLiteral("k1")), QStringLiteral("şık"));

    // A UTF-8 file stays UTF-8.
    const QString modern = dir.filePath(QStringLiteral("modern.log"));
    writeAll(modern, QStringLiteral("[Liste]\r\nk1=şık\r\n").toUtf8());
    ASSERT_TRUE(IniFile::appendEntry(modern, QStringLiteral("Liste"), QStringLiteral("k2"), QStringLiteral("ğ")));
    EXPECT_EQ(readAll(modern), QStringLiteral("[Liste]\r\nk1=şık\r\nk2=ğ\r\n").toUtf8());
}

TEST(IniFile, WritingManyKeysCostsWhatTheyCost)
{
    // 83,000 keys used to take 45 s: every write searched every key before it.
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("many.ini")));
    QElapsedTimer timer;
    timer.start();
    // The remainder spreads the keys over three sections: 99997 % 3 is 1, so that key is in S1,
    // and S2 gets the numbers 2, 5, ... 99998, which makes 33,333.
    for (int i = 0; i < 100000; ++i)
        ini.writeString(QStringLiteral("S%1").arg(i % 3), QStringLiteral("Key %1").arg(i), QString::number(i));
    ASSERT_TRUE(ini.flush());
    // The limit is wide enough for a slow machine, but not for a cost that grows with the square
    // of the number of keys. It covers the flush, not the reading back.
    EXPECT_LT(timer.elapsed(), 5000);
    const IniFile back(dir.filePath(QStringLiteral("many.ini")));
    EXPECT_EQ(back.readString(QStringLiteral("s1"), QStringLiteral("KEY 99997")), QStringLiteral("99997"));
    EXPECT_EQ(back.keys(QStringLiteral("S2")).size(), 33333);
}

TEST(IniFile, AFileHoldingASecretIsCreatedForItsOwnerOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Database.Ini"));
    IniFile ini(path);
    // Set before the first flush, since that is the call that creates the file.
    ini.setOwnerOnly(true);
    ini.writeString(QStringLiteral("A"), QStringLiteral("Pswd Encrypted"), QStringLiteral("123"));
    ASSERT_TRUE(ini.flush());
    // The owner's own bits are left out of the mask, so the test demands no access for group and
    // others and says nothing about the owner.
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
    // A second write is tested on its own because a rewrite that replaces the file could bring
    // back the default permissions.
    ini.writeString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(ini.flush());
    EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions()) << "rewritten, it stays so";
}

TEST(IniFile, AnAppendSeesTheFilesFirstLineAsTheReaderDoes)
{
    // After the byte-order mark a second one is text, so "[A]" behind it is no header: the
    // entry needs a header of its own to be read under A.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bom.log"));
    writeAll(path, "\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=v\r\n");
    // An append that skipped both marks would see [A] as the open section and write k2 without a
    // header, and the reader would then find it under no section at all.
    ASSERT_TRUE(IniFile::appendEntry(path, QStringLiteral("A"), QStringLiteral("k2"), QStringLiteral("w")));
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("A"), QStringLiteral("k2")), QStringLiteral("w"));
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
    // The pieces form one value: {"P": and "***" followed directly by the long run of letters. The
    // text passed to appendEntry for k2 below is the same value in a single string.
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), QList<QByteArrayView>{"{\"P\":", "\"***\"", big}));
    ASSERT_TRUE(log.append(QStringLiteral("Other"), QStringLiteral("k3"), u"son"));
    ASSERT_TRUE(log.flush());
    // Sends the same three entries through appendEntry into a second file. Equal bytes show that a
    // log can be written by either way, or by both in turn.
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
    // The log itself last wrote under Liste. If it relied on that instead of looking at the file
    // again, k2 would end up under [Other].
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), u"v2"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk1=v1\r\n[Other]\r\nx=y\r\n[Liste]\r\nk2=v2\r\n"));

    // A removed file starts again with its header, in a folder made again.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    // The folder is gone as well, so the flush has to make it before it can create the file, and
    // what the log knew of the old content no longer holds.
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k3"), u"v3"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk3=v3\r\n"));

    // A file cut short that no longer ends its last line.
    writeAll(path, "[Liste]\r\nk4=v4");
    // The file was replaced again and now ends in the middle of a line. The flush must close that
    // line first, or k5 would become part of the value of k4.
    ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k5"), u"v5"));
    ASSERT_TRUE(log.flush());
    EXPECT_EQ(readAll(path), QByteArray("[Liste]\r\nk4=v4\r\nk5=v5\r\n"));
}

TEST(IniLogFile, EntriesKeepTheFilesCodePageAndTheirSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("HttpIstek.log"));
    writeAll(path, windows1254(QStringLiteral("[Liste]\r\nk1=şık\r\n")));
    {
        IniLogFile log(path);
        // The third line of this value, [1,2], reads as a header. That k3 is found under Liste
        // below shows that it was given a header of its own, here in a 1254 file.
        ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), u"{\r\n\"a\":[\r\n[1,2]\r\n]}"));
        ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k3"), u"ğüş"));
        ASSERT_TRUE(log.flush());
    }
    EXPECT_FALSE(decodeLegacyText(readAll(path)).utf8) << "still Windows-1254";
    IniFile ini(path);
    EXPECT_EQ(ini.readString(QStringLiteral("Liste"), QStringLiteral("k3")), QStringLiteral("ğüş"));

    // A UTF-8 log written from the caller's bytes: a body line that reads as a header sends
    // the next entry under a header of its own.
    const QString modern = dir.filePath(QStringLiteral("HttpCevap.log"));
    {
        IniLogFile log(modern);
        const QByteArray body = "[\r\n  [\"x\"],\r\n  [\"y\"]\r\n]";
        // The cut after nine bytes falls inside the line ["x"], so neither piece holds that line
        // whole. The search for lines that look like headers has to follow the value across the
        // pieces; ["y"] lies complete in the second one.
        ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k1"), QList<QByteArrayView>{body.left(9), body.mid(9)}));
        ASSERT_TRUE(log.append(QStringLiteral("Liste"), QStringLiteral("k2"), u"v2"));
        ASSERT_TRUE(log.flush());
    }
    EXPECT_EQ(IniFile(modern).readString(QStringLiteral("Liste"), QStringLiteral("k2")), QStringLiteral("v2"));
    // Both keys are listed under the one name although the file had to repeat its header.
    EXPECT_EQ(IniFile(modern).keys(QStringLiteral("Liste")), (QStringList{QStringLiteral("k1"), QStringLiteral("k2")}));
}
