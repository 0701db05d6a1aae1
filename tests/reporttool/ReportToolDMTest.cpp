/*
 * Follows a generated report layout from a grouped grid to printed text and through the design
 * editor. The fixture opens a query over 250 rows, describes its columns in a grid and hands that
 * grid to the tool's data module, which builds the layout in frx. One test turns the layout into a
 * PDF and compares the extracted text with sums computed in SQL; the others check when a design is
 * stored in the definition and what a save answers. The data module is a shared instance, so what
 * a test sets on it is taken back at the end.
 */
#include "ReportSite.h"

#include "../reporting/Poppler.h"

#include "designer/DesignEditor.h"
#include "engine/DisplayFormat.h"
#include "engine/PdfOutput.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "formml/ModalCalistir.h"
#include "grid/DataGrid.h"
#include "sdm/FormKancalari.h"
#include "tool/GridEditorClasses.h"
#include "tool/GridRoutines.h"
#include "tool/ReportQuery.h"
#include "tool/ReportToolDM.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace report;

namespace {

// Formats an expected sum with thousands separators and two decimals, to be matched against the
// printed text.
QString amount(double value)
{
    return formatDisplayValue(value, {FormatKind::Numeric, QStringLiteral("#,##0.00"), QString(), QString()});
}

} // namespace

// A report of 250 sales rows over a grid grouped by region and then city, with the amount's
// group and footer sums; the tool's data module makes its banded layouts.
class GeneratedLayout : public ReportSite {
protected:
    void SetUp() override
    {
        ReportSite::SetUp();
        sdm->DB->Execute(QStringLiteral("CREATE TABLE SATIS (ID INT, BOLGE NVARCHAR(20), SEHIR NVARCHAR(20), "
                                        "KODU NVARCHAR(10), ADI NVARCHAR(30), TUTAR FLOAT)"));
        // Region and city come from remainders: row 10 has 10 % 5 = 0 and 10 % 2 = 0, so it
        // belongs to Bölge 0 and Şehir 0-0 with the amount 12.5. This makes five regions of two
        // cities, with 25 rows per city.
        sdm->DB->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
            "INSERT INTO SATIS SELECT i, 'Bölge ' || (i % 5), 'Şehir ' || (i % 5) || '-' || (i % 2), 'K' || i, "
            "'Müşteri ' || i, i * 1.25 FROM n"));
        designer = newReport(QStringLiteral("Bölge Satışları"));
        designer->SetReportSql(QStringLiteral("SELECT * FROM SATIS ORDER BY BOLGE, SEHIR, ID"));
        // Starts unmarked, so that the tests can see which actions mark the definition as
        // designed.
        designer->SetDesigned(false);
        designer->PrepareAdoQuery();
        grid = CreateDBTableView(&host, designer->AdoQuery());
        // The columns have to exist before they are looked up by field name below.
        SyncGridColumns(grid);
        // This is a copy; the changes reach the grid when setColumn puts it back.
        GridColumn money = grid->column(grid->columnOfField(QStringLiteral("TUTAR")));
        money.caption = QStringLiteral("Tutar");
        money.editor.kind = GridEditorKind::Currency;
        money.editor.propertiesClass = kCurrencyEditorClass;
        money.editor.displayFormat = QStringLiteral(",0.00");
        money.summary(SummaryPosition::Footer) = {SummaryKind::Sum, QString()};
        money.summary(SummaryPosition::GroupFooter) = {SummaryKind::Sum, QString()};
        grid->setColumn(grid->columnOfField(QStringLiteral("TUTAR")), money);
        for (const auto &[field, caption] : {std::pair{"KODU", "Kodu"}, std::pair{"ADI", "Müşteri Adı"},
                                             std::pair{"BOLGE", "Bölge"}, std::pair{"SEHIR", "Şehir"}}) {
            const int i = grid->columnOfField(QString::fromUtf8(field));
            GridColumn c = grid->column(i);
            c.caption = QString::fromUtf8(caption);
            c.tag = 1;   // shown in the report's filter
            grid->setColumn(i, c);
        }
        // The order of the calls sets the nesting: region outside, city inside.
        grid->groupBy(grid->columnOfField(QStringLiteral("BOLGE")));
        grid->groupBy(grid->columnOfField(QStringLiteral("SEHIR")));
        dm.DBG = grid;
        dm.CompPrinterLink1 = TfReportToolDM::gridLinkDefaults();
    }

    void TearDown() override
    {
        // Drops an answer that a failed test left queued, so that it cannot reply to a dialog of
        // the next test.
        BekleyenModalCevaplariniTemizle();
        // A test sets this hook to a lambda that refers to its local variables, so it must not
        // outlive the test.
        formKancalari().kayitDosyasi = nullptr;
        // The data module outlives the fixture, so it must not keep a pointer to this fixture's
        // grid.
        dm.DBG = nullptr;
    }

    // The layout made for the report window, prepared and written as a PDF; its text.
    QString renderedText(int kind)
    {
        // With false as the last argument the layout is built for output: the editor does not open
        // and the stored design is left as it was.
        dm.ACreateFRDesingExecute(designer.get(), kind, false);
        QString error;
        const auto prepared = dm.PrepareReport(&error);
        EXPECT_TRUE(prepared) << error.toStdString();
        // EXPECT does not stop the function, so a failed preparation has to return before the
        // result is dereferenced.
        if (!prepared)
            return {};
        const QString pdf = dir.filePath(QStringLiteral("layout.pdf"));
        writePdf(*prepared, pdf);
        // The -layout option keeps the columns of a line side by side, and "-" sends the text to
        // standard output.
        return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    // The sums each city and each region ends with, in the rows' order, and the grand total.
    QStringList groupTotals()
    {
        // A region's sum follows its last city. For region 0 the list begins with 4062.5 for Şehir
        // 0-0, 3906.25 for Şehir 0-1 and then 7968.75 for the region. Ten cities, five regions and
        // the grand total make 16 texts.
        QStringList totals;
        QString region;
        double regionSum = 0;
        QSqlQuery q = sdm->DB->Execute(QStringLiteral(
            "SELECT BOLGE, SEHIR, SUM(TUTAR) FROM SATIS GROUP BY BOLGE, SEHIR ORDER BY BOLGE, SEHIR"));
        while (q.next()) {
            // On the first row region is still empty, which keeps a zero sum from being written
            // before the first city.
            if (!region.isEmpty() && q.value(0).toString() != region) {
                totals << amount(regionSum);
                regionSum = 0;
            }
            region = q.value(0).toString();
            regionSum += q.value(2).toDouble();
            totals << amount(q.value(2).toDouble());
        }
        // No later row announces the end of the last region, so its sum is added after the loop.
        totals << amount(regionSum);
        totals << amount(scalar(*sdm->DB, QStringLiteral("SELECT SUM(TUTAR) FROM SATIS")).toDouble());
        return totals;
    }

    // Whether the texts appear in the text in this order.
    static testing::AssertionResult inOrder(const QString &text, const QStringList &expected)
    {
        // Each search starts where the previous match ended, so a text expected twice needs two
        // separate occurrences, and one that appears only earlier counts as missing.
        qsizetype at = 0;
        for (const QString &e : expected) {
            const qsizetype found = text.indexOf(e, at);
            if (found < 0)
                return testing::AssertionFailure() << "\"" << e.toStdString() << "\" missing after position " << at;
            at = found + e.size();
        }
        return testing::AssertionSuccess();
    }

    // A reference to the shared data module, not a copy: changes made through it stay until they
    // are undone.
    TfReportToolDM &dm = TfReportToolDM::instance();
    QTemporaryDir dir;
    QWidget host;
    std::unique_ptr<TCvnReportDesigner> designer;
    DataGrid *grid = nullptr;
};

