/*
 * Exercises small helpers of the program: file copying, combo-box choice lists, grid row colours,
 * starting desktop programs, the report access code, file transfer and the branch query. Tests
 * that touch files or settings begin with a TestProgram: its path() gives names inside the test's
 * folder, and its sink() collects the messages the helpers tell. Settings go through Kurulum.Ini
 * before the helper that reads them is called, and the results are checked on disk, in the sink or
 * in the returned value. The colour and branch tests need neither and work on return values alone.
 */
#include "ArgumentRecorder.h"
#include "TestProgram.h"

#include "db/SqlDialect.h"
#include "ini/IniFile.h"
#include "sdm/BranchFilters.h"
#include "sdm/ComboListesi.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FtpAktarimi.h"
#include "sdm/GridSatirRenkleri.h"
#include "sdm/RaporErisimKodu.h"
#include "sdm/Utilities.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The marker stands for a file that cannot be opened, so a missing file differs from an empty one
// in a comparison and shows up in the failure text.
QByteArray icerik(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// Makes the folders before the last slash first, so the path must contain one. A failed ASSERT
// leaves only this helper: the test is marked as failed but goes on after the call.
void yaz(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Writes one setting and flushes it at once, because the code under test reads the file by itself;
// a setting that did not get there fails here and not in some later check.
void kurulumAyari(TestProgram &p, const QString &section, const QString &key, const QString &value)
{
    IniFile ini(p.path(QStringLiteral("Kurulum.Ini")));
    ini.writeString(section, key, value);
    ASSERT_TRUE(ini.flush());
}

QStringList ogeler(const QComboBox &c)
{
    QStringList out;
    for (int i = 0; i < c.count(); ++i)
        out << c.itemText(i);
    return out;
}

} // namespace

TEST(DosyaKopyala, ReplacesTheTargetOnlyWithACompleteCopy)
{
    TestProgram p;
    const QString source = p.path(QStringLiteral("kaynak.txt"));
    const QString target = p.path(QStringLiteral("hedef/hedef.txt"));
    yaz(source, "yeni icerik");
    yaz(target, "eski icerik");

    // The target already holds other text, so this shows a replacement and not just the creation
    // of a new file.
    ASSERT_TRUE(DosyaKopyala(source, target));
    EXPECT_EQ(icerik(target), QByteArray("yeni icerik"));

    // A source that opens but fails while it is read: the old target stays whole, no
    // temporary file is left behind, and the failure is told.
    yaz(target, "eski icerik");
    // On Linux this file opens for reading, but a read from offset 0 fails because nothing is
    // mapped at address zero. That gives a read error after a successful open.
    EXPECT_FALSE(DosyaKopyala(QStringLiteral("/proc/self/mem"), target));
    EXPECT_EQ(icerik(target), QByteArray("eski icerik"));
    EXPECT_EQ(QDir(p.path(QStringLiteral("hedef"))).entryList(QDir::Files), QStringList{QStringLiteral("hedef.txt")});
    // ASSERT and not EXPECT, because first() on the next line needs a message in the list.
    ASSERT_EQ(p.sink().messages().size(), 1);
    EXPECT_TRUE(p.sink().messages().first().startsWith(QStringLiteral("Dosya kopyalanamadı: ")));

    // A file that cannot be opened goes to the caller.
    EXPECT_THROW(DosyaKopyala(p.path(QStringLiteral("yok.txt")), target), std::runtime_error);
    // The source is fine here; the target is an existing folder, which cannot be replaced by a
    // file.
    EXPECT_THROW(DosyaKopyala(source, p.path(QStringLiteral("hedef"))), std::runtime_error);
    EXPECT_EQ(icerik(target), QByteArray("eski icerik"));
}

TEST(ComboListesiYukle, ChoiceFilesInTheOptionFolder)
{
    TestProgram p;
    QComboBox combo;
    // The object name matters: when no file name is passed, it becomes the name of the choice
    // file, here OPT/cbUnvan.txt.
    combo.setObjectName(QStringLiteral("cbUnvan"));
    const QStringList design = {QStringLiteral("Bay"), QStringLiteral("Bayan")};

    // No file anywhere: the design-time items become the file.
    combo.addItems(design);
    ComboListesiYukle(&combo);
    EXPECT_EQ(icerik(p.path(QStringLiteral("OPT/cbUnvan.txt"))), QByteArray("Bay\r\nBayan\r\n"));
    EXPECT_EQ(ogeler(combo), design);

    // The file in OPT is read, in the legacy code page as well.
    yaz(p.path(QStringLiteral("OPT/cbUnvan.txt")), "Dr.\r\nProf. \xD0\xDD\r\n");
    ComboListesiYukle(&combo);
    // The bytes D0 and DD are Ğ and İ in Windows-1254 and do not form valid UTF-8, so reading the
    // file as UTF-8 alone would not give this text. The earlier items are gone: loading replaces
    // the list.
    EXPECT_EQ(ogeler(combo), (QStringList{QStringLiteral("Dr."), QStringLiteral("Prof. Ğİ")}));

    // A file only in the program folder is copied into OPT; ".txt" is added to a name
    // that lacks it, also to one ending in ".TXT".
    yaz(p.path(QStringLiteral("Diller.txt")), "TR\nEN\n");
    ComboListesiYukle(&combo, QStringLiteral("Diller"));
    EXPECT_EQ(ogeler(combo), (QStringList{QStringLiteral("TR"), QStringLiteral("EN")}));
    // The copy keeps the bytes as they are: the line ends stay LF, while a file made from the
    // design-time items gets CR LF.
    EXPECT_EQ(icerik(p.path(QStringLiteral("OPT/Diller.txt"))), QByteArray("TR\nEN\n"));
    // The items are set back to the design-time ones, since no file of the next name exists and
    // the list itself will be written out.
    combo.clear();
    combo.addItems(design);
    ComboListesiYukle(&combo, QStringLiteral("Eski.TXT"));
    EXPECT_TRUE(QFile::exists(p.path(QStringLiteral("OPT/Eski.TXT.txt"))));

    // A file that exists but cannot be read is reported and never overwritten.
    QDir().mkpath(p.path(QStringLiteral("OPT/Bozuk.txt")));
    // A folder under the file's name stands for the unreadable file. It exists, yet cannot be read
    // as a text, whatever rights the test runs with.
    combo.clear();
    combo.addItems(design);
    ComboListesiYukle(&combo, QStringLiteral("Bozuk.txt"));
    EXPECT_EQ(ogeler(combo), design);
    EXPECT_TRUE(QFileInfo(p.path(QStringLiteral("OPT/Bozuk.txt"))).isDir());
    // One message for the whole test, so the earlier loads, including those that had to create a
    // file, told nothing.
    ASSERT_EQ(p.sink().messages().size(), 1);
    EXPECT_TRUE(p.sink().messages().first().startsWith(QStringLiteral("Seçenek dosyası okunamadı: ")));
}

TEST(GridSatirRenklendir, OddRecordsOnTheWindowColourEvenOnesOnLightGrey)
{
    const QPalette palette = QGuiApplication::palette();
    // With painted false no colours are expected at all, and background is then left empty and not
    // compared.
    struct Row {
        const char *fault;
        int record;
        bool selected;
        bool painted;
        QColor background;
    };
    const Row rows[] = {
        {"odd_record_on_window_colour", 3, false, true, palette.color(QPalette::Base)},
        {"even_record_on_light_grey", 4, false, true, QColor(230, 230, 230)},
        {"no_record_number_on_light_grey", 0, false, true, QColor(230, 230, 230)},
        {"selected_row_keeps_the_grid_colours", 3, true, false, {}},
    };
    for (const Row &row : rows) {
        const auto colours = GridSatirRenklendir(row.record, row.selected);
        // The check comes before any access to the value; a mismatch ends the whole test, not just
        // this row.
        ASSERT_EQ(colours.has_value(), row.painted) << row.fault;
        if (!colours)
            continue;
        EXPECT_EQ(colours->zemin, row.background) << row.fault;
        EXPECT_EQ(colours->yazi, palette.color(QPalette::Text)) << row.fault;
    }
}

TEST(DesktopHandoff, CommandsComeFromTheInstallationSettingsAndNeverAShell)
{
    TestProgram p;
    const QString out = p.path(QStringLiteral("editor.out"));
    // The blank in the program's path is deliberate: the setting has to quote the path, and the
    // quoted part must stay one word while --yeni-pencere becomes a separate argument.
    const QString editor = p.path(QStringLiteral("bin/my editor"));
    ArgumentRecorderYaz(editor, out);
    kurulumAyari(p, QStringLiteral("Masaustu"), QStringLiteral("Metin Duzenleyici"),
                 QLatin1Char('"') + editor + QStringLiteral("\" --yeni-pencere"));

    // Shell syntax in a file name stays part of the one argument.
    const QString file = p.path(QStringLiteral("Tsr/rapor; touch x $(id).LST"));
    NotePadAc(file);
    EXPECT_EQ(ArgumentRecorderOku(out), (QStringList{QStringLiteral("--yeni-pencere"), file}));
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("x"))));
    EXPECT_TRUE(p.sink().messages().isEmpty());

    // A relative path reaches the program as an absolute one, so it never reads as an option.
    QFile::remove(out);
    // The current folder belongs to the whole process, so it is changed only around the call and
    // set back before the check.
    const QString before = QDir::currentPath();
    QDir::setCurrent(p.folder());
    NotePadAc(QStringLiteral("-rf"));
    QDir::setCurrent(before);
    EXPECT_EQ(ArgumentRecorderOku(out), (QStringList{QStringLiteral("--yeni-pencere"), p.path(QStringLiteral("-rf"))}));
}

