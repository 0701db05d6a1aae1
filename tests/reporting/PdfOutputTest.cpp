/*
 * Writes prepared reports to PDF files and reads them back with the poppler tools, so that the
 * checks rest on what another program finds in the file. The fixture adds a table of 250 rows and
 * a second report, built by buildListDesign, to the small sales report it inherits. The first test
 * uses that list for page order, totals, document details and fonts; the other two use the
 * inherited report for paper sizes and errors. Expected amounts are summed by the database and
 * formatted like the report's own, so they do not depend on the report's SUM.
 */
#include "ListDesign.h"
#include "Poppler.h"
#include "PreparationTestSupport.h"

#include "engine/PdfOutput.h"
#include "engine/ReportError.h"

#include <QLocale>
#include <QProcess>
#include <QSqlQuery>

using namespace report;

namespace {

// Passing the same number as first and last page limits the output to that page, and the final "-"
// sends the text to standard output, where poppler() collects it.
QString pageText(const QString &pdf, int page)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// The value of a "Name: value" line of pdfinfo.
QString info(const QString &pdf, const QString &name)
{
    // The colon is part of the match so that a name that merely begins another one does not hit
    // the wrong line.
    for (const QString &line : poppler(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(name + QLatin1Char(':')))
            return line.mid(name.size() + 1).trimmed();
    // A missing entry gives an empty string, which then fails the caller's comparison.
    return {};
}

// Where each text stands in the page's text, in turn; -1 from the first one missing or out of order.
int inOrder(const QString &text, const QStringList &parts)
{
    // Each search starts where the last match ended, so one occurrence cannot serve two parts. For
    // "a b a" and the parts a, b, a the position goes 1, 3, 5, and 5 is returned; callers only
    // test that it is not negative.
    qsizetype at = 0;
    for (const QString &part : parts) {
        at = text.indexOf(part, at);
        if (at < 0)
            return -1;
        at += part.size();
    }
    return int(at);
}

QString money(double value)
{
    // Has to stay the same format as the amount column in SetUp, or the expected totals will not
    // be found in the text.
    return formatDisplayValue(value, {FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")});
}

} // namespace

class PdfOutput : public SalesReport {
protected:
    void SetUp() override
    {
        SalesReport::SetUp();
        db.Execute(QStringLiteral("CREATE TABLE LISTE (ID INTEGER PRIMARY KEY, BOLGE NVARCHAR(20), ADI NVARCHAR(40), "
                                  "ADET INT, TUTAR FLOAT)"));
        // Rows 1 to 100 belong to Ege and 101 to 250 to Marmara. Amounts are multiples of 1.25,
        // which a double holds exactly, so the sums are exact too: 5050 * 1.25 = 6312.5 for Ege
        // and 31375 * 1.25 = 39218.75 in all.
        db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
                                  "INSERT INTO LISTE SELECT i, CASE WHEN i <= 100 THEN 'Ege' ELSE 'Marmara' END, "
                                  "'Müşteri ' || i, i % 7, i * 1.25 FROM n"));
        list.setConnection(&db);
        // Ordering by ID also keeps the rows of a region together, as the regions split at row
        // 100. The expected single header and total per region rely on that.
        list.setCommandText(QStringLiteral("SELECT * FROM LISTE ORDER BY ID"));
        // The name must equal the dataset name in the design below, because the band and its
        // expressions refer to it.
        listReport.bindDataSet(QStringLiteral("MasterDataSet"), &list);
        listReport.setDescription(QStringLiteral("Satış Listesi"));
        const DisplayFormat amount{FormatKind::Numeric, QStringLiteral("#,##0.00"), QStringLiteral(","), QStringLiteral(".")};
        // The orientation is left at its default, landscape, which is why the first test expects a
        // page of 842 x 595 points.
        buildListDesign(listReport, {QStringLiteral("MasterDataSet"),
                                     QStringLiteral("Satış Listesi"),
                                     {QStringLiteral("BOLGE")},
                                     {column(QStringLiteral("ADI"), QStringLiteral("Adı"), 300),
                                      column(QStringLiteral("ADET"), QStringLiteral("Adet"), 100, false, HAlign::Right),
                                      column(QStringLiteral("TUTAR"), QStringLiteral("Tutar"), 200, true, HAlign::Right, amount)}});
    }

    double sum(const QString &where)
    {
        // The condition is appended as it stands; "1 = 1" gives the sum over the whole table.
        QSqlQuery q = db.Execute(QStringLiteral("SELECT SUM(TUTAR) FROM LISTE WHERE ") + where);
        q.next();
        return q.value(0).toDouble();
    }

    // Declared before listReport, which is bound to it, so that it is destroyed after the report.
    DataSet list;
    Report listReport;
};

TEST_F(PdfOutput, EachPageReadsBackInOrderWithItsCountAndTheTotals)
{
    ReportPreparation preparation(listReport);
    ASSERT_EQ(preparation.run(), PreparationOutcome::Finished) << preparation.errorText().toStdString();
    const auto prepared = preparation.result();
    ASSERT_EQ(prepared->pages.size(), 7u);
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    writePdf(*prepared, pdf, {QString(), QStringLiteral("Corvana Test")});

    EXPECT_EQ(info(pdf, QStringLiteral("Pages")), QStringLiteral("7"));
    EXPECT_EQ(info(pdf, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_EQ(info(pdf, QStringLiteral("Title")), QStringLiteral("Satış Listesi"));
    EXPECT_EQ(info(pdf, QStringLiteral("Creator")), QStringLiteral("Corvana Test"));

    for (int page = 1; page <= 7; ++page) {
        // The page header, the rows the prepared page holds, then the page footer.
        QStringList expected{QStringLiteral("Adı"), QStringLiteral("Adet"), QStringLiteral("Tutar")};
        // The rows expected on a page come from the prepared page, so this compares the file with
        // its source. The added space keeps "Müşteri 1" from matching the start of "Müşteri 10".
        for (const QString &t : textsOf(prepared->pages[size_t(page - 1)]))
            if (t.startsWith(QLatin1String("Müşteri")))
                expected << t + QLatin1Char(' ');
        expected << QStringLiteral("Sayfa : %1/7").arg(page);
        EXPECT_GE(inOrder(pageText(pdf, page), expected), 0) << "page " << page << ":\n" << pageText(pdf, page).toStdString();
    }
    const QString all = poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Checks the whole document in one sweep: the Ege total has to stand between rows 100 and 101,
    // the Marmara total after the rows, and the grand total before the last footer.
    EXPECT_GE(inOrder(all, {QStringLiteral("Müşteri 100 "), QStringLiteral("Ege toplamı"), money(sum(QStringLiteral("BOLGE = 'Ege'"))),
                            QStringLiteral("Müşteri 101 "), QStringLiteral("Marmara toplamı"),
                            money(sum(QStringLiteral("BOLGE = 'Marmara'"))), QStringLiteral("Genel toplam"),
                            money(sum(QStringLiteral("1 = 1"))), QStringLiteral("Sayfa : 7/7")}),
              0)
        << all.toStdString();

    // Text is text, in fonts the document carries.
    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // The two heading lines of pdffonts are already dropped. Without this check an empty list
    // would skip the loop and pass.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString &line : fonts) {
        // The design asks for Arial; the font expected in the file is its substitute, Liberation
        // Sans.
        EXPECT_TRUE(line.contains(QLatin1String("LiberationSans"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(" yes "))) << "not embedded: " << line.toStdString();
    }
}

TEST_F(PdfOutput, PagesHaveTheSizeAndOrientationOfTheirDesignPage)
{
    const struct {
        int paper;
        Orientation orientation;
        const char *pageSize;
    } cases[] = {
        {9, Orientation::Portrait, "595 x 842 pts (A4)"},
        {9, Orientation::Landscape, "842 x 595 pts (A4)"},
        {11, Orientation::Portrait, "420 x 595 pts (A5)"},
    };
    band(Kind::ReportTitle, 20, QStringLiteral("Tek sayfa"));
    for (const auto &c : cases) {
        page->setOrientation(c.orientation);
        // Orientation holds when the paper changes, so code 9 gives 297 x 210 mm in landscape. In
        // points, 210 mm is 210 / 25.4 * 72 = 595 and 297 mm is 842.
        page->setPaperSize(c.paper);
        const auto prepared = prepare();
        ASSERT_TRUE(prepared);
        const QString pdf = dir.filePath(QStringLiteral("boyut.pdf"));
        writePdf(*prepared, pdf);
        EXPECT_EQ(info(pdf, QStringLiteral("Page size")), QString::fromLatin1(c.pageSize));
        EXPECT_EQ(info(pdf, QStringLiteral("Creator")), QStringLiteral("Corvana"));
        EXPECT_TRUE(pageText(pdf, 1).contains(QStringLiteral("Tek sayfa")));
    }
}

TEST_F(PdfOutput, AFileThatCannotBeWrittenAndAReportWithoutPagesAreErrors)
{
    band(Kind::ReportTitle, 20, QStringLiteral("Tek sayfa"));
    const auto prepared = prepare();
    ASSERT_TRUE(prepared);
    // The folder "yok" is not created by this test, so the file cannot be opened for writing.
    EXPECT_THROW(writePdf(*prepared, dir.filePath(QStringLiteral("yok/rapor.pdf"))), ReportError);
    EXPECT_THROW(writePdf(PreparedReport(), dir.filePath(QStringLiteral("bos.pdf"))), ReportError);
    // Refusing a report without pages must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bos.pdf"))));
}
