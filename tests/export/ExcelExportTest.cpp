/*
 * Exports small in-memory datasets to workbooks and reads the saved files back cell by cell with
 * XlsxReadBack. Two plain tests cover the column letter and sheet name helpers; the others go
 * through ExceleAktar or DogrudanExceleAktar, which return the path that is then opened for
 * reading. Settings and global switches must be in place before the export call. The row plan
 * shared by the tests is heading in rows 1 to 3, column titles in row 5, data from row 6 and the
 * sums directly below. Whether the file was shown is judged by the fixture's openedList().
 */
#include "ExportFixture.h"
#include "TestDay.h"
#include "XlsxReadBack.h"

#include "sdm/EFCreateError.h"
#include "sdm/ExcelExport.h"
#include "sdm/Settings.h"
#include "sdm/TFSDM.h"

#include <QDate>
#include <QFile>

namespace {

// Days since 30 December 1899, the form in which a workbook stores a date: 2 March 2024 gives
// 45353. TestDay receives this function to turn its own dates into the same form as the stamp read
// from the sheet.
double serialOf(QDate day)
{
    return QDate(1899, 12, 30).daysTo(day);
}

} // namespace

// The letters count without a zero digit: 26 is Z, 27 starts again at AA, and 702 = 26 * 26 + 26
// is ZZ, the last two-letter column. Numbers below 1 give A and numbers above 702 give ZZ, so a
// caller gets a usable column even for an index out of range.
TEST(ExcelKolonHarfi, LettersInTheWorkbooksOrderAndClampsOutsideIt)
{
    const struct {
        int n;
        const char *letters;
    } cases[] = {{1, "A"},  {26, "Z"},  {27, "AA"}, {52, "AZ"}, {53, "BA"},
                 {702, "ZZ"}, {0, "A"}, {-3, "A"}, {703, "ZZ"}, {5000, "ZZ"}};
    for (const auto &c : cases)
        EXPECT_EQ(ExcelKolonHarfi(c.n), QString::fromLatin1(c.letters)) << c.n;
}

