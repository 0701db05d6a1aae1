/*
 * Checks the import of .RPR design files by writing small ones into a temporary folder and reading
 * them back through TCvnReportDesigner. A design goes from a list of lines through writeRpr to a
 * file, then through ReadRprFile or CreateNewReportFromRprFile, and columnsOf turns the resulting
 * grid design into name and caption pairs to compare. The last test also answers the file dialog
 * that opens when no path is given, so the working folder and the answer have to be set before the
 * call that needs them.
 */
#include "TestProgram.h"

#include "formml/ModalCalistir.h"
#include "sdm/EConvertError.h"
#include "text/CodePage.h"
#include "tool/GridDesignText.h"
#include "tool/ReportDesigner.h"
#include "tool/ReportGuid.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A line with each text at its column.
QString placed(const QList<QPair<int, QString>> &texts)
{
    QString line;
    for (const auto &[column, text] : texts) {
        // Padding fills up to the column and never cuts, so the texts must come in rising order
        // without overlapping. With Kodu at 0 and Adı at 7, the line is 4 characters long, is
        // padded to 7, and Adı starts there.
        line = line.leftJustified(column, QLatin1Char(' '));
        line += text;
    }
    return line;
}

// A design file in Windows-1254, as the Windows programs write them.
QString writeRpr(const QTemporaryDir &dir, const QString &name, const QStringList &lines)
{
    const QString path = dir.filePath(name);
    // The file is closed when f goes out of scope on return, so the caller reads complete
    // contents.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes;
    EXPECT_TRUE(encodeWindows1254(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), &bytes));
    f.write(bytes);
    return path;
}

struct Column {
    QString section;
    QString caption;
};

QList<Column> columnsOf(const TCvnReportDesigner &d)
{
    QList<Column> out;
    const GridDesignText design = GridDesignText::parse(d.GridDesign());
    // Each name comes from the same parsed design, which is why the result of find is used
    // directly.
    for (const QString &name : design.sectionNames())
        out << Column{name, design.find(name)->value(QStringLiteral("Caption"))};
    return out;
}

} // namespace

class RprImport : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TestProgram program;
};

// Five columns: plain, with blanks before the bracket, money, number and date markers.
TEST_F(RprImport, AListDesignGivesItsSqlTitleAndColumns)
{
    // These are the offsets of the brackets in the marker line: [KODU] takes 0 to 5 and a blank
    // follows, so the ADI bracket opens at 7, and its 10 characters plus a blank put the next one
    // at 18. The captions use the same offsets so that each stands over its own marker.
    const QList<int> at = {0, 7, 18, 31, 39};
    const QStringList lines = {
        QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH FROM CARI order by KODU"),
        QStringLiteral("            Personel Listesi"),
        placed({{at[0], QStringLiteral("Kodu")}, {at[1], QStringLiteral("Adı")}, {at[2], QStringLiteral("Tutar")},
                {at[3], QStringLiteral("Adet")}, {at[4], QStringLiteral("Tarih")}}),
        QStringLiteral("------ ---------- ------------ ------- ---------"),
        QStringLiteral("[KODU] [ADI     ] [$TUTAR:N  ] [>ADET] [TARIH:D]"),
        QStringLiteral("------ ---------- ------------ ------- ---------"),
    };
    const auto d = TCvnReportDesigner::ReadRprFile(writeRpr(dir, QStringLiteral("PERSONEL.RPR"), lines));
    // The blank before the removed clause stays, and the SQL text ends in CRLF after its single
    // line.
    EXPECT_EQ(d->ReportSqlText(), QStringLiteral("SELECT KODU, ADI, TUTAR, ADET, TARIH FROM CARI \r\n"))
        << "the ORDER BY goes, whatever its case";
    EXPECT_EQ(d->ReportCaption(), QStringLiteral("Personel Listesi"));
    EXPECT_EQ(d->RprName(), QStringLiteral("PERSONEL.RPR"));
    EXPECT_TRUE(d->isDesigned());
    EXPECT_FALSE(d->isNew());
    const QList<Column> columns = columnsOf(*d);
    // The loop below indexes up to 4, so a wrong count has to stop the test here.
    ASSERT_EQ(columns.size(), 5) << "the ruler on the last line makes no columns";
    const QStringList sections = {QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("TUTAR"),
                                  QStringLiteral("ADET"), QStringLiteral("TARIH")};
    const QStringList captions = {QStringLiteral("Kodu"), QStringLiteral("Adı"), QStringLiteral("Tutar"),
                                  QStringLiteral("Adet"), QStringLiteral("Tarih")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(columns[i].section, sections[i]);
        EXPECT_EQ(columns[i].caption, captions[i]);
    }
    // Index and ID rise by 6 per column: 1 and 2 for the first, 7 and 8 for the second, and 1 + 4
    // * 6 = 25 and 26 for the fifth. The raw text keeps the blanks after ADI, while sectionNames
    // gave the bare name above, so they are lost in parsing.
    const QByteArray text = d->GridDesign();
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF[KODU]\r\nIndex=1\r\nID=2\r\nCaption=Kodu\r\nFieldName=KODU\r\nVisible=1\r\n"
                                "[ADI     ]\r\nIndex=7\r\nID=8\r\n"))
        << "sections follow each other; blanks before the bracket stay in the name";
    EXPECT_TRUE(text.contains("[TARIH]\r\nIndex=25\r\nID=26\r\nCaption=Tarih\r\nFieldName=TARIH\r\nVisible=1\r\n"));
    EXPECT_TRUE(text.endsWith("Visible=1\r\n"));
}

