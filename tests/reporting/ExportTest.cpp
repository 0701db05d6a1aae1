/*
 * Exports prepared reports in the supported formats and reads the written files back: raw bytes
 * for CSV and text, cells and styles for workbooks, parsed elements for web pages, and pixels
 * against goldens for pictures. One fixture builds a small guest list from its own table. The
 * other takes over the three-page report of the render goldens, so numbering, page breaks and
 * multi-file output get covered too. A test first changes the design or the query if it needs to,
 * then calls prepare(), then exportReport(); a change made after prepare() would come too late for
 * that export. The failure tests also look at the folder afterwards, since a failed export must
 * leave nothing behind.
 */
#include "GoldenReport.h"

#include "engine/ImageExport.h"
#include "engine/ReportError.h"
#include "engine/ReportExport.h"
#include "engine/TextExport.h"
#include "export/XlsxReader.h"
#include "text/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

using namespace report;

namespace {

// A file that cannot be opened reads as empty, so an export that wrote nothing shows up as a
// mismatch in the comparison of the calling test.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Encodes the expected text. The check inside fails the test when the expectation itself cannot be
// encoded, so a typing mistake here is not taken for a fault of the export.
QByteArray windows1254(const QString &text)
{
    QByteArray bytes;
    EXPECT_TRUE(encodeWindows1254(text, &bytes));
    return bytes;
}

// Everything in the folder, hidden files included: what an export left behind.
QStringList folderEntries(const QString &folder)
{
    // Sorting by name gives the list a fixed order, so it can be compared with a literal list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Guests with Turkish names, one with quotes and one with a semicolon, on one page in a
// fixed-pitch font: title, column captions, a row each and the total.
class GuestListExport : public SalesReport {
protected:
    // Lays out three columns with left edges 0, 200 and 320; the text and workbook tests derive
    // their columns from these. The base SetUp has to run first, because the database, the query
    // and the report used below come from it.
    void SetUp() override
    {
        SalesReport::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE KONUK (ID INTEGER PRIMARY KEY, ADI NVARCHAR(40), TARIH DATETIME, TUTAR FLOAT)"));
        // The rows cover the awkward cases: quotes with a zero amount, a semicolon with a negative
        // amount, and a time of 14:30 that the date format hides. The amounts add up to 1234.5 + 0
        // - 75.25 = 1159.25, the total the tests expect.
        db.Execute(QStringLiteral("INSERT INTO KONUK VALUES (1, 'Şükrü Çağlar', '2024-03-05 00:00:00', 1234.5), "
                                  "(2, 'İsmail \"Usta\" Öztürk', '2023-12-31 00:00:00', 0), "
                                  "(3, 'Gül; Ayşe', '2024-01-15 14:30:00', -75.25)"));
        sales.setCommandText(QStringLiteral("SELECT * FROM KONUK ORDER BY ID"));
        report.setDescription(QStringLiteral("Konuk Listesi"));
        // The last two members are the decimal and the thousands separator, in that order: 1234.5
        // is shown as 1.234,50.
        const DisplayFormat money{FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")};
        const DisplayFormat day{FormatKind::DateTime, QStringLiteral("dd.mm.yyyy"), {}, {}};

        Band *title = band(Kind::ReportTitle, 30);
        // The bold font has to be set after mono(), which sets a plain one and would undo it.
        mono(addText(title, QStringLiteral("Konuk Listesi"), 0, 400))->setFont({QStringLiteral("Courier New"), 10, FontBold, Qt::black});
        Band *header = band(Kind::PageHeader, 20);
        mono(addText(header, QStringLiteral("Adı"), 0, 200));
        mono(addText(header, QStringLiteral("Tarih"), 200, 120));
        mono(addText(header, QStringLiteral("Tutar"), 320, 120))->setHAlign(HAlign::Right);
        Band *data = band(Kind::MasterData, 20);
        mono(addText(data, QStringLiteral("[frDB.\"ADI\"]"), 0, 200));
        mono(addText(data, QStringLiteral("[frDB.\"TARIH\"]"), 200, 120))->setDisplayFormat(day);
        TextObject *amount = mono(addText(data, QStringLiteral("[frDB.\"TUTAR\"]"), 320, 120));
        amount->setHAlign(HAlign::Right);
        amount->setDisplayFormat(money);
        Band *summary = band(Kind::ReportSummary, 20);
        mono(addText(summary, QStringLiteral("Toplam"), 0, 200));
        // The sum names its band as MasterData1, the name the data band above has to carry. With
        // another name the expression would not compile.
        TextObject *total = mono(addText(summary, QStringLiteral("[SUM(<frDB.\"TUTAR\">, MasterData1)]"), 320, 120));
        total->setHAlign(HAlign::Right);
        total->setDisplayFormat(money);
    }

    // Gives a text the fixed-pitch font the column arithmetic relies on and keeps it on one line.
    // It returns the same object so that calls can be chained; a setting that differs from these
    // two must follow it.
    static TextObject *mono(TextObject *t)
    {
        t->setFont({QStringLiteral("Courier New"), 10, 0, Qt::black});
        t->setWordWrap(false);
        return t;
    }

    QString file(const QString &name) const { return dir.filePath(name); }
};

TEST_F(GuestListExport, CsvHoldsTheShownTextsInWindows1254QuotedOnlyWhereNeeded)
{
    const auto prepared = prepare();
    const ExportResult result = exportReport(*prepared, ExportFormat::Csv, file(QStringLiteral("konuk.csv")));
    EXPECT_EQ(result.files, QStringList{file(QStringLiteral("konuk.csv"))});
    EXPECT_EQ(result.replacedCharacters, 0);
    const QByteArray bytes = contentOf(file(QStringLiteral("konuk.csv")));
    // Each line has three fields, so the title and the total keep their separators where a column
    // has no text. A field is quoted only if it holds a quote or a semicolon, and a quote inside
    // is doubled: "Usta" becomes ""Usta"". Amounts and dates appear as formatted, so the 14:30 of
    // the third guest is gone.
    EXPECT_EQ(bytes, windows1254(QStringLiteral("Konuk Listesi;;\r\n"
                                                "Adı;Tarih;Tutar\r\n"
                                                "Şükrü Çağlar;05.03.2024;1.234,50\r\n"
                                                "\"İsmail \"\"Usta\"\" Öztürk\";31.12.2023;0,00\r\n"
                                                "\"Gül; Ayşe\";15.01.2024;-75,25\r\n"
                                                "Toplam;;1.159,25\r\n")));
    // The expectation above goes through encodeWindows1254 itself. Spelling one byte by hand
    // catches an encoder that is wrong on both sides of that comparison.
    EXPECT_TRUE(bytes.startsWith("Konuk Listesi;;\r\nAd\xFD;")) << "dotless ı is 0xFD in Windows-1254, not UTF-8";
}

TEST_F(GuestListExport, TextIsFixedPitchLinesWithoutMarginOrWideGaps)
{
    const auto prepared = prepare();
    exportReport(*prepared, ExportFormat::Text, file(QStringLiteral("konuk.txt")));
    // Columns stand where the texts stand on paper (8 units a character of the font), the
    // margin gone and each run of empty columns down to one; right-aligned texts end together.
    const QByteArray text = contentOf(file(QStringLiteral("konuk.txt")));
    // The longest name has 20 characters, so after one blank the dates start at offset 21. They
    // take 10 characters, another blank follows, and the amounts fill offsets 32 to 39. On paper
    // the second column would start at 200 / 8 = 25.
    EXPECT_EQ(text,
              windows1254(QStringLiteral("Konuk Listesi\r\n"
                                         "Adı                  Tarih         Tutar\r\n"
                                         "Şükrü Çağlar         05.03.2024 1.234,50\r\n"
                                         "İsmail \"Usta\" Öztürk 31.12.2023     0,00\r\n"
                                         "Gül; Ayşe            15.01.2024   -75,25\r\n"
                                         "Toplam                          1.159,25\r\n")))
        << decodeWindows1254(text).toStdString();
}

TEST_F(GuestListExport, TextThatWrapsOnPaperWrapsInTheTextFile)
{
    // SetUp adds the summary last, so last() is the band with the total. The note starts at 460,
    // to the right of the amount box, which ends at 320 + 120 = 440.
    Band *summary = page->bands().last();
    TextObject *note = mono(addText(summary, QStringLiteral("Bu liste üç konuğu gösterir"), 460, 100));
    // mono() switches wrapping off, so it has to be switched on again afterwards.
    note->setWordWrap(true);
    const auto prepared = prepare();
    const QStringList lines = reportText(*prepared).split(QStringLiteral("\r\n"));
    // The box holds 12 characters of the font: the words go on at the same column.
    const auto at = [&](const QString &words) {
        // The note is the rightmost text, so its words end their line, and the line's length less
        // theirs is the column where they start.
        for (const QString &line : lines)
            if (line.endsWith(words))
                return line.size() - words.size();
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs. Two missing words would compare equal as -1, but the check of the whole first
        // line below fails in that case.
        return qsizetype(-1);
    };
    // 100 units hold 12 characters. "Bu liste üç" has 11, and "konuğu gösterir" would need 15, so
    // the note takes three lines.
    EXPECT_TRUE(lines.contains(QStringLiteral("Toplam                          1.159,25 Bu liste üç")));
    EXPECT_EQ(at(QStringLiteral("konuğu")), at(QStringLiteral("Bu liste üç")));
    EXPECT_EQ(at(QStringLiteral("gösterir")), at(QStringLiteral("Bu liste üç")));
}

TEST_F(GuestListExport, WorkbookCellsKeepNumbersAndDatesInTheirKinds)
{
    const auto prepared = prepare();
    exportReport(*prepared, ExportFormat::Xlsx, file(QStringLiteral("konuk.xlsx")));
    XlsxReader reader(file(QStringLiteral("konuk.xlsx")));
    ASSERT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Konuk Listesi")});
    const XlsxSheet sheet = reader.sheet(0);

    // The values are those of the table, not the shown texts: B5 keeps its 14:30 although its
    // format shows only the date, and C3 is the number 1234.5 rather than 1.234,50. The number
    // format travels separately in the cell's style.
    const struct {
        const char *ref;
        QVariant value;
        const char *format;  // the cell's number format; "" for text
    } cells[] = {
        {"A1", QStringLiteral("Konuk Listesi"), ""},
        {"A2", QStringLiteral("Adı"), ""},
        {"C2", QStringLiteral("Tutar"), ""},
        {"A3", QStringLiteral("Şükrü Çağlar"), ""},
        {"B3", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "dd.mm.yyyy"},
        {"C3", 1234.5, "#,##0.00"},
        {"A4", QStringLiteral("İsmail \"Usta\" Öztürk"), ""},
        {"C4", 0.0, "#,##0.00"},
        {"B5", QDateTime(QDate(2024, 1, 15), QTime(14, 30)), "dd.mm.yyyy"},
        {"C5", -75.25, "#,##0.00"},
        {"A6", QStringLiteral("Toplam"), ""},
        {"C6", 1159.25, "#,##0.00"},
    };
    for (const auto &c : cells) {
        // A reference without a cell yields a default cell, whose value then fails the comparison
        // below under that reference's name.
        const XlsxCell cell = sheet.cells.value(QString::fromLatin1(c.ref));
        EXPECT_EQ(cell.value, c.value) << c.ref;
        // An empty format string skips the check, so nothing is asserted about the number format
        // of text cells.
        if (*c.format) {
            EXPECT_EQ(reader.styles().value(cell.style).numberFormat, QString::fromLatin1(c.format)) << c.ref;
        }
    }
    // Title, captions, three guests and the total make six rows; the left edges 0, 200 and 320
    // make three columns.
    EXPECT_EQ(sheet.rowCount, 6) << "one row per row of a printed band";
    EXPECT_EQ(sheet.columnCount, 3) << "one column per left edge";
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("B6"))) << "no cell where the band has no text";
    EXPECT_TRUE(reader.styles().value(sheet.cells.value(QStringLiteral("A1")).style).bold);
    EXPECT_EQ(reader.styles().value(sheet.cells.value(QStringLiteral("C3")).style).align, QStringLiteral("right"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A3")).type, QStringLiteral("inlineStr"))
        << "written in constant-memory mode, which keeps texts in their rows";
}

TEST_F(GuestListExport, AnXlsNameGetsTheSameWorkbook)
{
    const auto prepared = prepare();
    // The format argument decides what is written, not the suffix. The total in C6 serves as the
    // sample that the content is the same workbook.
    exportReport(*prepared, ExportFormat::Xlsx, file(QStringLiteral("konuk.xls")));
    XlsxReader reader(file(QStringLiteral("konuk.xls")));
    ASSERT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    EXPECT_EQ(reader.sheet(0).cells.value(QStringLiteral("C6")).value, QVariant(1159.25));
}

TEST_F(GuestListExport, CharactersWindows1254LacksAreCountedNotLostSilently)
{
    // The alias keeps the field name ADI, which the report's text refers to. The check mark is
    // added to the three names only, so three replacements are expected in either format.
    sales.setCommandText(QStringLiteral("SELECT ID, ADI || ' ✓' AS ADI, TARIH, TUTAR FROM KONUK ORDER BY ID"));
    const auto prepared = prepare();
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Text}) {
        // Both formats write to the same name without a suffix, so the second export has to
        // replace the file of the first.
        const ExportResult result = exportReport(*prepared, format, file(QStringLiteral("isaretli")));
        EXPECT_EQ(result.replacedCharacters, 3) << int(format);
        // The check mark arrives as a question mark. The literal is broken before the "a" because
        // a hexadecimal escape takes in all hexadecimal digits that follow: \xC7a would be read as
        // one escape.
        EXPECT_TRUE(contentOf(file(QStringLiteral("isaretli"))).contains("\xDE\xFC" "kr\xFC \xC7" "a\xF0lar ?"));
    }
}

TEST_F(GuestListExport, ATargetThatCannotBeWrittenIsNamedAndNothingIsLeft)
{
    const auto prepared = prepare();
    const QString missing = file(QStringLiteral("yok/konuk"));
    // Going through exportFormats() brings a newly added format into this test by itself. The
    // guest list fits on one page, so picture formats use the target name without a page number
    // and the message can be searched for it.
    for (const ExportFormatInfo &info : exportFormats()) {
        const QString target = missing + QLatin1Char('.') + info.suffix;
        try {
            exportReport(*prepared, info.format, target);
            // ADD_FAILURE records the fault and lets the loop go on, so the remaining formats are
            // still tried.
            ADD_FAILURE() << info.caption.toStdString() << " wrote into a folder that does not exist";
        } catch (const ReportError &e) {
            EXPECT_TRUE(e.message().contains(target)) << e.message().toStdString();
        }
    }

    // A target that is a folder: refused before anything of the export is written.
    const QString folder = file(QStringLiteral("cikti"));
    // mkpath creates a folder that bears the name of the target file, inside a folder of its own,
    // so the listing below has exactly one entry if the exports clean up.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/konuk.html")));
    EXPECT_THROW(exportReport(*prepared, ExportFormat::Html, folder + QStringLiteral("/konuk.html")), ReportError);
    EXPECT_THROW(exportReport(*prepared, ExportFormat::Xlsx, folder + QStringLiteral("/konuk.html")), ReportError);
    EXPECT_EQ(folderEntries(folder), QStringList{QStringLiteral("konuk.html")}) << "no temporary file is left";
}

// The report of the render goldens: three pages, a picture, every drawn kind.
class PagedExport : public golden::GoldenRender {
protected:
    QString file(const QString &name) const { return dir.filePath(name); }
};

TEST_F(PagedExport, PicturesOfThePagesMatchTheirGoldens)
{
    if (qEnvironmentVariableIsSet("CORVANA_REWRITE_GOLDENS"))
        GTEST_SKIP() << "the render test writes the goldens";
    const auto prepared = prepare();
    ASSERT_EQ(prepared->pages.size(), 3u);
    // All four formats are compared with the same PNG goldens; only the allowed difference varies.
    const struct {
        ExportFormat format;
        const char *name;
        int levels;  // JPEG loses detail at every edge
    } formats[] = {{ExportFormat::Png, "satis.png", golden::kAllowedLevels},
                   {ExportFormat::Bmp, "satis.bmp", golden::kAllowedLevels},
                   {ExportFormat::Tiff, "satis.tif", golden::kAllowedLevels},
                   {ExportFormat::Jpeg, "satis.jpg", 96}};
    for (const auto &f : formats) {
        const QString path = file(QString::fromLatin1(f.name));
        const QStringList files = exportReport(*prepared, f.format, path).files;
        // The indexing below needs three files, so a wrong count ends the test here.
        ASSERT_EQ(files.size(), 3) << f.name;
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(files[page], pageImagePath(path, page, 3));
            // Checks the naming without relying on pageImagePath: pages count from 0 in the code
            // and from 1 in the name, so page 0 of satis.png is satis_1.png.
            EXPECT_TRUE(files[page].endsWith(QStringLiteral("_%1.%2").arg(page + 1).arg(QFileInfo(path).suffix())));
            const QImage image(files[page]);
            ASSERT_FALSE(image.isNull()) << files[page].toStdString();
            golden::expectMatchesGolden(image, QStringLiteral("sales-page%1.png").arg(page + 1), f.levels);
        }
    }
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("satis.png")))) << "pages are numbered when there are several";
}

