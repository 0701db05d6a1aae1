/*
 * Prints and exports the fixture's grid and checks the files by reading them back: PDFs through
 * pdftotext, workbooks through XlsxReadBack, XML and HTML through QDomDocument, and text directly.
 * Grid output first becomes a table of titles, group rows, data rows and footers, and most
 * expected counts follow from that: 1 title row, 4 groups, 8 rows, 4 group footers and 1 footer.
 * Further tests cover paper sizes, storing page settings in a stream, a server mode grid compared
 * with the one in memory, and paths that cannot be written.
 */
#include "GridFixture.h"
#include "XlsxReadBack.h"

#include "export/ExportTable.h"
#include "export/TableFile.h"
#include "grid/GridOutput.h"
#include "grid/GridPageSettings.h"
#include "grid/GridPrinter.h"
#include "grid/GridTableView.h"
#include "grid/ServerModeSource.h"

#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>

namespace {

// Returns the text of one page, counted from 1; -layout keeps the columns side by side and the
// final dash sends the text to standard output. A missing tool, a run of over 30 seconds or a bad
// exit code is recorded as a failure and gives an empty string, since ASSERT cannot be used in a
// function that returns a value.
QString pdfPage(const QString &pdf, int page)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (poppler-utils is in scripts/packages.sh)";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened gives empty bytes, which then fail the caller's parse or content
// check.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reports where parsing stopped but still returns the document, so the caller's own checks run and
// fail as well.
QDomDocument parsed(const QByteArray &bytes)
{
    QDomDocument doc;
    QString message;
    int line = 0;
    EXPECT_TRUE(doc.setContent(bytes, &message, &line)) << message.toStdString() << " at line " << line;
    return doc;
}

} // namespace

// The accounts grouped by city, expanded, with sums in the group footers and the footer;
// the key and the flags hidden.
class GridOutputTest : public GridFixture {
protected:
    void SetUp() override
    {
        // The base class has to run first, because the lines below already use its grid.
        GridFixture::SetUp();
        for (const char *hidden : {"CARIID", "AKTIF", "DURUM", "TARIH"})
            grid->setColumnVisible(col(QString::fromLatin1(hidden)), false);
        GridColumn t = grid->column(col(QStringLiteral("TUTAR")));
        t.caption = QStringLiteral("Tutar");
        t.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QStringLiteral(",0.00")};
        // Only the kind is set, so a group footer shows 155,5 where the footer's format gives two
        // decimals, as in 560,75.
        t.summary(SummaryPosition::GroupFooter).kind = SummaryKind::Sum;
        grid->setColumn(col(QStringLiteral("TUTAR")), t);
        grid->setFooterVisible(true);
        grid->setGroupFooterMode(GroupFooterMode::WhenExpanded);
    }

    void groupByCity() { grid->groupBy(col(QStringLiteral("SEHIR"))); }

    // Converts the grid, or just its selected rows, to the table the file writers use; texts
    // chooses displayed texts over values.
    ExportTable table(const DataGrid &g, bool texts, bool selectedOnly = false)
    {
        ExportTable t;
        QString error;
        EXPECT_TRUE(GridOutput(g, selectedOnly).toExportTable(&t, texts, &error)) << error.toStdString();
        return t;
    }

    QString path(const QString &name) const { return program.path(name); }
};