TEST_F(GeneratedLayout, LaserAndDotMatrixLayoutsPrintTheGroupsWithTheirTotals)
{
    for (int kind : {kLaserLayout, kDotMatrixLayout}) {
        SCOPED_TRACE(kind == kLaserLayout ? "laser" : "dot-matrix");
        const QString text = renderedText(kind);
        EXPECT_TRUE(text.contains(QStringLiteral("Bölge Satışları")));
        EXPECT_TRUE(inOrder(text, {QStringLiteral("Kodu"), QStringLiteral("Müşteri Adı"), QStringLiteral("Tutar")}));
        // Within a city the rows are ordered by ID, so Şehir 0-0 starts with customer 10 and Şehir
        // 0-1 with customer 5.
        EXPECT_TRUE(inOrder(text, {QStringLiteral("Bölge : Bölge 0"), QStringLiteral("Şehir : Şehir 0-0"),
                                   QStringLiteral("Müşteri 10"), QStringLiteral("Şehir : Şehir 0-1"),
                                   QStringLiteral("Müşteri 5")}));
        EXPECT_TRUE(inOrder(text, groupTotals())) << "each city's and region's sum after its rows, then the total";
        EXPECT_TRUE(text.contains(QStringLiteral("Listelenen 250")));
        // A bracketed name nobody answered would be printed as it stands, brackets included.
        EXPECT_FALSE(text.contains(QStringLiteral("[FirmaUnvanı]"))) << "the data module answers it as empty";
    }
    EXPECT_EQ(grid->column(grid->columnOfField(QStringLiteral("ADI"))).tag, 1)
        << "the grid keeps its tags: a column stays in the report's filter";
}

