/*
 * Drives a report definition from stored SQL and a saved design to shown pages. The fixture fills
 * a two-row table, gives the designer its connection, query text and a one-band design, and the
 * tests then call PreviewAsFastReport and look at what came out. With a preview object set, the
 * result lands there and is awaited; without one a modal window opens, so the answer to that
 * dialog has to be queued before the call. The dataset name MasterDataSet ties the design, the
 * designer's link and the report query together.
 */
#include "ReportSite.h"

#include "engine/Band.h"
#include "engine/PreparedReport.h"
#include "engine/Report.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "formml/ModalCalistir.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPreviewWindow.h"
#include "tool/ReportQuery.h"

#include <QTest>

namespace {

// A list of the report query's rows: one text per row naming its field.
QByteArray listDesign()
{
    report::Report design;
    design.addDataSetName(QStringLiteral("MasterDataSet"));
    report::ReportPage *page = design.addPage();
    report::Band *data = page->addBand(report::Kind::MasterData);
    data->setHeight(20);
    data->setDataSetName(QStringLiteral("MasterDataSet"));
    auto *text = data->add<report::TextObject>(report::Kind::Text);
    text->setGeometry(0, 0, 300, 20);
    // The bracketed expression is worked out per row of the band, so the row Ali prints as "Satır
    // Ali". The name before the dot has to match the dataset name the band is bound to.
    text->setText(QStringLiteral("Satır [MasterDataSet.\"ADI\"]"));
    return design.save();
}

QStringList textsOf(const report::PreparedReport &prepared)
{
    QStringList out;
    for (const report::PreparedPage &p : prepared.pages)
        for (const report::PageItem &item : p.items)
            if (item.kind == report::ItemKind::Text)
                out << item.text;
    return out;
}

} // namespace

class OwnDesign : public ReportSite {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it starts the program and sets sdm, which the next
        // lines use.
        ReportSite::SetUp();
        sdm->DB->Execute(QStringLiteral("CREATE TABLE KISI (ADI NVARCHAR(20))"));
        sdm->DB->Execute(QStringLiteral("INSERT INTO KISI VALUES ('Ali'), ('Ayşe')"));
        designer.setCnn(sdm->DB);
        designer.SetReportSql(QStringLiteral("SELECT ADI FROM KISI ORDER BY ADI"));
        designer.FastReportDesign() = listDesign();
    }

    TCvnReportDesigner designer;
};

TEST_F(OwnDesign, ShowsInThePreviewItWasGiven)
{
    report::ReportPreview preview;
    preview.resize(800, 600);
    preview.show();
    designer.SetFrxPreviewObject(&preview);
    ASSERT_NE(designer.frxR(), nullptr);
    designer.PreviewAsFastReport();
    // Preparing goes on after the call returns, so the test keeps the event loop running until the
    // preview is idle, for ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isBusy(); }, 10000));
    ASSERT_NE(preview.preparedReport(), nullptr) << preview.stateText().toStdString();
    EXPECT_EQ(textsOf(*preview.preparedReport()), (QStringList{QStringLiteral("Satır Ali"), QStringLiteral("Satır Ayşe")}));
    EXPECT_EQ(designer.frxR()->findLink(QStringLiteral("MasterDataSet"))->dataSet(), designer.AdoQuery());
}

TEST_F(OwnDesign, ShowsInTheEnginesWindowWithoutAPreview)
{
    bool shown = false;
    // An ASSERT in this lambda leaves the lambda and not the test, so shown stays false on such a
    // failure and is checked again after the call.
    SonrakiModaliCevapla([&](QDialog &dialog) {
        auto *window = qobject_cast<report::ReportPreviewWindow *>(&dialog);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->preview()->isBusy(); }, 10000));
        shown = window->preview()->pageCount() == 1;
        dialog.accept();
    });
    designer.PreviewAsFastReport();
    EXPECT_TRUE(shown);
    // False means no queued answer was left over, so the one dialog expected did open.
    EXPECT_FALSE(BekleyenModalCevaplariniTemizle());
}

TEST_F(OwnDesign, ADesignUnderTenBytesShowsNothing)
{
    // Six bytes, which is below the ten-byte limit in the test's name.
    designer.FastReportDesign() = QByteArray("<xml/>");
    SonrakiModaliCevapla([](QDialog &dialog) { dialog.reject(); });
    designer.PreviewAsFastReport();
    EXPECT_TRUE(BekleyenModalCevaplariniTemizle()) << "no window was opened";
    EXPECT_EQ(designer.frxR(), nullptr);
}

TEST_F(OwnDesign, LoadingTheDesignLeavesOnlyTheReportQueryVisible)
{
    report::Report frx;
    DataSet stray;
    // A link the report already had under another name; loading must drop it, leaving one link and
    // one dataset name.
    frx.bindDataSet(QStringLiteral("Eski"), &stray);
    designer.LoadFRDesign(frx);
    ASSERT_EQ(frx.links().size(), 1);
    EXPECT_EQ(frx.links().first()->userName(), QStringLiteral("MasterDataSet"));
    EXPECT_EQ(frx.dataSetNames(), QStringList{QStringLiteral("MasterDataSet")});
}