TEST_F(GridOutputTest, APrintedGroupedViewRepeatsItsHeadersResolvesTheMacrosAndEndsWithTheFooterSum)
{
    groupByCity();
    grid->setAllGroupsExpanded(false);   // printing expands every group whatever the screen shows
    GridPageSettings settings = GridPageSettings::listDefaults(true);
    settings.paper = GridPageSettings::Custom;
    // Custom sizes are in thousandths of a millimetre, so the page is 150 by 70 mm, low enough for
    // the list to need a second page.
    settings.customWidth = 150000;
    settings.customHeight = 70000;
    settings.landscape = false;
    settings.title = QStringLiteral("Cari Listesi");
    GridPrinter printer(*grid, settings);
    // A fixed time lets the printed date and hour be compared as exact text.
    printer.setPrintedAt(QDateTime(QDate(2024, 3, 5), QTime(14, 35, 7)));
    QString error;
    const QString pdf = path(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(printer.writePdf(pdf, &error)) << error.toStdString();
    ASSERT_GE(printer.pageCount(), 2);
    // The custom size is usable, so there is no message about a replaced paper.
    EXPECT_TRUE(printer.pageMessage().isEmpty());

    const QString total = QString::number(printer.pageCount());
    QString all;
    for (int page = 1; page <= printer.pageCount(); ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfPage(pdf, page).simplified();
        all += text;
        // Spaces are removed first, because the extracted text may hold them around the slash;
        // page 1 of 3 must contain 1/3.
        EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("%1/%2").arg(page).arg(total)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("05.03.2024"))) << "the date printed heads every page";
        EXPECT_TRUE(text.contains(QStringLiteral("14:35:07")));
        EXPECT_TRUE(text.contains(QStringLiteral("Tutar"))) << "the column headers repeat on every page";
        // A bracket left in the text would mean a macro that was not resolved.
        EXPECT_FALSE(text.contains(QLatin1Char('['))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Cari Listesi")), page == 1) << "the title stands on the first page";
    }
    for (const char *row : {"İSMAİL YILMAZ", "Ümit Ekin", "Şule Ün", "SEHIR : ANKARA", "SEHIR : ÇORUM"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(row))) << row;
    EXPECT_FALSE(all.contains(QStringLiteral("CARIID"))) << "hidden columns do not print";
    EXPECT_TRUE(pdfPage(pdf, printer.pageCount()).contains(QStringLiteral("560,75"))) << "the footer's sum ends the printout";
    EXPECT_TRUE(all.contains(QStringLiteral("155,5"))) << "ANKARA's group footer sum";
}

TEST_F(GridOutputTest, TheSelectedRowsPrintAndExportWithTheGroupsThatHoldThem)
{
    groupByCity();
    grid->setAllGroupsExpanded(true);
    grid->clearSelection();
    const DisplayRows &rows = grid->rows();
    for (int r = 0; r < rows.count(); ++r) {
        // Rows without a record of their own, such as group rows and group footers, give a
        // negative number here and are passed over, so exactly K4 and K8 are selected.
        const int data = rows.dataRow(r);
        if (data >= 0 && (ds.value(data, ds.fieldIndex(QStringLiteral("KODU"))) == QStringLiteral("K4") ||
                          ds.value(data, ds.fieldIndex(QStringLiteral("KODU"))) == QStringLiteral("K8")))
            grid->view()->selectionModel()->select(grid->model()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    const QString text = plainTableText(table(*grid, true, true), {QStringLiteral(";")});
    QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 2 * 3 + 1) << text.toStdString();   // titles, two groups of three, the footer
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("SEHIR : BURSA")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("K4;")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("SEHIR : ÇORUM")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("K8;")));
}

