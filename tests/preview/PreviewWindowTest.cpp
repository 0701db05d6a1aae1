/*
 * Tests the preview window around the widget: which actions it offers, when it may close, and what
 * page setup, editing and export do to the report and its pages. Dialogs are answered by a handler
 * registered before the call that opens them, since that call returns only after the dialog has
 * closed. Messages to the user land in the program's sink. Page setup and editing change the
 * fixture's own report and start a new preparation, so those tests wait again before they look at
 * the pages.
 */
#include "PreviewFixture.h"
#include "TestProgram.h"

#include "engine/ReportExport.h"
#include "formml/ModalCalistir.h"
#include "preview/PageSetupDialog.h"
#include "preview/ReportPreviewWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QSignalSpy>

using namespace report;

// Adds the running program to the regional list. Its sink collects the window's messages, and its
// path() gives the places where exports are written.
class PreviewWindow : public RegionSales {
protected:
    // A shown window over the report, its preparation finished.
    std::unique_ptr<ReportPreviewWindow> shownWindow()
    {
        auto window = std::make_unique<ReportPreviewWindow>(report);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->preview()->isBusy(); }, 10000));
        return window;
    }

    static void waitUntilPrepared(ReportPreviewWindow &window)
    {
        // Waiting runs the event loop, which the preparation needs in order to report its end.
        // Running out of time is recorded as a failure but does not end the test.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.preview()->isBusy(); }, 10000));
    }

    TestProgram program;
};

TEST_F(PreviewWindow, TheToolBarOffersWhatTheReportAndTheHostAllow)
{
    const auto window = shownWindow();
    // Collects the visible actions in the order of this list, not in their order on the tool bar,
    // and does not ask whether they are enabled.
    const auto shown = [&] {
        QStringList out;
        for (QAction *a : {window->printAction(), window->exportAction(), window->outlineAction(), window->pageSetupAction(),
                           window->editAction()})
            if (a->isVisible())
                out << a->text();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Yazdır"), QStringLiteral("Dışa Aktar"), QStringLiteral("Anahat"),
                                    QStringLiteral("Sayfa Ayarları")}))
        << "no editing unless the host allows it";
    // The handler's result plays no part here, because the action is only looked at and not
    // triggered.
    window->setEditHandler([](Report &) { return false; });
    EXPECT_TRUE(window->editAction()->isVisible());

    // The new set of buttons is in place before the handler is given again and the actions are
    // read. Zoom has no action in the list above, so three flags leave two texts.
    report.setPreviewButtons(PreviewPrint | PreviewZoom | PreviewEdit);
    window->setEditHandler([](Report &) { return false; });
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Yazdır"), QStringLiteral("Düzenle")}));

    // Over pages prepared elsewhere there is no design to set up or edit.
    ReportPreviewWindow pagesOnly(window->preview()->preparedReport());
    // The handler is given on purpose: even with an editor at hand the action must stay hidden
    // when the window has only pages.
    pagesOnly.setEditHandler([](Report &) { return true; });
    EXPECT_FALSE(pagesOnly.pageSetupAction()->isVisible());
    EXPECT_FALSE(pagesOnly.editAction()->isVisible());
    EXPECT_EQ(pagesOnly.preview()->pageCount(), 6);

    const QStringList formats = [&] {
        QStringList out;
        for (QAction *a : window->exportMenu()->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    }();
    EXPECT_EQ(formats, (QStringList{QStringLiteral("PDF"), QStringLiteral("Excel"), QStringLiteral("Web Sayfası"), QStringLiteral("CSV"),
                                    QStringLiteral("Metin"), QStringLiteral("PNG Resmi"), QStringLiteral("JPEG Resmi"),
                                    QStringLiteral("BMP Resmi"), QStringLiteral("TIFF Resmi"), QStringLiteral("E-posta")}));
}

