/*
 * Prints a report of three differently sized pages and checks the resulting PDF with the poppler
 * tools. The NamedPrinter tests go through printReport to a queue of a private CUPS scheduler and
 * read the job back from there. The MixedSheets tests hand printPages a QPrinter that writes into
 * a PDF file, which needs no queue. Both use the same three titles to tell which page came out
 * where.
 */
#include "LocalCupsScheduler.h"
#include "tests/reporting/Poppler.h"
#include "tests/reporting/PreparationTestSupport.h"

#include "engine/ReportError.h"
#include "formml/ModalCalistir.h"
#include "preview/ReportPrinting.h"

#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>

using namespace report;

namespace {

// Each page's size as pdfinfo tells it ("595 x 842 pts (A4)"), in page order.
QStringList pageSizes(const QString &pdf)
{
    QStringList sizes;
    // The multiline option lets the anchors match at each line of the tool's output. From a line
    // such as "Page 1 size: 595 x 842 pts (A4)" the capture keeps what follows the colon.
    static const QRegularExpression line(QStringLiteral("^Page +\\d+ size: +(.*)$"), QRegularExpression::MultilineOption);
    // With a page range pdfinfo prints one size line per page instead of a single one for the
    // document. The upper bound of 99 limits this helper to that many pages.
    auto it = line.globalMatch(poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                                   QStringLiteral("99"), pdf}));
    while (it.hasNext())
        sizes << it.next().captured(1).trimmed();
    return sizes;
}

// First and last page are the same number, so only that page is read, and "-" sends the text to
// standard output. simplified() removes the line breaks and the form feed that pdftotext adds.
QString pageText(const QString &pdf, int page)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), pdf, QStringLiteral("-")})
        .simplified();
}

} // namespace

// Three design pages of three sheets: A4 upright, A4 turned, A5 upright, each with its name.
class MixedSheets : public SalesReport {
protected:
    void SetUp() override
    {
        SalesReport::SetUp();
        report.setDescription(QStringLiteral("Karışık Sayfalar"));
        // The first title goes on the page the base fixture has already made; the two others are
        // added below.
        addText(band(Kind::ReportTitle, 30), QStringLiteral("Dikey A4 sayfası"));
        ReportPage *turned = report.addPage();
        turned->setOrientation(Orientation::Landscape);
        turned->setMargins(10, 10, 10, 10);
        titleOn(turned, QStringLiteral("Yatay A4 sayfası"));
        ReportPage *small = report.addPage();
        small->setPaperSize(11);
        small->setMargins(10, 10, 10, 10);
        titleOn(small, QStringLiteral("Dikey A5 sayfası"));
    }

    // Gives an added page a title band with one text that fills its height.
    static void titleOn(ReportPage *p, const QString &text)
    {
        Band *b = p->addBand(Kind::ReportTitle);
        b->setHeight(30);
        auto *t = b->add<TextObject>(Kind::Text);
        t->setGeometry(0, 0, 300, 30);
        t->setText(text);
    }

    // Points the printer at a PDF file in the test's folder and returns its path. This has to
    // happen before painting starts.
    QString pdfPrinterTarget(QPrinter &printer, const QString &name)
    {
        const QString path = dir.filePath(name);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return path;
    }
};

// The printers are the queues of a private CUPS scheduler, which the suite starts before
// anything of the process asks CUPS (the CUPS library keeps the first server it talks to).
class NamedPrinter : public MixedSheets {
protected:
    // One scheduler serves the whole suite. It is held by a plain static pointer, so
    // TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { scheduler = new LocalCupsScheduler({{QStringLiteral("Lazer")}}); }
    static void TearDownTestSuite()
    {
        delete scheduler;
        scheduler = nullptr;
    }
    void SetUp() override
    {
        // A scheduler that did not start ends SetUp here, and the test body is then skipped.
        ASSERT_TRUE(scheduler->error().isEmpty()) << scheduler->error().toStdString();
        MixedSheets::SetUp();
        // A print dialog would offer the user another printer: none may show.
        SonrakiModaliCevapla([this](QDialog &dialog) {
            dialogShown = true;
            dialog.reject();
        });
    }
    // In a passing test no dialog opens, so the registered answer is still waiting. Left in place,
    // it would answer a dialog of a later test.
    void TearDown() override { BekleyenModalCevaplariniTemizle(); }

