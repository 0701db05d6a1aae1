/*
 * Checks dot-matrix pages, whose texts stand in a grid of character cells, in the forms they leave
 * the program: text bytes, PDF, drawn image and CSV. The DotMatrixGuests tests prepare the
 * fixture's guest list and compare the outputs with a golden file or with each other. The
 * DotMatrixPage tests build a one-page design with GridDesign, change what the case is about, and
 * read its text form. There a cell is 9.6 by 16 units unless the page sets its own pitch.
 */
#include "DotMatrixGuests.h"
#include "Poppler.h"

#include "engine/Band.h"
#include "engine/DotMatrix.h"
#include "engine/PageRenderer.h"
#include "engine/PdfOutput.h"
#include "engine/ReportExport.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/TextExport.h"
#include "text/CodePage.h"

#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <functional>

using namespace report;

namespace {

// -layout keeps the horizontal places of the texts as blanks, which is what makes columns
// countable; -f and -l with the same number select one page, and the last "-" sends the text to
// standard output.
QStringList pdfLayoutLines(const QString &pdf, int page)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
        .split(QLatin1Char('\n'));
}

// Where each of the texts begins in the first line that holds all of them; -1 when none does.
std::vector<qsizetype> columnsOf(const QStringList &lines, const QStringList &texts)
{
    for (const QString &line : lines) {
        std::vector<qsizetype> at;
        for (const QString &t : texts)
            at.push_back(line.indexOf(t));
        // One missing text rules the line out, so the columns returned belong to a single line.
        if (std::find(at.begin(), at.end(), -1) == at.end())
            return at;
    }
    // The result has one entry for each text even when nothing is found, so that callers can take
    // its front() and compare it whole.
    return std::vector<qsizetype>(size_t(texts.size()), -1);
}

} // namespace

TEST_F(DotMatrixGuests, TheTextFormIsTheGoldenFileByteForByte)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pages.size(), 2u);
    EXPECT_TRUE(isDotMatrix(*pages));
    EXPECT_EQ(pages->notDrawnCount(), 0) << pages->notDrawnText().toStdString();

    const QString path = dir.filePath(QStringLiteral("misafir.txt"));
    const ExportResult written = exportReport(*pages, ExportFormat::Text, path);
    // No character had to be replaced: the code page holds all the letters the guest list uses.
    EXPECT_EQ(written.replacedCharacters, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // When the golden file is being rewritten, goldenText() hands back these very bytes and the
    // comparison holds by itself.
    EXPECT_EQ(bytes, goldenText(bytes));
    EXPECT_EQ(bytes, dotMatrixBytes(*pages)) << "the export and the printer get the same bytes";
    EXPECT_EQ(bytes.count('\f'), 1) << "one form feed between the two pages";
    // The literal is split after the escapes because a hex escape takes in every hex digit that
    // follows: "\xF0" joined to "du" would swallow the d. The name ends after 20 characters, with
    // two blanks before the city.
    EXPECT_TRUE(bytes.contains("\xDE\xFC" "kr\xFC" " G\xFC" "ndo\xF0" "du \xC7" "a\xF0" "la  \xC7" "anakkale"))
        << "Windows-1254, the long name cut at its box";
    // Splitting at \n leaves the \r at a line's end and the form feed before the second page's
    // first line; trimmed() takes both off before the length is measured.
    for (const QByteArray &line : bytes.split('\n'))
        EXPECT_LE(line.trimmed().size(), 70) << "no line beyond the grid's 70 columns: " << line.toStdString();
}