TEST(ExcelTemizBaslik, DropsTheTwelveCharactersASheetNameCannotHoldAndCutsTo30)
{
    // The second title holds each of the twelve characters once between the letters a to m, so one
    // that slipped through would show at its place. The third has nothing to drop and is cut after
    // "ve", its 30th character; the Turkish letters count as one each, although they take two
    // bytes in UTF-8.
    const struct {
        const char *title;
        const char *clean;
    } cases[] = {
        {"Gelir:Gider/2024", "GelirGider2024"},
        {"a,b\\c/d*e[f]g?h(i)j:k\"l'm", "abcdefghijklm"},
        {"Yıllık Satış Raporu Şubeler ve Departmanlar", "Yıllık Satış Raporu Şubeler ve"},
        {"Öğrenci: (İkinci) Dönem", "Öğrenci İkinci Dönem"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExcelTemizBaslik(QString::fromUtf8(c.title)), QString::fromUtf8(c.clean)) << c.title;
}

TEST_F(ExportTest, TheWorkbookHasTheHeadingTheVisibleColumnsTheDataAndTheSums)
{
    // Made before the export runs. The stamp read from the sheet is later passed to expected(),
    // which returns the serial it has to equal.
    const TestDay day;
    // GIZLI is hidden and stands second, so the fields after it move one column to the left: ADI
    // lands in B, TARIH in C and TUTAR in D. Four visible fields make D the last column of the
    // heading.
    auto ds = dataSet({{QStringLiteral("KODU"), TFieldType::ftWideString, true, QStringLiteral("Kod")},
                       {QStringLiteral("GIZLI"), TFieldType::ftWideString, false},
                       {QStringLiteral("ADI"), TFieldType::ftWideString, true, QStringLiteral("Adı")},
                       {QStringLiteral("TARIH"), TFieldType::ftDate},
                       {QStringLiteral("TUTAR"), TFieldType::ftFloat}},
                      {{QStringLiteral("A1"), QStringLiteral("x"), QStringLiteral("Şükrü"), QDate(2024, 3, 1), 10.5},
                       {QStringLiteral("A2"), QStringLiteral("y"), QStringLiteral("Ayşe"), QDate(2024, 3, 2), 20.25}});

    // The file and sheet names lose the colon and the slash but keep the outer spaces, whereas the
    // title read back from A3 keeps its punctuation and has no outer spaces.
    const QString path = ExceleAktar(*ds, QStringLiteral("  Gelir: Gider/Mart  "));
    EXPECT_EQ(path, exportFolder() + QStringLiteral("  Gelir GiderMart  .xlsx"));
    XlsxReadBack book(path);
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("  Gelir GiderMart  ")});

    // Heading: the product word, the company, today's date and the time over the fourth
    // (the last visible) column, the title merged across.
    EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("Corvana"));
    EXPECT_EQ(book.text(QStringLiteral("A2")), QStringLiteral("Deniz Otel"));
    // Read once and used on both sides of the comparison, since the expected day is worked out
    // from the stamp itself.
    const double stamped = book.number(QStringLiteral("D1"));
    EXPECT_EQ(stamped, day.expected(stamped, serialOf));
    EXPECT_EQ(book.style(QStringLiteral("D1")).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(book.style(QStringLiteral("D1")).align, QStringLiteral("right"));
    // Checked by presence first, because a time of exactly 0 is valid and could not be told from
    // an absent cell by its number alone.
    ASSERT_TRUE(book.has(QStringLiteral("D2"))) << "the time of the export";
    EXPECT_GE(book.number(QStringLiteral("D2")), 0.0) << "midnight is 0";
    EXPECT_LT(book.number(QStringLiteral("D2")), 1.0);
    EXPECT_EQ(book.style(QStringLiteral("D2")).numberFormat, QStringLiteral("hh:mm:ss"));
    EXPECT_FALSE(book.has(QStringLiteral("E1")));
    EXPECT_FALSE(book.has(QStringLiteral("E2")));
    EXPECT_EQ(book.style(QStringLiteral("A1")).fontSize, 8);
    EXPECT_EQ(book.merges(), QStringList{QStringLiteral("A3:D3")});
    EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral("Gelir: Gider/Mart"));
    EXPECT_EQ(book.style(QStringLiteral("A3")).fontSize, 14);
    EXPECT_EQ(book.style(QStringLiteral("A3")).fontColour, QStringLiteral("FF000080"));
    EXPECT_EQ(book.style(QStringLiteral("A3")).align, QStringLiteral("center"));

    // Column titles of the visible fields only, on row 5, in the suite's colours.
    EXPECT_EQ(book.text(QStringLiteral("A5")), QStringLiteral("Kod"));
    EXPECT_EQ(book.text(QStringLiteral("B5")), QStringLiteral("Adı"));
    EXPECT_EQ(book.text(QStringLiteral("C5")), QStringLiteral("TARIH"));
    EXPECT_EQ(book.text(QStringLiteral("D5")), QStringLiteral("TUTAR"));
    EXPECT_FALSE(book.has(QStringLiteral("E5")));
    const XlsxReadBack::Style title = book.style(QStringLiteral("A5"));
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fontColour, QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(title.fill, QStringLiteral("FF004080"));
    EXPECT_EQ(title.border, QStringLiteral("thin"));

    // Data from row 6: texts, real dates and numbers.
    EXPECT_EQ(book.text(QStringLiteral("B6")), QStringLiteral("Şükrü"));
    // C7 is the date of the second record: row 6 + 1, third visible field. It has to be a serial
    // number with a date format, not a text that looks like a date.
    EXPECT_EQ(book.number(QStringLiteral("C7")), QDate(1899, 12, 30).daysTo(QDate(2024, 3, 2)));
    EXPECT_EQ(book.style(QStringLiteral("C7")).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(book.number(QStringLiteral("D6")), 10.5);
    EXPECT_EQ(book.style(QStringLiteral("A6")).fontSize, 8);
    EXPECT_EQ(book.style(QStringLiteral("A6")).fill, QStringLiteral("FFFFFFCC"));

    // The sum row under the data: sums of the numeric columns only.
    EXPECT_EQ(book.number(QStringLiteral("D8")), 30.75);
    EXPECT_TRUE(book.text(QStringLiteral("B8")).isEmpty());
    const XlsxReadBack::Style sum = book.style(QStringLiteral("D8"));
    EXPECT_EQ(sum.fill, QStringLiteral("FF800040"));
    EXPECT_EQ(sum.border, QStringLiteral("double"));
    EXPECT_TRUE(sum.wrap);
    EXPECT_EQ(book.style(QStringLiteral("A8")).fill, QStringLiteral("FF800040"));
    EXPECT_FALSE(book.has(QStringLiteral("A9")));

    // Columns are as wide as their texts.
    EXPECT_GT(book.column(2).width, 0);

    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFile::Permissions())
        << "the export holds guest data";

    // Shown: the desktop opener gets the workbook.
    EXPECT_EQ(ArgumentRecorderOku(openedList()), QStringList{path});
}

TEST_F(ExportTest, AHiddenExportIsSavedAndNotOpened)
{
    const TestDay day;
    // With this setting the workbook is still written and its path returned, but the desktop
    // opener is not started.
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("Exceli acmadan kaydet"), QStringLiteral("1"));
    auto ds = dataSet({{QStringLiteral("KODU")}}, {{QStringLiteral("A")}});
    const QString title = QStringLiteral("Konaklama Listesi Şubeler ve Departmanlar 2024");   // 46 characters
    const QString path = ExceleAktar(*ds, title);
    // The first 30 characters, "Konaklama Listesi Şubeler ve D", name both the file and the sheet.
    // Cell A3 has no such limit and keeps all 46.
    EXPECT_EQ(path, exportFolder() + title.left(30) + QStringLiteral(".xlsx"));
    XlsxReadBack book(path);
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList{title.left(30)});
    // One column: the date and time in A, the title in A3 without a merge.
    const double stamped = book.number(QStringLiteral("A1"));
    EXPECT_EQ(stamped, day.expected(stamped, serialOf));
    EXPECT_TRUE(book.merges().isEmpty());
    EXPECT_EQ(book.text(QStringLiteral("A3")), title);
    EXPECT_FALSE(QFile::exists(openedList()));
}