TEST_F(GridOutputTest, PaperCodesGiveTheirPagesAndAnUnusableSizeFallsBackToA4WithAMessage)
{
    struct Case {
        const char *name;
        int paper;
        int width, height;
        QSizeF millimetres;
        bool message;
    };
    // The two sizes count only for Custom: 100500 by 50000 means 100.5 by 50 mm. If either side is
    // zero or negative, both are replaced by those of A4, not just the bad one.
    const Case cases[] = {
        {"A4", GridPageSettings::A4, 0, 0, {210, 297}, false},
        {"A5", GridPageSettings::A5, 0, 0, {148, 210}, false},
        {"Letter", GridPageSettings::Letter, 0, 0, {215.9, 279.4}, false},
        {"a size of its own in thousandths of a millimetre", GridPageSettings::Custom, 100500, 50000, {100.5, 50}, false},
        {"zero width", GridPageSettings::Custom, 0, 297000, {210, 297}, true},
        {"negative height", GridPageSettings::Custom, 210000, -5, {210, 297}, true},
        {"a code nobody knows", 7, 0, 0, {210, 297}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridPageSettings s;
        // Landscape would swap width and height in the comparison below.
        s.landscape = false;
        s.paper = c.paper;
        s.customWidth = c.width;
        s.customHeight = c.height;
        QString message;
        const QSizeF size = s.pageLayout(&message).fullRect(QPageLayout::Millimeter).size();
        // The tolerance leaves room for rounding to whole points, where half a point is about 0.18
        // mm.
        EXPECT_NEAR(size.width(), c.millimetres.width(), 0.2);
        EXPECT_NEAR(size.height(), c.millimetres.height(), 0.2);
        EXPECT_EQ(!message.isEmpty(), c.message) << message.toStdString();
    }

    GridPageSettings s;
    // The name is matched whatever its case. The sizes passed along are taken over for Custom, as
    // the check of 80000 shows.
    EXPECT_TRUE(s.setPaperByName(QStringLiteral("letter"), 1, 1));
    EXPECT_EQ(s.paper, GridPageSettings::Letter);
    EXPECT_TRUE(s.setPaperByName(QStringLiteral("Custom"), 120000, 80000));
    EXPECT_EQ(s.paper, GridPageSettings::Custom);
    EXPECT_EQ(s.customHeight, 80000);
    EXPECT_FALSE(s.setPaperByName(QStringLiteral("B5"), 1, 1)) << "another name leaves the page as designed";
    EXPECT_EQ(s.paper, GridPageSettings::Custom);

    // A printout on an unusable size is on A4 and says why.
    s.customWidth = 0;
    GridPrinter printer(*grid, s);
    QString error;
    ASSERT_TRUE(printer.writePdf(path(QStringLiteral("a4.pdf")), &error)) << error.toStdString();
    EXPECT_FALSE(printer.pageMessage().isEmpty());
}

TEST_F(GridOutputTest, PageSettingsFollowAStoredViewInOneStreamAndMacrosResolve)
{
    // The changed settings are of several kinds (whole number, fraction, switch, text, font and
    // list entry), so the comparison after reading covers each of these.
    GridPageSettings s = GridPageSettings::listDefaults(false);
    s.paper = GridPageSettings::Custom;
    s.customWidth = 123456;
    s.marginLeft = 12.5;
    s.fitToWidth = false;
    s.shading = false;
    s.title = QStringLiteral("Görünüm başlığı");
    s.titleFont = QFont(QStringLiteral("Arial"), 18, QFont::Bold);
    s.headerTexts[1] = QStringLiteral("Orta");
    grid->setPageSettings(s);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Layout, page settings and marker share one stream and must be read in the order they are
        // written.
        grid->storeLayout(out, QStringLiteral("Görünüm 1"));
        grid->pageSettings().write(out);
        out << QStringLiteral("after");
    }
    DataGrid other;
    other.setDataSet(&ds);
    QDataStream in(bytes);
    QString name;
    ASSERT_TRUE(other.restoreLayout(in, &name));
    EXPECT_EQ(name, QStringLiteral("Görünüm 1"));
    // pageSettings gives access to the grid's own settings, so read fills them in place and the
    // next line sees the result.
    ASSERT_TRUE(other.pageSettings().read(in));
    EXPECT_TRUE(other.pageSettings() == s);
    // The marker comes out whole only if read stopped exactly at the end of the settings; one byte
    // more or less would spoil it.
    QString after;
    in >> after;
    EXPECT_EQ(after, QStringLiteral("after")) << "the settings know their own length";

    // A stream of something else changes nothing.
    QByteArray junk("not page settings at all");
    QDataStream junkIn(junk);
    // Reading starts from a filled copy, so a read that failed halfway and left some fields
    // changed would show in the comparison.
    GridPageSettings untouched = s;
    EXPECT_FALSE(untouched.read(junkIn));
    EXPECT_TRUE(untouched == s);

    const QDateTime at(QDate(2024, 12, 31), QTime(23, 59, 58));
    struct Case {
        const char *text;
        const char *expected;
    };
    // Resolved for page 2 of 5. Macro names work in Turkish and in English, and a bracket that is
    // never closed stays as ordinary text.
    const Case macros[] = {
        {"[Sayfa #] / [Toplam Sayfalar]", "2 / 5"},
        {"[Page #] of [Total Pages]", "2 of 5"},
        {"[Tarih Yazdırma] [Saat Yazdırma]", "31.12.2024 23:59:58"},
        {"[Date Printed]", "31.12.2024"},
        {"no macros [here", "no macros [here"},
    };
    for (const Case &c : macros)
        EXPECT_EQ(GridPageSettings::resolved(QString::fromUtf8(c.text), 2, 5, at), QString::fromUtf8(c.expected)) << c.text;
}