TEST_F(DotMatrixGuests, ThePdfIsFixedPitchAndItsColumnsLineUp)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    const QString pdf = dir.filePath(QStringLiteral("misafir.pdf"));
    writePdf(*pages, pdf);
    // The design asks for Courier New; the font found in the PDF is Liberation Mono.
    EXPECT_TRUE(poppler(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("LiberationMono")))
        << "the fixed-pitch font is embedded";

    // The text form says where every text starts; in the PDF each stands at the same
    // character column relative to the page header's first letter.
    const QStringList expected = dotMatrixText(*pages).split(QLatin1Char('\f')).first().split(QStringLiteral("\r\n"));
    const QStringList shown = pdfLayoutLines(pdf, 1);
    const QList<QStringList> rows = {
        {QStringLiteral("MİSAFİR"), QStringLiteral("Sayfa 1")},
        {QStringLiteral("Adı Soyadı"), QStringLiteral("Şehir"), QStringLiteral("Tutar")},
        {QStringLiteral("Ayşe Işık"), QStringLiteral("İzmir"), QStringLiteral("1.250,50")},
        {QStringLiteral("Şükrü Gündoğdu Çağla"), QStringLiteral("12.500,75")},
        {QStringLiteral("İsmail Yılmaz"), QStringLiteral("Eskişehir"), QStringLiteral("0,00")},
        {QStringLiteral("İyi günler")},
    };
    // The PDF's left margin comes out as blanks. The header's first letter stands in column 0 of
    // the text form, so its column here is the shift of the whole page.
    const qsizetype indent = columnsOf(shown, {QStringLiteral("MİSAFİR")}).front();
    ASSERT_GE(indent, 0) << shown.join(QLatin1Char('\n')).toStdString();
    for (const QStringList &row : rows) {
        const std::vector<qsizetype> want = columnsOf(expected, row);
        std::vector<qsizetype> got = columnsOf(shown, row);
        // The shift is taken off found columns only; a missing text keeps its -1 and fails the
        // comparison plainly.
        for (qsizetype &c : got)
            c = c < 0 ? c : c - indent;
        EXPECT_EQ(got, want) << row.join(QStringLiteral(" | ")).toStdString() << "\n" << shown.join(QLatin1Char('\n')).toStdString();
    }
    // Every amount ends in the amount column's last character, as the text form has it.
    static const QRegularExpression amount(QStringLiteral("\\d,\\d\\d$"));
    // A set holds equal values once, so amounts that all end in the same column leave a single
    // entry.
    QSet<qsizetype> ends;
    for (const QString &line : shown)
        if (amount.match(line).hasMatch())
            ends.insert(line.size() - 1 - indent);
    EXPECT_EQ(ends, QSet<qsizetype>{51}) << "13 amounts, right-aligned in columns 40 to 51";
}

TEST_F(DotMatrixGuests, APageIsDrawnOnItsGridInTheFixedPitchFont)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    const PreparedPage &page = pages->pages.front();
    EXPECT_EQ(page.grid.columns, 70);
    EXPECT_EQ(page.grid.lines, 18);
    for (const PageItem &item : page.items) {
        EXPECT_EQ(item.kind, ItemKind::Text);
        EXPECT_EQ(pages->fonts[item.font].name, QStringLiteral("Courier New"));
        // A Courier character is 0.6 of its size wide: 12 points give 7.2, a tenth of the 72
        // points in an inch.
        EXPECT_DOUBLE_EQ(pages->fonts[item.font].size, 12) << "10 characters to the inch";
    }
    // At 96 dots per inch one unit is one pixel, so the grid's measures can be compared with pixel
    // positions directly.
    const QImage image = renderPage(*pages, 0, 96);
    // With the variable set to a folder, the drawn page is kept there to look at.
    if (qEnvironmentVariableIsSet("CORVANA_KEEP_RENDERS"))
        image.save(QString::fromLocal8Bit(qgetenv("CORVANA_KEEP_RENDERS")) + QStringLiteral("/dotmatrix-page1.png"));
    // Ink stands between the margins only, from the first line's top to the last line's foot.
    const int left = qRound(page.grid.origin.x());
    const int right = qRound(page.grid.origin.x() + page.grid.width());
    // The starting values lie beyond the image's edges, so the first dark pixel replaces them; a
    // blank page leaves inkRight and inkBottom at -1 and fails below.
    int inkLeft = image.width(), inkRight = -1, inkBottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
                inkBottom = std::max(inkBottom, y);
            }
    EXPECT_GE(inkLeft, left);
    EXPECT_LE(inkRight, right);
    // Twenty pixels are about two characters of 9.6, the room left for the gap around the last
    // dash.
    EXPECT_GT(inkRight, right - 20) << "the dashes of the header's line reach the last column";
    EXPECT_GT(inkBottom, qRound(page.grid.height()) - 16) << "the page footer stands on the last line";
}

