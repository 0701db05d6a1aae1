/*
 * Prints a text-form report and reads back what the printers received, through the window's print
 * command and through a direct call of printReport. The fixture writes the settings and printer
 * folders before it starts the program, so a print job ends as a file that jobs() returns as
 * bytes. A print that fails shows as a ReportError from the direct call and as an entry in the
 * program's message sink from the window. The last test prints nothing and looks only at the drawn
 * preview.
 */
#include "TestProgram.h"
#include "tests/reporting/DotMatrixGuests.h"

#include "engine/DotMatrix.h"
#include "engine/ReportError.h"
#include "formml/ModalCalistir.h"
#include "ini/IniFile.h"
#include "output/MetinCiktiFormlari.h"
#include "output/TFDosCikti.h"
#include "output/TPrnComboBox.h"
#include "preview/PageView.h"
#include "preview/ReportPreview.h"
#include "preview/ReportPreviewWindow.h"
#include "preview/ReportPrinting.h"

#include <QPushButton>
#include <QTest>

using namespace report;

namespace {

// Keeps the chooser independent of the printers installed on the machine. The default is "Lazer",
// so a job in the "Nokta" folder proves that the choice was followed.
class FixedPrinters : public YaziciKaynagi {
public:
    QStringList yazicilar() const override { return {QStringLiteral("Lazer"), QStringLiteral("Nokta")}; }
    QString varsayilanYazici() const override { return QStringLiteral("Lazer"); }
};

} // namespace

// The guest list in an installation that prints into files: the printers "Nokta" and
// "Lazer" are folders beside the program, each job a numbered file in its printer's folder.
class DotMatrixPrinting : public DotMatrixGuests {
protected:
    void SetUp() override
    {
        DotMatrixGuests::SetUp();
        IniFile ini(program.path(QStringLiteral("Kurulum.Ini")));
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Arka Uc"), QStringLiteral("Dosya"));
        ini.writeString(QStringLiteral("Yazici"), QStringLiteral("Klasor"), QStringLiteral("Yazicilar"));
        // The settings must be on disk before program.start() below.
        ini.flush();
        for (const char *printer : {"Yazicilar/Nokta", "Yazicilar/Lazer"})
            QDir().mkpath(program.path(QString::fromLatin1(printer)));
        program.start();
        MetinCiktiFormlariniKur();
        // The source is set on the class and not on one box, so TearDown has to take it away or it
        // would outlive this test.
        TPrnComboBox::varsayilanKaynakAyarla(std::make_shared<FixedPrinters>());
    }
    void TearDown() override { TPrnComboBox::varsayilanKaynakAyarla(nullptr); }

    // Returns the files' contents in the order of their names, and an empty list when nothing was
    // printed.
    QList<QByteArray> jobs(const QString &printer) const
    {
        QList<QByteArray> out;
        const QDir folder(program.path(QStringLiteral("Yazicilar/") + printer));
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            f.open(QIODevice::ReadOnly);
            out << f.readAll();
        }
        return out;
    }

    TestProgram program;
};

TEST_F(DotMatrixPrinting, ThePrintCommandHandsTheTextFormToTheRawPrinter)
{
    ReportPreviewWindow window(report);
    window.setPrinterName(QStringLiteral("Nokta"));
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.preview()->isBusy(); }, 10000));
    ASSERT_EQ(window.preview()->pageCount(), 2);
    window.print();
    const QList<QByteArray> printed = jobs(QStringLiteral("Nokta"));
    ASSERT_EQ(printed.size(), 1) << "one raw job";
    EXPECT_EQ(printed.first(), goldenText(printed.first())) << "the text form's bytes, not a drawing";
    EXPECT_TRUE(program.sink().entries().isEmpty());
}

TEST_F(DotMatrixPrinting, WithoutAPrinterTheRawPrinterChoiceAsks)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    // The cancel button goes first and must give false, then the print button must give true. The
    // single job counted after the loop covers both: none would mean the print was lost, two that
    // the cancel printed.
    for (const char *button : {"BitBtn2", "BitBtn1"}) {
        // The answer is registered before printReport, because the chooser runs modally inside
        // that call. The empty printer name is what makes it open.
        SonrakiModaliCevapla([button](QDialog &d) {
            auto &chooser = dynamic_cast<TFDosCikti &>(d);
            chooser.PCB->setCurrentText(QStringLiteral("Nokta"));
            chooser.findChild<QPushButton *>(QString::fromLatin1(button))->click();
        });
        EXPECT_EQ(printReport(*pages, {}, nullptr), QByteArray(button) == "BitBtn1") << button;
        EXPECT_TRUE(FDosCikti.isNull()) << "the choice was not freed";
    }
    const QList<QByteArray> printed = jobs(QStringLiteral("Nokta"));
    ASSERT_EQ(printed.size(), 1) << "cancel printed, or print did not";
    EXPECT_EQ(printed.first(), dotMatrixBytes(*pages));
    EXPECT_TRUE(jobs(QStringLiteral("Lazer")).isEmpty());
}

TEST_F(DotMatrixPrinting, AJobThatDidNotPrintIsAFailureNotASuccess)
{
    const auto pages = prepared();
    ASSERT_TRUE(pages);
    try {
        printReport(*pages, QStringLiteral("Yok"), nullptr);
        ADD_FAILURE() << "a printer the printing system does not know printed";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Yok: Error:OpenPrinter!"))) << e.message().toStdString();
    }
    // This window is built over finished pages, so there is no preparation to wait for before
    // print().
    ReportPreviewWindow window(pages);
    window.setPrinterName(QStringLiteral("Yok"));
    window.print();
    ASSERT_EQ(program.sink().entries().size(), 1) << "the window shows the failure";
    EXPECT_TRUE(program.sink().entries().first().text.contains(QStringLiteral("Error:OpenPrinter!")));
}

TEST_F(DotMatrixPrinting, ThePreviewShowsThePages)
{
    ReportPreview preview;
    preview.resize(900, 600);
    preview.show();
    ASSERT_TRUE(preview.prepare(report));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.isBusy(); }, 10000));
    EXPECT_EQ(preview.pageCount(), 2);
    const QImage shot = preview.grab().toImage();
    if (qEnvironmentVariableIsSet("CORVANA_KEEP_RENDERS"))
        shot.save(QString::fromLocal8Bit(qgetenv("CORVANA_KEEP_RENDERS")) + QStringLiteral("/dotmatrix-preview.png"));
    int ink = 0;
    // Looks at every second pixel in both directions, a quarter of the picture, and counts those
    // with a grey value below 80.
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            ink += qGray(shot.pixel(x, y)) < 80;
    EXPECT_GT(ink, 100) << "the page's text is drawn";
}