TEST_F(PreviewWindow, ClosingWaitsWhileTheReportIsPrepared)
{
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                              "INSERT INTO SATIS SELECT i, 'Marmara', 'Şehir', 'Müşteri ' || i, i, 1 FROM n"));
    ReportPreviewWindow window(report);
    window.show();
    // The 39,001 added rows keep the preparation going long enough for the checks that follow.
    ASSERT_TRUE(window.preview()->isBusy());
    EXPECT_FALSE(window.printAction()->isEnabled());
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    window.preview()->cancel();
    // cancel() only asks for the stop. The window can close once the preview is no longer busy.
    waitUntilPrepared(window);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewWindow, PageSetupChangesTheDesignAndPreparesAgain)
{
    const auto window = shownWindow();
    const auto before = window->preview()->preparedReport();
    ASSERT_EQ(before->pages.front().orientation, Orientation::Portrait);

    // Margins that leave no room are refused with a message; the dialog stays until cancelled.
    SonrakiModaliCevapla([](QDialog &d) {
        auto &setup = static_cast<PageSetupDialog &>(d);
        // Left and right margins together make 220 mm, more than the 210 mm width of an upright A4
        // sheet.
        setup.leftMargin->setValue(120);
        setup.rightMargin->setValue(100);
        setup.accept();
    });
    window->pageSetup();
    EXPECT_EQ(program.sink().messages(), QStringList{QStringLiteral("Kenar boşlukları kağıttan büyük; yazdırılacak alan kalmıyor.")});
    // Both are shared pointers, so equality means the very same prepared report and not just equal
    // pages.
    EXPECT_EQ(window->preview()->preparedReport(), before) << "nothing changed, nothing prepared";
    EXPECT_EQ(page->leftMargin(), 10);

    SonrakiModaliCevapla([](QDialog &d) {
        auto &setup = static_cast<PageSetupDialog &>(d);
        EXPECT_EQ(setup.paper->currentText(), QStringLiteral("A4"));
        setup.landscape->setChecked(true);
        setup.topMargin->setValue(25);
        setup.accept();
    });
    window->pageSetup();
    waitUntilPrepared(*window);
    const auto after = window->preview()->preparedReport();
    // The old result is still held by "before", so a new one cannot reuse its address and the
    // pointers must differ.
    ASSERT_NE(after, before);
    EXPECT_EQ(after->pages.front().orientation, Orientation::Landscape);
    EXPECT_DOUBLE_EQ(after->pages.front().widthMm, 297);
    // Turning the sheet lowers it from 297 to 210 mm, and the top margin of 25 takes more of that
    // height.
    EXPECT_GT(after->pages.size(), before->pages.size()) << "a lower sheet holds fewer rows";
    EXPECT_EQ(page->topMargin(), 25);
}

TEST_F(PreviewWindow, EditingRunsTheHostsEditorAndShowsTheChangedDesign)
{
    const auto window = shownWindow();
    window->edit();
    EXPECT_EQ(window->preview()->pageCount(), 6) << "without the host's editor nothing happens";

    int edits = 0;
    // The handler changes the report it is given in place and returns true to tell the window so;
    // the pages are then prepared anew.
    window->setEditHandler([&](Report &r) {
        ++edits;
        r.find<TextObject>(QStringLiteral("Memo1"))->setText(QStringLiteral("Değişen başlık"));
        return true;
    });
    window->edit();
    waitUntilPrepared(*window);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(textsOf(window->preview()->preparedReport()->pages.front()).value(0), QStringLiteral("Değişen başlık"));
}

TEST_F(PreviewWindow, AnExportAsksForItsFileAndSaysWhatWentWrong)
{
    const auto window = shownWindow();
    const QString target = program.path(QStringLiteral("bolgeler.csv"));
    // The dialog must open with a name made from the report's description, in the program's EXPORT
    // folder. absolutePath() has no slash at its end, so one is added for the comparison.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &files = static_cast<QFileDialog &>(d);
        EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).fileName(), QStringLiteral("Bölge Satışları.csv"));
        EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).absolutePath() + QLatin1Char('/'), program.path(QStringLiteral("EXPORT/")));
        files.selectFile(target);
        // done() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog &>(files).done(QDialog::Accepted);
    });
    EXPECT_EQ(window->exportAs(int(ExportFormat::Csv)), QStringList{target});
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(window->preview()->stateText(), QStringLiteral("Hazır - 1 / 6"));

    SonrakiModaliCevapla([](QDialog &d) { d.reject(); });
    // A cancelled dialog gives an empty list and no message, which the count of one message
    // further down also relies on.
    EXPECT_TRUE(window->exportAs(int(ExportFormat::Pdf)).isEmpty());

    // The folder "yok" does not exist, so the file cannot be created. The window must name the
    // path in a message and return an empty list.
    const QString missing = program.path(QStringLiteral("yok/bolgeler.pdf"));
    SonrakiModaliCevapla([&](QDialog &d) {
        static_cast<QFileDialog &>(d).selectFile(missing);
        d.done(QDialog::Accepted);
    });
    EXPECT_TRUE(window->exportAs(int(ExportFormat::Pdf)).isEmpty());
    ASSERT_EQ(program.sink().messages().size(), 1);
    EXPECT_TRUE(program.sink().messages().front().contains(missing)) << program.sink().messages().front().toStdString();
    EXPECT_FALSE(window->preview()->isBusy());
}