// A design of one dot-matrix page (70 characters, 18 lines) whose title band holds what a
// case puts there, prepared without data.
struct GridDesign {
    GridDesign()
    {
        page = report.addPage(Kind::DotMatrixPage);
        page->setPaperSize(ReportPage::kCustomPaper);
        // 203.2 mm are 8 inches; less two margins of half an inch, 7 inches of 10 characters give
        // 70 columns. 76.2 mm are 3 inches, or 18 lines at 6 to the inch.
        page->setPaperDimensions(203.2, 76.2);
        page->setMargins(12.7, 0, 12.7, 0);
        title = page->addBand(Kind::ReportTitle);
        title->setHeight(32);
    }

    // Takes places and sizes in cells, fractions and negatives included, and turns them into
    // units: 96 / 10 = 9.6 for a column, 96 / 6 = 16 for a line. Holds only for the default pitch.
    TextObject *text(double column, double line, double columns, const QString &value, double lines = 1)
    {
        auto *t = title->add<TextObject>(Kind::DotMatrixText);
        t->setGeometry(column * 9.6, line * 16, columns * 9.6, lines * 16);
        t->setText(value);
        return t;
    }

    // The text form, or the failure's text.
    QString outcome()
    {
        // A failed run comes back as text with the "error: " prefix, so one table can hold good
        // and bad pages alike.
        ReportPreparation preparation(report);
        if (preparation.run() != PreparationOutcome::Finished)
            return QStringLiteral("error: ") + preparation.errorText();
        return dotMatrixText(*preparation.result());
    }

    Report report;
    // Both point into report and are set by the constructor; a case changes the design through
    // them before outcome() is called.
    ReportPage *page = nullptr;
    Band *title = nullptr;
};