TEST_F(PagedExport, APageTargetThatIsAFolderLeavesNoPageWritten)
{
    const auto prepared = prepare();
    const QString path = file(QStringLiteral("satis.png"));
    // Index 1 is the second page, so the obstacle stands between a page that could already have
    // been written and one still to come.
    ASSERT_TRUE(QDir().mkpath(pageImagePath(path, 1, 3)));
    try {
        exportReport(*prepared, ExportFormat::Png, path);
        ADD_FAILURE() << "wrote over a folder";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(pageImagePath(path, 1, 3))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(pageImagePath(path, 0, 3))) << "the first page waits for the others";
    EXPECT_FALSE(QFile::exists(pageImagePath(path, 2, 3)));
    // The fixture's folder may hold other files, so only names with a leading dot, as a temporary
    // file would have, count as leftovers.
    for (const QString &entry : folderEntries(dir.path()))
        EXPECT_FALSE(entry.startsWith(QLatin1Char('.'))) << entry.toStdString() << " was left";
}

TEST_F(PagedExport, TheWebPageHoldsEveryPageAsABlockWithItsTextsInOrder)
{
    const auto prepared = prepare();
    const QString path = file(QStringLiteral("satis.html"));
    const QStringList files = exportReport(*prepared, ExportFormat::Html, path).files;
    ASSERT_EQ(files.size(), 2) << "the page and the one picture it uses";
    EXPECT_EQ(files[0], path);

    // An XML reader takes the page, so the export must write well-formed XML: an unclosed tag or a
    // bare ampersand ends the loop with an error, which is asserted below.
    QXmlStreamReader html(contentOf(path));
    QStringList pages;
    QStringList texts;
    QStringList pictures;
    // readElementText() moves the reader to the end of the element and by default reports an error
    // if it meets a child element, so a text block may hold nothing but text.
    while (!html.atEnd()) {
        html.readNext();
        if (!html.isStartElement())
            continue;
        const QString cls = html.attributes().value(QLatin1String("class")).toString();
        if (html.name() == QLatin1String("div") && cls == QLatin1String("page"))
            pages << html.attributes().value(QLatin1String("style")).toString();
        else if (html.name() == QLatin1String("div") && cls == QLatin1String("t"))
            texts << html.readElementText();
        else if (html.name() == QLatin1String("img"))
            pictures << html.attributes().value(QLatin1String("src")).toString();
    }
    ASSERT_FALSE(html.hasError()) << html.errorString().toStdString() << " at line " << html.lineNumber();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("width:793.7px;height:1122.52px"))) << pages[0].toStdString();
    EXPECT_EQ(texts, textsOf(*prepared));
    // The last page shows its total as well, so page counts are resolved by the time the page is
    // written.
    EXPECT_TRUE(texts.contains(QStringLiteral("Sayfa : 3/3")));
    ASSERT_EQ(pictures.size(), 1);
    // The picture's source is the bare file name, so the link is relative to the page and holds
    // when both files are moved together.
    EXPECT_EQ(QFileInfo(files[1]).fileName(), pictures[0]);
    EXPECT_EQ(QImage(files[1]).size(), QSize(64, 64));
}