TEST_F(GridOutputTest, AWorkbookHoldsTypedNumbersOrTheDisplayedTextsWithGroupRowsAndTheFooterSum)
{
    GridColumn t = grid->column(col(QStringLiteral("TUTAR")));
    // With this format 100.5 is displayed as 100,50, which tells the text export apart from the
    // value export.
    t.editor.displayFormat = QStringLiteral(",0.00");
    grid->setColumn(col(QStringLiteral("TUTAR")), t);
    groupByCity();
    // A form's caption names the sheet, without what a sheet name cannot hold.
    grid->pageSettings().title = QStringLiteral("Cari/Hesap [Listesi]: Şubat*");
    // The same grid is written twice, and only the cell type and the number's spelling may differ.
    for (bool texts : {false, true}) {
        SCOPED_TRACE(texts ? "displayed texts" : "values");
        const QString file = path(texts ? QStringLiteral("texts.xlsx") : QStringLiteral("values.xlsx"));
        QString error;
        ASSERT_TRUE(grid->exportToFile(TableFileFormat::Xlsx, file, texts, &error)) << error.toStdString();
        XlsxReadBack book(file);
        ASSERT_TRUE(book.error().isEmpty()) << book.error().toStdString();
        // Each of / [ ] : * becomes an underscore, so the neighbouring ] and : give two in a row.
        EXPECT_EQ(book.sheetNames(), QStringList{QStringLiteral("Cari_Hesap _Listesi__ Şubat_")});
        // Columns: KODU ADI TUTAR ADET (SEHIR is grouped, the rest hidden).
        EXPECT_EQ(book.text(QStringLiteral("A1")), QStringLiteral("KODU"));
        EXPECT_EQ(book.text(QStringLiteral("C1")), QStringLiteral("Tutar"));
        EXPECT_TRUE(book.text(QStringLiteral("A2")).startsWith(QStringLiteral("SEHIR : ANKARA")));
        // The group row spans the four visible columns, A to D.
        EXPECT_TRUE(book.merges().contains(QStringLiteral("A2:D2")));
        EXPECT_EQ(book.text(QStringLiteral("A3")), QStringLiteral("K1"));
        if (texts) {
            // Type s marks a shared string; a numeric cell carries no type, which is what the
            // other branch expects.
            EXPECT_EQ(book.cell(QStringLiteral("C3")).type, QStringLiteral("s"));
            EXPECT_EQ(book.text(QStringLiteral("C3")), QStringLiteral("100,50"));
        } else {
            EXPECT_EQ(book.cell(QStringLiteral("C3")).type, QString()) << "a number stays a number";
            EXPECT_DOUBLE_EQ(book.number(QStringLiteral("C3")), 100.5);
        }
        // 4 groups, 8 rows, 4 group footers, the footer: the sum is on row 18.
        EXPECT_EQ(book.text(QStringLiteral("C18")), texts ? QStringLiteral("560,75") : QStringLiteral("560.75"));
        EXPECT_TRUE(book.style(QStringLiteral("C3")).align == QStringLiteral("right"));
        // Column 2 is ADI, so columns count from 1 here. Dividing pixels by 7 gives the sheet's
        // width in characters: 140 pixels would be 20, give or take one.
        EXPECT_NEAR(book.column(2).width, grid->column(col(QStringLiteral("ADI"))).width / 7.0, 1.0)
            << "columns keep their shown widths";
    }
}

TEST_F(GridOutputTest, EveryOtherKindOfFileReadsBackWithTheSameRows)
{
    groupByCity();
    // Writes values rather than displayed texts and returns the file's bytes. A failed export is
    // reported and the checks on the content go on.
    const auto written = [&](TableFileFormat format, const TextTableOptions &text = {}) {
        const QString file = path(QStringLiteral("liste") + tableFileExtension(format));
        QString error;
        EXPECT_TRUE(grid->exportToFile(format, file, false, &error, text)) << error.toStdString();
        return fileBytes(file);
    };

    const QDomDocument xls = parsed(written(TableFileFormat::SpreadsheetMl));
    EXPECT_EQ(xls.documentElement().tagName(), QStringLiteral("Workbook"));
    EXPECT_EQ(xls.elementsByTagName(QStringLiteral("Row")).size(), 1 + 4 + 8 + 4 + 1);

    const QDomDocument xml = parsed(written(TableFileFormat::Xml));
    EXPECT_EQ(xml.elementsByTagName(QStringLiteral("column")).size(), 4);
    // The titles are column elements here, not a row, so there is one row fewer than in the other
    // formats. Row 0 is the first group and row 1 its first record.
    EXPECT_EQ(xml.elementsByTagName(QStringLiteral("row")).size(), 4 + 8 + 4 + 1);
    EXPECT_EQ(xml.elementsByTagName(QStringLiteral("row")).at(1).toElement().attribute(QStringLiteral("kind")),
              QStringLiteral("data"));

    // QDomDocument accepts only well-formed XML, so the HTML has to close its tags and quote its
    // attributes.
    const QDomDocument html = parsed(written(TableFileFormat::Html));
    const QDomNodeList rows = html.elementsByTagName(QStringLiteral("tr"));
    EXPECT_EQ(rows.size(), 1 + 4 + 8 + 4 + 1);
    EXPECT_EQ(rows.at(1).toElement().attribute(QStringLiteral("class")), QStringLiteral("group"));
    EXPECT_EQ(rows.at(1).firstChildElement().attribute(QStringLiteral("colspan")), QStringLiteral("4"));
    // Row 0 holds the titles and row 1 the ANKARA group, so row 2 is K1 and its second cell is
    // ADI.
    EXPECT_EQ(rows.at(2).firstChildElement().nextSiblingElement().text(), QStringLiteral("İSMAİL YILMAZ"));

    const QString plain = QString::fromUtf8(written(TableFileFormat::Text));
    const QStringList lines = plain.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 4 + 8 + 4 + 1);
    // Without options the columns are padded with spaces, hence the space after the title and no
    // tab anywhere.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("KODU ")));
    EXPECT_FALSE(plain.contains(QLatin1Char('\t')));

    const QString separated = QString::fromUtf8(
        written(TableFileFormat::Text, {QStringLiteral("\t"), QStringLiteral("\""), QStringLiteral("\"")}));
    EXPECT_TRUE(separated.startsWith(QStringLiteral("\"KODU\"\t\"ADI\"\t\"Tutar\"\t\"ADET\"\r\n")));
}