// Unusable grids must stop the preparation with a message, whereas objects that do not fit are cut
// or left out and the rest of the page prints.
TEST(DotMatrixPage, BadPagesAndObjectsOutsideTheGrid)
{
    struct Case {
        // Names the damage the case guards against, not the result: under "a band thinner than
        // half a line vanishes" the text is expected to print.
        const char *fault;
        std::function<void(GridDesign &)> design;
        QString expected;  // the text form, or the start of the error after "error: "
    };
    // One line end. The text form stops after the last line that holds text, so a page with only
    // its first line filled ends here although the grid has 18.
    const QString twoLines = QStringLiteral("\r\n");
    // The error texts follow from the measures: margins of 2 * 101.6 = 203.2 mm use up the paper,
    // 3 mm are about 0.7 of a line and count as 0, and 7 inches of 1e9 characters make 7e+09.
    const QList<Case> cases = {
        {"zero characters per inch divides by zero", [](GridDesign &t) { t.page->setCharactersPerInch(0); },
         QStringLiteral("error: Page1: a dot-matrix page needs characters and lines per inch above 0")},
        {"negative lines per inch makes a negative grid", [](GridDesign &t) { t.page->setLinesPerInch(-6); },
         QStringLiteral("error: Page1: a dot-matrix page needs characters and lines per inch above 0")},
        {"margins as wide as the paper leave no column", [](GridDesign &t) { t.page->setMargins(101.6, 0, 101.6, 0); },
         QStringLiteral("error: Page1: 0 characters and 18 lines fit")},
        {"paper shorter than a line leaves no line", [](GridDesign &t) { t.page->setPaperDimensions(203.2, 3); },
         QStringLiteral("error: Page1: 70 characters and 0 lines fit")},
        {"an absurd pitch asks for more cells than a page holds",
         [](GridDesign &t) { t.page->setCharactersPerInch(1e9); }, QStringLiteral("error: Page1: 7e+09 characters")},
        {"text longer than its box runs into its neighbour",
         [](GridDesign &t) {
             // The box holds five characters, so FGH is cut and XY stands right behind it in
             // column 5.
             t.text(0, 0, 5, QStringLiteral("ABCDEFGH"))->setWordWrap(false);
             t.text(5, 0, 2, QStringLiteral("XY"));
         },
         QStringLiteral("ABCDEXY") + twoLines},
        {"wrapped text longer than its box runs into the line below",
         [](GridDesign &t) {
             // Only "aaa" fits on the box's single line; the wrapped rest is dropped and does not
             // reach "alt" below.
             t.text(0, 0, 5, QStringLiteral("aaa bbb ccc"));
             t.text(0, 1, 5, QStringLiteral("alt"));
         },
         QStringLiteral("aaa\r\nalt") + twoLines},
        {"a word longer than a wrapped box is lost or overflows",
         [](GridDesign &t) { t.text(0, 0, 4, QStringLiteral("ABCDEFGHIJ"), 2); }, QStringLiteral("ABCD\r\nEFGH\r\n")},
        {"an object past the last column prints beyond the line",
         [](GridDesign &t) { t.text(66, 0, 10, QStringLiteral("ABCDEFGHIJ"))->setWordWrap(false); },
         QString(66, QLatin1Char(' ')) + QStringLiteral("ABCD") + twoLines},
        {"an object wholly right of the grid breaks the page", [](GridDesign &t) {
             // Column 80 lies beyond the 70 of the grid. The text is left out, and its line stays
             // empty above "VAR".
             t.text(80, 0, 5, QStringLiteral("YOK"));
             t.text(0, 1, 3, QStringLiteral("VAR"));
         },
         QStringLiteral("\r\nVAR") + twoLines},
        {"an object left of the grid shifts its text", [](GridDesign &t) { t.text(-2, 0, 5, QStringLiteral("ABCDE"))->setWordWrap(false); },
         QStringLiteral("CDE") + twoLines},
        {"an object below its band runs into the next band", [](GridDesign &t) {
             t.text(0, 3, 3, QStringLiteral("YOK"));
             Band *next = t.page->addBand(Kind::PageFooter);
             next->setHeight(16);
             // The footer stands on the last of 18 lines, hence 17 empty ones before "ALT".
             auto *foot = next->add<TextObject>(Kind::DotMatrixText);
             foot->setGeometry(0, 0, 48, 16);
             foot->setText(QStringLiteral("ALT"));
         },
         QStringLiteral("\r\n").repeated(17) + QStringLiteral("ALT\r\n")},
        {"a band thinner than half a line vanishes with its texts", [](GridDesign &t) {
             // Six units are less than half of a line's 16, which plain rounding would make 0
             // lines; the text must print all the same.
             t.title->setHeight(6);
             t.text(0, 0, 3, QStringLiteral("VAR"));
         },
         QStringLiteral("VAR") + twoLines},
        {"a picture on a dot-matrix page is drawn over the text", [](GridDesign &t) {
             t.title->add<PictureObject>(Kind::Picture)->setGeometry(0, 0, 96, 32);
             t.text(0, 0, 3, QStringLiteral("VAR"));
         },
         QStringLiteral("VAR") + twoLines},
    };
    for (const Case &c : cases) {
        // A fresh design for each case, so that no change carries over to the next.
        GridDesign t;
        c.design(t);
        const QString got = t.outcome();
        // Only the start of an error is compared; the wording after it is left open.
        if (c.expected.startsWith(QLatin1String("error: ")))
            EXPECT_TRUE(got.startsWith(c.expected)) << c.fault << "\n got: " << got.toStdString();
        else
            EXPECT_EQ(got, c.expected) << c.fault;
    }
}