TEST_F(PagedExport, TheWorkbookBreaksBeforeEveryPageAndKeepsTheTextsLooks)
{
    const auto prepared = prepare();
    exportReport(*prepared, ExportFormat::Xlsx, file(QStringLiteral("satis.xlsx")));
    XlsxReader reader(file(QStringLiteral("satis.xlsx")));
    const XlsxSheet sheet = reader.sheet(0);
    ASSERT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    // Three pages need two breaks, and front() below needs at least one. A break is given as the
    // number of the first row of the new page, which is why that row holds the first column
    // caption.
    ASSERT_EQ(sheet.pageBreaks.size(), 2);
    for (int row : sheet.pageBreaks)
        EXPECT_EQ(sheet.cell(row, 1).raw, QStringLiteral("No")) << "row " << row << " holds the page header";

    // The column captions are white on maroon: the cell keeps both, so they stay readable.
    const XlsxCellStyle caption = reader.styles().value(sheet.cell(sheet.pageBreaks.front(), 1).style);
    // Colours are written as alpha, red, green and blue in hexadecimal, so the leading FF means
    // opaque.
    EXPECT_EQ(caption.fill, QStringLiteral("FF800000"));
    EXPECT_EQ(caption.fontColour, QStringLiteral("FFFFFFFF"));
    EXPECT_TRUE(caption.bold);
}
