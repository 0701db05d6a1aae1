/*
 * Checks the text logs in the Actions folder, the rows of the LOG table, and the user's folder and
 * form list. The file tests write with DosyaLogYaz and read back through entries(), which gives
 * keys and values in file order. Tests that need the database or the current user call start()
 * first; the plain file tests do without. User names, settings and FormAdiKaydetModu are shared
 * state, set just before the call that depends on them.
 */
#include "TestProgram.h"
#include "TestDay.h"

#include "db/TCorvanaDB.h"
#include "ini/IniFile.h"
#include "sdm/FileLogs.h"
#include "sdm/Globals.h"
#include "sdm/QueryHelpers.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"
#include "sdm/Utilities.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// The key=value lines of a log file, in file order.
QList<QPair<QString, QString>> entries(const QString &path)
{
    QFile f(path);
    // A file that can't be opened gives an empty list, so a log that was not written shows up as a
    // wrong size in the caller.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QString>> out;
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // The first '=' ends the key, so a value may hold more of them. Section headers have none
        // and drop out, as does a line with nothing before its '='.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.append({line.left(eq), line.mid(eq + 1)});
    }
    return out;
}

} // namespace

TEST(FileLogs, EveryLineOfATightLoopIsKeptInOrder)
{
    TestProgram program;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        DosyaLogYaz(QStringLiteral("AktarimLog_2026_12_16.log"), QStringLiteral("satır %1").arg(i));
    const auto lines = entries(program.path(QStringLiteral("Actions/AktarimLog_2026_12_16.log")));
    ASSERT_EQ(lines.size(), n);
    QSet<QString> keys;
    // The key is the date, the time to the second and a number in brackets. A tight loop writes
    // many lines within one second, so it is the number that has to keep their keys apart.
    const QRegularExpression keyForm(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d \\((\\d+)\\)$"));
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(lines[i].second, QStringLiteral("satır %1").arg(i));
        const auto m = keyForm.match(lines[i].first);
        ASSERT_TRUE(m.hasMatch()) << lines[i].first.toStdString();
        EXPECT_GE(m.captured(1).toInt(), 10);
        keys.insert(lines[i].first);
    }
    EXPECT_EQ(keys.size(), n) << "no two lines share a key";
    // The file reads back as an INI file holding every line.
    EXPECT_EQ(IniFile(program.path(QStringLiteral("Actions/AktarimLog_2026_12_16.log"))).keys(QStringLiteral("Liste")).size(), n);
}

TEST(FileLogs, ABatchWritesItsLinesWhenItEnds)
{
    TestProgram program;
    const QString path = program.path(QStringLiteral("Actions/AktarimLog_2026_12_16.log"));
    DosyaLogYaz(QStringLiteral("AktarimLog_2026_12_16.log"), QStringLiteral("önce"));
    {
        // The batch writes when it is destroyed, which is why it has a block of its own: the file
        // is read once inside the block, with just the earlier line in it, and once after.
        FileLogBatch page;
        DosyaLogYaz(QStringLiteral("AktarimLog_2026_12_16.log"), QStringLiteral("sayfa"));
        // A value may come in pieces, which are joined without a separator: {"a": and "***"}
        // become {"a":"***"}.
        DosyaLogYaz(QStringLiteral("HttpIstek_16.12.2026.log"), QList<QByteArrayView>{"{\"a\":", "\"***\"}"});
        EXPECT_EQ(entries(path).size(), 1) << "the page's lines wait for the end of the batch";
    }
    const auto lines = entries(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].second, QStringLiteral("sayfa"));
    EXPECT_EQ(entries(program.path(QStringLiteral("Actions/HttpIstek_16.12.2026.log"))).value(0).second,
              QStringLiteral("{\"a\":\"***\"}"));
}

TEST(FileLogs, TheFileNameIsFlattenedIntoActions)
{
    TestProgram program;
    // The slashes of a date turn into dots, so 16/12/2026 becomes 16.12.2026, while a path with
    // backslashes is cut down to its last part. Both files therefore stay directly inside Actions.
    DosyaLogYaz(QStringLiteral("AktarimLog_16/12/2026.log"), QStringLiteral("a"));
    DosyaLogYaz(QStringLiteral("..\\..\\Windows\\SmsLog.txt"), QStringLiteral("b"));
    EXPECT_EQ(entries(program.path(QStringLiteral("Actions/AktarimLog_16.12.2026.log"))).value(0).second, QStringLiteral("a"));
    EXPECT_EQ(entries(program.path(QStringLiteral("Actions/SmsLog.txt"))).value(0).second, QStringLiteral("b"));
    EXPECT_EQ(QDir(program.path(QStringLiteral("Actions"))).entryList(QDir::Files).size(), 2);
}

TEST(FileLogs, AnUnwritableFolderLosesTheLineAndTheNextOneIsWrittenOnceItIsFree)
{
    TestProgram program;
    QFile blocker(program.path(QStringLiteral("Actions")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("başka");
    blocker.close();
    // The failed write neither throws nor waits for a later try: once the folder can be made, the
    // log holds the next line alone.
    DosyaLogYaz(QStringLiteral("x.log"), QStringLiteral("kayıp"));
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), QByteArray("başka")) << "the file in the folder's place is left alone";
    blocker.close();

    ASSERT_TRUE(blocker.remove());
    DosyaLogYaz(QStringLiteral("x.log"), QStringLiteral("sonra"));
    const auto lines = entries(program.path(QStringLiteral("Actions/x.log")));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].second, QStringLiteral("sonra"));
}