TEST_F(RprImport, TitleLinesAndRulers)
{
    struct Case {
        const char *fault;
        QStringList lines;
        QString caption;
        QStringList sections;
    };
    // Only the last three cases have a bracket line, so the first five expect an empty grid
    // design. The [^] marker yields no column, yet [B] behind it still does.
    const QList<Case> cases = {
        {"spaced_title_words", {QStringLiteral("SELECT A FROM T"), QStringLiteral("  S T O K   R A P O R U  ")},
         QStringLiteral("S T O K   R A P O R U"), {}},
        {"a_later_title_replaces_an_earlier",
         {QStringLiteral("SELECT A FROM T"), QStringLiteral("CARI LISTESI"), QStringLiteral("Sales Report")},
         QStringLiteral("Sales Report"), {}},
        {"a_ruler_line_is_no_title", {QStringLiteral("SELECT A FROM T"), QStringLiteral("-- RAPORU --")}, QString(), {}},
        {"turkish_upper_casing_not_used", {QStringLiteral("SELECT A FROM T"), QStringLiteral("stok listesi")},
         QStringLiteral("stok listesi"), {}},
        {"dotless_i_not_raised", {QStringLiteral("SELECT A FROM T"), QStringLiteral("stok lıstesı")}, QString(), {}},
        {"output_kind_line_above_the_ruler",
         {QStringLiteral("SELECT A FROM T"), QStringLiteral("3"), QStringLiteral("----"), QStringLiteral("[A] ")},
         QString(), {QStringLiteral("A")}},
        {"marker_empty_after_its_characters",
         {QStringLiteral("SELECT A FROM T"), QStringLiteral("Baş  Son"), QStringLiteral("---  ---"), QStringLiteral("[^]  [B]")},
         QString(), {QStringLiteral("B")}},
        {"ruler_starting_after_text",
         {QStringLiteral("SELECT A FROM T"), QStringLiteral("xx Kod"), QStringLiteral("xx ---"), QStringLiteral("   [K]")},
         QString(), {QStringLiteral("K")}},
    };
    int n = 0;
    for (const Case &c : cases) {
        const auto d = TCvnReportDesigner::ReadRprFile(writeRpr(dir, QStringLiteral("R%1.RPR").arg(++n), c.lines));
        EXPECT_EQ(d->ReportCaption(), c.caption) << c.fault;
        QStringList sections;
        for (const Column &col : columnsOf(*d))
            sections << col.section;
        EXPECT_EQ(sections, c.sections) << c.fault;
        EXPECT_EQ(d->GridDesign().isEmpty(), c.sections.isEmpty()) << c.fault;
    }
}

TEST_F(RprImport, AnUnreadableFileMakesNoDefinition)
{
    EXPECT_THROW(TCvnReportDesigner::ReadRprFile(dir.filePath(QStringLiteral("YOK.RPR"))), report::ReportError);
}

TEST_F(RprImport, ANewReportFromADesignIsNewChangedAndPlaced)
{
    const QString path = writeRpr(dir, QStringLiteral("A.rpr"), {QStringLiteral("SELECT 1")});
    const QString master = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
    auto d = TCvnReportDesigner::CreateNewReportFromRprFile(4, path, master);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isNew());
    EXPECT_TRUE(d->isDesigned());
    EXPECT_EQ(d->Aktif_Modul, 4);
    EXPECT_EQ(ReportGuidText(d->MasterGuid()), master);
    EXPECT_FALSE(d->ReportId().isNull());

    const QString before = QDir::currentPath();
    // An empty path makes the import ask for a file, starting in the Rpr folder under the working
    // folder. The working folder belongs to the whole process, so the old one is kept and put back
    // at the end.
    QDir::setCurrent(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Rpr"));
    const QString chosen = writeRpr(dir, QStringLiteral("Rpr/B.RPR"), {QStringLiteral("SELECT 2")});
    // The answer is registered first because the call that opens the dialog does not return until
    // the dialog is closed.
    SonrakiModaliCevapla([&](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        // Canonical paths let the comparison hold even when the temporary folder is reached
        // through a symbolic link.
        EXPECT_EQ(QDir(files.directory()).canonicalPath(), QDir(dir.filePath(QStringLiteral("Rpr"))).canonicalPath())
            << "the RPR folder, found whatever its case";
        files.selectFile(chosen);
        dialog.accept();
    });
    d = TCvnReportDesigner::CreateNewReportFromRprFile(4, QString(), QString());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ReportSqlText(), QStringLiteral("SELECT 2\r\n"));
    EXPECT_TRUE(d->MasterGuid().isNull());

    const QString other = writeRpr(dir, QStringLiteral("C.txt"), {QStringLiteral("SELECT 3")});
    SonrakiModaliCevapla([&](QDialog &dialog) {
        static_cast<QFileDialog &>(dialog).selectFile(other);
        dialog.accept();
    });
    EXPECT_EQ(TCvnReportDesigner::CreateNewReportFromRprFile(4, QString(), QString()), nullptr) << "only an .rpr file is read";
    // Cancelling ends in nullptr just as a file of another kind does, while a malformed master
    // GUID throws even though the path is good.
    SonrakiModaliCevapla([](QDialog &dialog) { dialog.reject(); });
    EXPECT_EQ(TCvnReportDesigner::CreateNewReportFromRprFile(4, QString(), QString()), nullptr);
    EXPECT_THROW(TCvnReportDesigner::CreateNewReportFromRprFile(4, path, QStringLiteral("kötü")), EConvertError);
    QDir::setCurrent(before);
}
