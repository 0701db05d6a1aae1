/*
 * Checks DosCiktisiYazdir from the list of lines it is given to the bytes that land in the
 * printer's folder. The fixture supplies a started program with a file printer; a test changes
 * printer settings if it needs to, prints a list and compares jobs() with bytes written out or
 * built by expectedFile. The call changes the list itself, so loops build a new one for each print
 * and look at the last job alone.
 */
#include "DosPrintFixture.h"

#include "sdm/DosOutput.h"
#include "sdm/EFCreateError.h"

#include <QFileInfo>
#include <QMap>

namespace {

const QString kPrinter = QStringLiteral("Nokta");

const QByteArray kRuler = "-----  ----";

using DosOutput = DosPrintFixture;

} // namespace

TEST_F(DosOutput, OneLineWithTheDefaults)
{
    QStringList lines{QStringLiteral("TOPLAM")};
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
    // The condensed print code 0x0f is joined to the first line's text, while the closing form
    // feed 0x0c takes a line of its own. The list shows the same two changes after the call.
    const QByteArray golden("TOPLAM\x0f\r\n\x0c\r\n");
    EXPECT_EQ(jobs(), QList<QByteArray>{golden});
    QFile kept(program.path(QStringLiteral("Temp/Dokum0.Txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the print file stays in Temp";
    EXPECT_EQ(kept.readAll(), golden);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("TOPLAM\x0f"), QStringLiteral("\x0c")}));
}

TEST_F(DosOutput, PagesOf55LinesRepeatTheGivenHeadings)
{
    // Breaks after indexes 54, 108 and 162 of the growing list, which are the report's
    // lines 54, 106 and 158; none after the last line.
    QStringList lines = numberedLines(200);
    EXPECT_TRUE(DosCiktisiYazdir(lines, QStringLiteral("BASLIK"), {}, kPrinter));
    const QByteArray page = breakWithHeadings("BASLIK", "");
    EXPECT_EQ(jobs(), QList<QByteArray>{expectedFile(200, {{54, page}, {106, page}, {158, page}})});
    for (int j : {54, 108, 162})
        EXPECT_TRUE(lines[j].endsWith(QChar(12))) << j;
}

TEST_F(DosOutput, ShortPagesMakeNoBreaks)
{
    // 60 lines would overflow the default page of 55, so a single break in the output would show
    // that one of these lengths had been replaced by the default.
    for (const char *length : {"0", "1", "elli"}) {
        printerSetting(QStringLiteral("DOS Çıktı Satır Sayısı"), QString::fromLatin1(length));
        QStringList lines = numberedLines(60);
        EXPECT_TRUE(DosCiktisiYazdir(lines, QStringLiteral("BASLIK"), {}, kPrinter));
        EXPECT_EQ(jobs().last(), expectedFile(60)) << length;
    }
}

TEST_F(DosOutput, HeadingsFoundFromTheRulerLine)
{
    // Pages of ten lines: a break after every ninth line of the growing list.
    printerSetting(QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("10"));
    const QByteArray headings = breakWithHeadings("L003", kRuler);
    struct Case {
        const char *fault;
        // Index of the line that the ruler replaces; the line above it becomes the first heading.
        int rulerAt;
        QMap<int, QByteArray> after;
    } cases[] = {
        {"ruler_below_the_first_three_lines_gives_the_headings", 4, {{9, headings}, {16, headings}}},
        {"ruler_within_the_first_three_lines_is_no_heading", 2, {{9, "\x0c"}, {18, "\x0c"}}},
        {"heading_above_a_ruler_after_a_break_has_no_form_feed", 10,
         {{9, "\x0c"}, {18, breakWithHeadings("L009", kRuler)}}},
    };
    for (const Case &c : cases) {
        QStringList lines = numberedLines(24);
        lines[c.rulerAt] = QString::fromLatin1(kRuler);
        QByteArray expected = expectedFile(24, c.after);
        // expectedFile knows numbered lines only, so the replaced one, "L004" for a ruler at 4, is
        // swapped for the ruler. The line breaks on both sides keep the match to a whole line.
        const QByteArray rulerLine = "\r\nL" + QByteArray::number(c.rulerAt).rightJustified(3, '0') + "\r\n";
        expected.replace(rulerLine, "\r\n" + kRuler + "\r\n");
        EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
        EXPECT_EQ(jobs().last(), expected) << c.fault;
    }
}

TEST_F(DosOutput, SettingsForCondensedPrintAndTheClosingFormFeed)
{
    // Each setting removes one control code: this one the 0x0f on the first line, the next one the
    // form feed line at the end.
    printerSetting(QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    printerSetting(QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("0"));
    QStringList lines{QStringLiteral("A"), QStringLiteral("B")};
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
    EXPECT_EQ(jobs(), QList<QByteArray>{"A\r\nB\r\n"});
}

TEST_F(DosOutput, TurkishLettersInTheOemCodePage)
{
    QStringList lines{QStringLiteral("ŞİŞLİ ığü €")};
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
    // In the OEM bytes Ş is 9E, İ 98, ı 8D, ğ A7 and ü 81; the euro sign comes out as '?'.
    EXPECT_EQ(jobs(), QList<QByteArray>{"\x9e\x98\x9eL\x98 \x8d\xa7\x81 ?\x0f\r\n\x0c\r\n"});
}

TEST_F(DosOutput, AnEmptyReportPrintsNothing)
{
    QStringList lines;
    // An empty list counts as success, although neither a job nor a print file results.
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
    EXPECT_TRUE(jobs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(program.path(QStringLiteral("Temp/Dokum0.Txt"))));
}

TEST_F(DosOutput, APrintFileThatIsInUseMovesToTheNextNumber)
{
    // A folder in the file's place blocks opening even for root, whom a missing write permission
    // would not stop.
    QDir().mkpath(program.path(QStringLiteral("Temp/Dokum0.Txt"))); // cannot be opened for writing
    QStringList lines{QStringLiteral("A")};
    EXPECT_TRUE(DosCiktisiYazdir(lines, {}, {}, kPrinter));
    EXPECT_TRUE(QFileInfo(program.path(QStringLiteral("Temp/Dokum1.Txt"))).size() > 0);
    EXPECT_EQ(jobs().size(), 1);
}

TEST_F(DosOutput, APrintFileThatCannotBeWrittenFailsBeforeAnythingIsSent)
{
    QFile blocker(program.path(QStringLiteral("Temp")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    QStringList lines{QStringLiteral("A")};
    EXPECT_THROW(DosCiktisiYazdir(lines, {}, {}, kPrinter), EFCreateError);
    EXPECT_TRUE(jobs().isEmpty());
}

TEST_F(DosOutput, AFailedPrintIsShownAndReported)
{
    QStringList lines{QStringLiteral("A")};
    // The fixture makes a folder for Nokta alone, so this printer can't be opened. Such a failure
    // returns false and reports one error, unlike an unwritable print file, which throws.
    EXPECT_FALSE(DosCiktisiYazdir(lines, {}, {}, QStringLiteral("Yok")));
    ASSERT_EQ(program.sink().errors().size(), 1);
    EXPECT_TRUE(program.sink().errors().first().startsWith(QStringLiteral("Error:OpenPrinter!\n")))
        << program.sink().errors().first().toStdString();
    EXPECT_TRUE(jobs().isEmpty());
}