TEST_F(GridOutputTest, AServerModeViewPrintsAndExportsTheRowsMemoryModeDoes)
{
    const auto arrange = [this](DataGrid &g) {
        g.sortBy(g.columnOfField(QStringLiteral("ADI")), GridSortOrder::Descending);
        g.groupBy(g.columnOfField(QStringLiteral("SEHIR")));
    };
    // One spelling of each city: the table's collation is not the Turkish one.
    exec(QStringLiteral("UPDATE CARI SET SEHIR = 'İZMİR' WHERE SEHIR = 'izmir'"));
    // Reopening makes the dataset read the updated rows; until then it could still hold the old
    // spelling.
    ds.Close();
    ds.Open();
    arrange(*grid);
    ServerModeSource source;
    source.setConnection(db());
    source.setSql(QStringLiteral("SELECT * FROM CARI"));
    source.setKeyFieldNames(QStringLiteral("CARIID"));
    DataGrid server;
    server.setObjectName(QStringLiteral("DBG"));
    server.setServerModeSource(&source);
    source.open();
    // The source works in the background, so the test waits before it touches the grid.
    ASSERT_TRUE(source.waitForIdle());
    // The server grid gets its sort, grouping, summaries and hidden columns from the first grid's
    // layout. That starts new work in the source, hence the second wait.
    ASSERT_TRUE(server.restoreLayout(grid->layout()));
    ASSERT_TRUE(source.waitForIdle());

    const TextTableOptions separated{QStringLiteral(";")};
    const QString expected = plainTableText(table(*grid, true), separated);
    EXPECT_EQ(plainTableText(table(server, true), separated), expected);
    // Two outputs that both lack their groups would also be equal, so the four group rows are
    // counted on their own.
    EXPECT_EQ(expected.count(QStringLiteral("SEHIR : ")), 4) << expected.toStdString();

    QString error;
    ASSERT_TRUE(server.exportToPdf(path(QStringLiteral("server.pdf")), &error)) << error.toStdString();
    EXPECT_TRUE(pdfPage(path(QStringLiteral("server.pdf")), 1).contains(QStringLiteral("Ümit Ekin")));
}

TEST_F(GridOutputTest, AnExportThatCannotBeWrittenNamesThePathAndLeavesNoFile)
{
    // The folder does not exist, so no file can be created there.
    const QString blocked = path(QStringLiteral("yok/klasor/liste"));
    for (TableFileFormat format : {TableFileFormat::Xlsx, TableFileFormat::SpreadsheetMl, TableFileFormat::Html,
                                   TableFileFormat::Xml, TableFileFormat::Text}) {
        const QString file = blocked + tableFileExtension(format);
        QString error;
        EXPECT_FALSE(grid->exportToFile(format, file, false, &error));
        // The message shows the path with the platform's own separators, so the expected path is
        // converted in the same way.
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(file))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(file));
    }
    QString error;
    // PDF goes through its own method and is therefore checked apart from the table formats.
    EXPECT_FALSE(grid->exportToPdf(blocked + QStringLiteral(".pdf"), &error));
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
}