namespace {

// Returns the newest row, as LOGID sorts downwards, or an empty list if there is none. The order
// of the columns fixes the indexes used by the caller, from 0 for TABLE to 6 for TARIH. TABLE and
// USER are SQL keywords, hence the brackets.
QStringList lastLogRow(TCorvanaDB &db)
{
    QSqlQuery q = db.Execute(
        QStringLiteral("SELECT [TABLE], [USER], ISLEM, KAYITNO, DEGISIKLIK, SAAT, TARIH FROM LOG ORDER BY LOGID DESC"));
    if (!q.next())
        return {};
    QStringList row;
    for (int i = 0; i < 7; ++i)
        row << q.value(i).toString();
    return row;
}

} // namespace

TEST(FileLogs, LogTablosunaYazCutsAndCleansItsTexts)
{
    TestProgram program;
    program.start();
    program.fsdm().User = QStringLiteral("KULLANICI_ADI_UZUN_1234");
    QString change;
    for (int i = 0; i < 50; ++i)
        change += QStringLiteral("a'\"");  // 150 characters, 100 of them quotes
    change += QStringLiteral("sonrası");
    const TestDay day;
    LogTablosunaYaz(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE_ve_cok_uzun_bir_islem"),
                    change);
    const QStringList row = lastLogRow(program.db());
    ASSERT_EQ(row.size(), 7);
    EXPECT_EQ(row[0], QStringLiteral("PTARIH"));
    // The user name is cut to 15 characters, and so is the computer name in the brackets; the
    // action below is cut to 25.
    EXPECT_EQ(row[1], QStringLiteral("KULLANICI_ADI_U(") + BilgisayarAdiGetir().left(15) + QLatin1Char(')'));
    EXPECT_EQ(row[2], QStringLiteral("SETPROGDATE_ve_cok_uzun_b"));
    EXPECT_EQ(row[3], QStringLiteral("0"));
    // Both kinds of quote are dropped, which shrinks the 150 characters to 50 letters and leaves
    // the word after them whole.
    EXPECT_EQ(row[4], QString(50, QLatin1Char('a')) + QStringLiteral("sonrası"));
    EXPECT_EQ(row[5].size(), 8);
    const QString logDay = row[6].left(10);
    EXPECT_EQ(logDay, day.expected(logDay, [](QDate today) { return today.toString(QStringLiteral("yyyy-MM-dd")); }));
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST(FileLogs, ALogRowThatCannotBeWrittenIsShownWithItsStatement)
{
    TestProgram program;
    program.start();
    // With the table gone the INSERT fails, which is the error this test wants.
    program.db().Execute(QStringLiteral("DROP TABLE LOG"));
    LogTablosunaYaz(QStringLiteral("DOKUMAN"), QStringLiteral("12"), QStringLiteral("EKLE"), QStringLiteral("O'Neil"));
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages()[0].startsWith(QStringLiteral("no such table: LOG (INSERT INTO LOG")));
    // The end of the statement shows the values in place, with the apostrophe of O'Neil removed so
    // that it can't end the SQL text early.
    EXPECT_TRUE(program.sink().messages()[0].endsWith(QStringLiteral("'12','ONeil'))")));
}

TEST(FileLogs, LogKullanicisiniAyarlaFollowsItsSwitch)
{
    TestProgram program;
    program.start();
    program.fsdm().User = QStringLiteral("AHMET");
    program.fsdm().UserID = QStringLiteral(" 42 ");
    // With the switch at 0 the connection keeps an empty user code and the id 0, even though a
    // user is set. At 1 it takes both, and the blanks around " 42 " do not spoil the number.
    ParamYaz(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("0"));
    LogKullanicisiniAyarla();
    EXPECT_TRUE(program.db().eUserCode.isEmpty());
    EXPECT_EQ(program.db().eUserID, 0);
    ParamYaz(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1"));
    LogKullanicisiniAyarla();
    EXPECT_TRUE(program.db().eUserCode.startsWith(QStringLiteral("AHMET (")));
    EXPECT_EQ(program.db().eUserID, 42);
}

TEST(FileLogs, TheUsersFolderAndList)
{
    TestProgram program;
    program.start();
    program.fsdm().User = QStringLiteral("AYŞE");
    KullaniciKlasoruHazirla();
    EXPECT_EQ(KullaniciKlasoru, program.path(QStringLiteral("Users/AYŞE/")));
    EXPECT_TRUE(QDir(KullaniciKlasoru).exists());

    const QString list = program.path(QStringLiteral("Users.Cfg"));
    // While this flag is off the call creates no file, not even an empty one.
    FormAdiKaydetModu = false;
    KullaniciListesineEkle(QStringLiteral("Cari Kartlar"));
    EXPECT_FALSE(QFile::exists(list));
    FormAdiKaydetModu = true;
    KullaniciListesineEkle(QStringLiteral("Cari Kartlar"));
    KullaniciListesineEkle(QStringLiteral("Oda Tipleri"));
    // A name already in the list is not added again, so the file keeps two lines in the order they
    // first came.
    KullaniciListesineEkle(QStringLiteral("Cari Kartlar"));
    // The flag is global and would otherwise make later tests write the list too.
    FormAdiKaydetModu = false;
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Cari Kartlar\r\nOda Tipleri\r\n"));
}