TEST(DesktopHandoff, TheCalculatorIsTheFirstOneOnThePathAndAMissingProgramIsTold)
{
    TestProgram p;
    // Changing PATH affects the whole process. The old value is put back further down, before the
    // ASSERT that could leave the test early.
    const QByteArray oldPath = qgetenv("PATH");
    const QString out = p.path(QStringLiteral("calc.out"));
    ArgumentRecorderYaz(p.path(QStringLiteral("bin/galculator")), out);
    ArgumentRecorderYaz(p.path(QStringLiteral("bin/xcalc")), p.path(QStringLiteral("xcalc.out")));
    qputenv("PATH", p.path(QStringLiteral("bin")).toUtf8());

    HesapMakinesiAc();
    EXPECT_EQ(ArgumentRecorderOku(out), QStringList{QString()}) << "started without arguments";
    EXPECT_FALSE(QFile::exists(p.path(QStringLiteral("xcalc.out")))) << "galculator comes before xcalc";

    // No opener on the PATH and none configured; a setting naming a missing program.
    NotePadAc(p.path(QStringLiteral("a.txt")));
    // The galculator from above is still on the PATH, but the configured program comes first, and
    // its absence is told under the setting's name.
    kurulumAyari(p, QStringLiteral("Masaustu"), QStringLiteral("Hesap Makinesi"), QStringLiteral("/yok/hesap"));
    HesapMakinesiAc();
    qputenv("PATH", oldPath);
    const QStringList said = p.sink().messages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Metin düzenlemek için bir program bulunamadı."))) << said[0].toStdString();
    EXPECT_TRUE(said[1].contains(QStringLiteral("\"Hesap Makinesi\""))) << said[1].toStdString();
}