TEST_F(GeneratedLayout, MadeForDesignItBecomesTheDefinitionsDesignAndTheEditorOpens)
{
    QString editorTitle;
    // The answer is queued before the layout is made because the editor opens inside that call. A
    // dialog of another type would make the reference cast throw, and if no editor opened the
    // title would stay empty.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &editor = dynamic_cast<DesignEditor &>(d);
        editorTitle = editor.report().find<TextObject>(QStringLiteral("Memo3"))->text();
        d.close();
    });
    dm.ACreateFRDesingExecute(designer.get(), kLaserLayout, true);
    EXPECT_EQ(editorTitle, QStringLiteral("Bölge Satışları")) << "the design editor was opened on the layout";
    EXPECT_TRUE(designer->isDesigned());
    EXPECT_EQ(designer->FastReportDesign(), dm.frx.save());

    // Made for the report window, the layout leaves the stored design alone.
    designer->SetDesigned(false);
    // Taken as a value: FastReportDesign gives access to the stored bytes themselves, so a
    // reference would change along with them.
    const QByteArray before = designer->FastReportDesign();
    dm.ACreateFRDesingExecute(designer.get(), kDotMatrixLayout, false);
    EXPECT_EQ(designer->FastReportDesign(), before);
    EXPECT_FALSE(designer->isDesigned());
    EXPECT_EQ(dm.FFRReportType, kDotMatrixLayout);
}

TEST_F(GeneratedLayout, TheEditorsSavesAreAnsweredAsTheyWent)
{
    dm.ACreateFRDesingExecute(designer.get(), kLaserLayout, false);
    const QByteArray generated = dm.frx.save();
    // The previous call left the definition's design alone, so the layout is put there by hand for
    // the editor to work on.
    designer->FastReportDesign() = generated;

    // "Kaydet" in the editor stores the edited design in the definition.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &editor = dynamic_cast<DesignEditor &>(d);
        editor.report().find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("Düzenlenen"));
        EXPECT_TRUE(editor.save());
        d.close();
    });
    dm.ShowDesigner();
    Report stored;
    // Reads the design back from the stored bytes and not from the module's report, which shows
    // that the edit really reached the definition.
    stored.load(designer->FastReportDesign());
    EXPECT_EQ(stored.find<TextObject>(QStringLiteral("Memo1"))->text(), QStringLiteral("Düzenlenen"));
    EXPECT_TRUE(designer->isDesigned());

    // A design that cannot be written is no save: the stored one stays, still marked changed.
    const QByteArray saved = designer->FastReportDesign();
    Report broken;
    broken.load(saved);
    // The control character U+0001 is what makes writing fail. The exception has to come before
    // the stored design is replaced, so the bytes are compared with the copy taken above.
    broken.find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("bozuk \x01"));
    EXPECT_THROW(dm.frxDesigner1SaveReport(broken, false), ReportError);
    EXPECT_EQ(designer->FastReportDesign(), saved);
    EXPECT_TRUE(designer->isDesigned());

    // "Farklı Kaydet" writes the file the user chooses, and a cancelled choice saves nothing.
    const QString file = dir.filePath(QStringLiteral("Kopya.fr3"));
    // Stands in for the file dialog: the last argument receives the chosen path, and the return
    // value tells whether the user went through with it.
    formKancalari().kayitDosyasi = [&](const QString &, const QString &, const QString &, QString &path) {
        path = file;
        return true;
    };
    EXPECT_TRUE(dm.frxDesigner1SaveReport(stored, true).saved);
    EXPECT_TRUE(QFile::exists(file));
    formKancalari().kayitDosyasi = [](const QString &, const QString &, const QString &, QString &) { return false; };
    // A cancelled choice is the user's own decision, so the answer carries no message, while the
    // missing definition below does give one.
    const SaveAnswer cancelled = dm.frxDesigner1SaveReport(stored, true);
    EXPECT_FALSE(cancelled.saved);
    EXPECT_TRUE(cancelled.message.isEmpty());

    // Without a definition there is nowhere to store it.
    dm.SetReportDesign(nullptr);
    const SaveAnswer nowhere = dm.frxDesigner1SaveReport(stored, false);
    EXPECT_FALSE(nowhere.saved);
    EXPECT_FALSE(nowhere.message.isEmpty());
}