TEST_F(ExportTest, TheDirectExportSpansAllFieldsNamesItsSheetCorvanaAndClosesQ)
{
    const TestDay day;
    // Stored with ParamYaz under a key spelled with Turkish letters, unlike the PCParamYaz key of
    // the hidden export above. The two spellings are separate keys and must not be merged.
    ParamYaz(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"), QStringLiteral("1"));
    // Opened beforehand so that the check at the end means something: q is active when the export
    // starts and has to be closed when it returns.
    FSDM->q->setCommandText(QStringLiteral("SELECT 1 AS X"));
    FSDM->q->Open();
    auto ds = dataSet({{QStringLiteral("A")},
                       {QStringLiteral("B")},
                       {QStringLiteral("C"), TFieldType::ftWideString, false},
                       {QStringLiteral("D")},
                       {QStringLiteral("E"), TFieldType::ftInteger}},
                      {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), 7}});

    const QString path = DogrudanExceleAktar(*ds, QStringLiteral("Detay: Folyo"));
    EXPECT_EQ(path, exportFolder() + QStringLiteral("Detay Folyo.xlsx"));
    XlsxReadBack book(path);
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("Corvana")});
    // All five fields count for the heading, hidden C included, so the date is in E1 and the title
    // is merged over A3:E3. The data skips C and ends in column D, which is why D1 is empty while
    // D6 holds the value of field E.
    const double stamped = book.number(QStringLiteral("E1"));
    EXPECT_EQ(stamped, day.expected(stamped, serialOf));
    EXPECT_TRUE(book.has(QStringLiteral("E2")));
    EXPECT_FALSE(book.has(QStringLiteral("D1")));
    EXPECT_EQ(book.merges(), QStringList{QStringLiteral("A3:E3")});
    // The rows hold the four visible fields.
    EXPECT_EQ(book.text(QStringLiteral("C5")), QStringLiteral("D"));
    EXPECT_EQ(book.number(QStringLiteral("D6")), 7);
    EXPECT_EQ(book.number(QStringLiteral("D7")), 7);
    EXPECT_FALSE(FSDM->q->Active());
    EXPECT_FALSE(QFile::exists(openedList()));
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsAnErrorNamingItAndLeavesNothingBehind)
{
    auto ds = dataSet({{QStringLiteral("KODU")}}, {{QStringLiteral("A")}});
    // A folder where the file should go.
    ASSERT_TRUE(QDir().mkpath(exportFolder() + QStringLiteral("Liste.xlsx")));
    // A directory with the target's name makes creating the file fail without touching
    // permissions. Both formats get one, the CSV name in capitals because that export upper-cases
    // it.
    ASSERT_TRUE(QDir().mkpath(exportFolder() + QStringLiteral("LISTE.csv")));
    try {
        ExceleAktar(*ds, QStringLiteral("Liste"));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.message().contains(exportFolder() + QStringLiteral("Liste.xlsx"))) << e.what();
    }
    // The same dataset and title now take the CSV path, so the second attempt meets the other
    // directory.
    PCParamYaz(QStringLiteral("Excel"), QStringLiteral("CSV formatinda kaydet"), QStringLiteral("1"));
    try {
        ExceleAktar(*ds, QStringLiteral("Liste"));
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.message().contains(exportFolder() + QStringLiteral("LISTE.csv"))) << e.what();
    }
    // Just the two directories made above may remain. Hidden entries are listed as well, so a
    // temporary file left under a name with a leading dot would be noticed.
    EXPECT_EQ(QDir(exportFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("LISTE.csv"), QStringLiteral("Liste.xlsx")}));
    EXPECT_FALSE(QFile::exists(openedList()));
}

TEST_F(ExportTest, WithoutBackgroundColoursTheTitlesStayReadable)
{
    // This switch is a global variable read during the export, not a stored setting, so it
    // outlives the test unless it is put back.
    ExcelArkaPlanRenkleri = false;
    auto ds = dataSet({{QStringLiteral("TUTAR"), TFieldType::ftFloat}}, {{5.0}});
    XlsxReadBack book(ExceleAktar(*ds, QStringLiteral("Beyaz")));
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once and later
    // tests would then run without colours.
    ExcelArkaPlanRenkleri = true;
    ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
    // With a single record these are the column title, the data row and the sum row. Each needs a
    // white fill and a font that is not white; the title's usual white font would vanish here.
    for (const char *cell : {"A5", "A6", "A7"}) {
        const XlsxReadBack::Style style = book.style(QString::fromLatin1(cell));
        EXPECT_EQ(style.fill, QStringLiteral("FFFFFFFF")) << cell;
        EXPECT_NE(style.fontColour, QStringLiteral("FFFFFFFF")) << cell << ": white on white";
    }
}