TEST(RaporErisimKodu, OnlyTheConfiguredCodeIsAccepted)
{
    TestProgram p;
    EXPECT_FALSE(RaporErisimKoduDogru(QString())) << "no code configured accepts nothing, not even an empty answer";
    EXPECT_FALSE(RaporErisimKoduDogru(QStringLiteral("4968")));
    // The code is set after two refused calls, so an answer remembered from those calls would fail
    // the next check.
    kurulumAyari(p, QStringLiteral("Raporlar"), QStringLiteral("Rapor Erisim Kodu"), QStringLiteral("4968"));
    EXPECT_TRUE(RaporErisimKoduDogru(QStringLiteral("4968")));
    // A longer text that begins with the right code is refused: the whole text has to match.
    EXPECT_FALSE(RaporErisimKoduDogru(QStringLiteral("49680")));
    EXPECT_FALSE(RaporErisimKoduDogru(QString()));
}

TEST(FtpAktarimi, UnregisteredTransfersSayTheyAreNotAvailable)
{
    TestProgram p;
    EXPECT_FALSE(FTPdenDosyalariIndir(QStringLiteral("FR3/A.fr3"), QString()));
    EXPECT_FALSE(FTPyeDosyalariYukle(QStringLiteral("FR3/A.fr3"), QString()));
    // Two equal texts, one for each call: a refused transfer is told every time, besides the false
    // result.
    EXPECT_EQ(p.sink().messages(), QStringList(2, QStringLiteral("FTP aktarımı bu programda kullanılamıyor.")));
}

TEST(SubeSec, TheBranchQueryConcatenatesThroughTheDialect)
{
    // The outer commas make only whole codes match: ',M01,' is found at position 1, while a code
    // M0 would be looked for as ',M0,' and not be found.
    const QString list = QStringLiteral(",M01,M03,");
    // An empty list leaves out the WHERE part, so the query offers every branch.
    EXPECT_EQ(SubeSecimSorgusu(SqlDialect::forEngine(DbEngine::SqlServer), QString()),
              QStringLiteral("SELECT SUBEKODU + ' ' + SUBEADI FROM SUBELER "));
    EXPECT_EQ(SubeSecimSorgusu(SqlDialect::forEngine(DbEngine::SqlServer), list),
              QStringLiteral("SELECT SUBEKODU + ' ' + SUBEADI FROM SUBELER WHERE CHARINDEX(',' + SUBEKODU + ','"
                             ",',M01,M03,')>0"));
    // The list goes in as given, without added commas, and its quote is doubled so that the
    // literal does not end early.
    EXPECT_EQ(SubeSecimSorgusu(SqlDialect::forEngine(DbEngine::Sqlite), QStringLiteral("O'1")),
              QStringLiteral("SELECT SUBEKODU || ' ' || SUBEADI FROM SUBELER WHERE CHARINDEX(',' || SUBEKODU || ','"
                             ",'O''1')>0"));
}