// The pitch must survive saving and loading, so the preparation runs on the report read back, not
// on the one built here.
TEST(DotMatrixPage, APageOfItsOwnPitchHasItsOwnGridAndStoresIt)
{
    GridDesign d;
    d.page->setCharactersPerInch(12);
    d.page->setLinesPerInch(8);
    // The width of 0 is a stopgap: text() counts in cells of the default pitch, so the box is set
    // again in this page's cells.
    TextObject *t = d.text(0, 0, 0, QStringLiteral("12 karakter ve 8 satır"));
    t->setGeometry(0, 0, 84 * 8, 12);  // cells of 8 by 12 units
    t->setHAlign(HAlign::Right);
    Report reread;
    reread.load(d.report.save());
    ASSERT_EQ(reread.pages().size(), 1);
    EXPECT_EQ(reread.pages().front()->kind(), Kind::DotMatrixPage);
    EXPECT_EQ(reread.pages().front()->charactersPerInch(), 12);
    EXPECT_EQ(reread.pages().front()->linesPerInch(), 8);

    ReportPreparation preparation(reread);
    ASSERT_EQ(preparation.run(), PreparationOutcome::Finished) << preparation.errorText().toStdString();
    const auto pages = preparation.result();
    const CharacterGrid &grid = pages->pages.front().grid;
    EXPECT_EQ(grid.columns, 84) << "7 inches of 12 characters";
    EXPECT_EQ(grid.lines, 24) << "3 inches of 8 lines";
    // The text has 22 characters; aligned right in 84 columns it gets 62 blanks in front.
    EXPECT_EQ(dotMatrixText(*pages), QString(62, QLatin1Char(' ')) + QStringLiteral("12 karakter ve 8 satır\r\n"));
    // 10 points * 0.6 = 6 points, which is 72 / 12.
    EXPECT_DOUBLE_EQ(pages->fonts.front().size, 10) << "a character one cell wide";
}

// Ten columns hold "bir iki üç", "dört beş" and "altı yedi", one line more than the band's two.
// Both the band and its text must be set to stretch for the third line to appear.
TEST(DotMatrixPage, AStretchingBandGrowsByWholeLines)
{
    GridDesign d;
    d.title->setStretch(true);
    TextObject *t = d.text(0, 0, 10, QStringLiteral("bir iki üç dört beş altı yedi"));
    t->setStretchMode(StretchMode::Stretch);
    // Despite its name, data is the page footer, kept to check that the growing title does not
    // push it off the last line.
    Band *data = d.page->addBand(Kind::PageFooter);
    data->setHeight(16);
    auto *foot = data->add<TextObject>(Kind::DotMatrixText);
    foot->setGeometry(0, 0, 96, 16);
    foot->setText(QStringLiteral("Sayfa [Page#]/[TotalPages#]"));  // filled in once the count is known
    foot->setHAlign(HAlign::Right);
    const QString form = d.outcome();
    EXPECT_TRUE(form.startsWith(QStringLiteral("bir iki üç\r\ndört beş\r\naltı yedi\r\n"))) << form.toStdString();
    // "Sayfa 1/1" has 9 characters in a box of 96 / 9.6 = 10, so one blank goes in front. Aligning
    // the text before its page count is filled in would give another number of blanks.
    EXPECT_TRUE(form.endsWith(QStringLiteral("\r\n Sayfa 1/1\r\n"))) << "aligned in its box: " << form.toStdString();
    EXPECT_EQ(form.count(QStringLiteral("\r\n")), 18) << "the footer on the grid's last line";
}

// In the text form blanks pad the texts to their columns; in a table each text is a field of its
// own, and such blanks would end up in the data.
TEST_F(DotMatrixGuests, TheTableExportsTakeTheTextsWithoutTheirAlignmentBlanks)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    const QString path = dir.filePath(QStringLiteral("misafir.csv"));
    exportReport(*pages, ExportFormat::Csv, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The export is written in Windows-1254 and has to be decoded before Turkish texts can be
    // searched for.
    const QString csv = decodeWindows1254(file.readAll());
    EXPECT_TRUE(csv.contains(QStringLiteral("Adı Soyadı;Şehir;Tutar"))) << csv.toStdString();
    // The name stays cut at its 20-character box here too, but the separator follows it directly,
    // without filling blanks.
    EXPECT_TRUE(csv.contains(QStringLiteral("Şükrü Gündoğdu Çağla;Çanakkale;"))) << csv.toStdString();
}