    static LocalCupsScheduler *scheduler;
    bool dialogShown = false;
};

LocalCupsScheduler *NamedPrinter::scheduler = nullptr;

// The tests of this suite stand ahead of those of MixedSheets because Google Test runs suites in
// the order they are defined, and a QPrinter made there could ask CUPS before the private
// scheduler is up.
TEST_F(NamedPrinter, ANamedPrinterThatIsNotInstalledIsAnErrorNamingIt)
{
    const auto prepared = prepare();
    // A ReportError is the only accepted way out: a normal return reaches ADD_FAILURE, and another
    // kind of exception fails the test by itself.
    try {
        printReport(*prepared, QStringLiteral("Muhasebe Lazer"), nullptr);
        ADD_FAILURE() << "printed somewhere";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Muhasebe Lazer"))) << e.message().toStdString();
    }
    EXPECT_FALSE(dialogShown) << "no print dialog offers another printer instead";
}

TEST_F(NamedPrinter, ANamedPrinterPrintsWithoutADialog)
{
    const auto prepared = prepare();
    EXPECT_TRUE(printReport(*prepared, QStringLiteral("Lazer"), nullptr));
    EXPECT_FALSE(dialogShown);

    // The raw queue hands the job on as it came: the document Qt sends to CUPS.
    const QByteArray job = scheduler->lastJob(QStringLiteral("Lazer"));
    ASSERT_TRUE(job.startsWith("%PDF")) << job.left(40).toStdString();
    const QString pdf = dir.filePath(QStringLiteral("is.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(job);
    // Closing writes out the buffered bytes; the poppler tools open the file from another process
    // right after.
    out.close();
    EXPECT_EQ(pageSizes(pdf).size(), 3);
    EXPECT_EQ(pageText(pdf, 3), QStringLiteral("Dikey A5 sayfası"));
}

TEST_F(MixedSheets, EachPageIsPrintedOnASheetOfItsOwnSize)
{
    const auto prepared = prepare();
    ASSERT_EQ(prepared->pages.size(), 3u);
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = pdfPrinterTarget(printer, QStringLiteral("yazici.pdf"));
    QList<int> told;
    // The progress function is called four times for three pages: with 0 before a page is done,
    // then with 1, 2 and 3.
    printPages(*prepared, printer, [&](int done, int total) {
        EXPECT_EQ(total, 3);
        told << done;
    });
    EXPECT_EQ(told, (QList<int>{0, 1, 2, 3}));
    // The sizes are in points of 1/72 inch: 210 x 297 mm is 595 x 842, and A5 with 148 x 210 mm is
    // 420 x 595. The turned page has its two numbers swapped.
    EXPECT_EQ(pageSizes(pdf), (QStringList{QStringLiteral("595 x 842 pts (A4)"), QStringLiteral("842 x 595 pts (A4)"),
                                           QStringLiteral("420 x 595 pts (A5)")}));
    EXPECT_EQ(pageText(pdf, 1), QStringLiteral("Dikey A4 sayfası"));
    EXPECT_EQ(pageText(pdf, 2), QStringLiteral("Yatay A4 sayfası"));
    EXPECT_EQ(pageText(pdf, 3), QStringLiteral("Dikey A5 sayfası"));
}

TEST_F(MixedSheets, APageRangePrintsThosePagesOnly)
{
    const auto prepared = prepare();
    QPrinter printer(QPrinter::HighResolution);
    const QString pdf = pdfPrinterTarget(printer, QStringLiteral("aralik.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    // The range counts from 1 and includes both ends, so 2 to 3 leaves out the upright A4 page.
    // The page numbers in the PDF start again at 1, which makes the turned sheet its first page.
    printer.setFromTo(2, 3);
    printPages(*prepared, printer);
    EXPECT_EQ(pageSizes(pdf), (QStringList{QStringLiteral("842 x 595 pts (A4)"), QStringLiteral("420 x 595 pts (A5)")}));
    EXPECT_EQ(pageText(pdf, 1), QStringLiteral("Yatay A4 sayfası"));
}

