/*
 * Tests scanning from the cropping of a page up to the scanning window, with SANE's own test
 * device in place of hardware. The lower tests call the crop functions and the scanner source
 * directly; the others drive the window by its buttons. Scans and device searches run in the
 * background, so a window test clicks, waits for the window to finish, and then looks at the
 * image, the proposed name, the file, the log and the messages. The SANE folder has to be set up
 * before the library is first used, which is why SaneTestBackend comes first in the tests that
 * scan.
 */
#include "FormsFixture.h"

#include "db/TCorvanaDB.h"
#include "documents/TFStdBelge.h"
#include "documents/TFStdBelgeTara.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"
#include "opener/FormAc.h"
#include "scanning/CropToContent.h"
#include "scanning/ImageView.h"
#include "scanning/SaneScannerSource.h"
#include "scanning/ScannerSettingsDialog.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// SANE with only its "test" backend: a configuration folder whose dll.conf names nothing
// else, so that the devices test:0 and test:1 deliver frames through the library. The
// library reads the folder's name once per process, so every test shares one folder.
struct SaneTestBackend {
    // The static folder is made once and removed when the process ends. Later tests write the same
    // file and set the same variable again, which changes nothing.
    SaneTestBackend()
    {
        static QTemporaryDir dir;
        QFile conf(dir.filePath(QStringLiteral("dll.conf")));
        if (conf.open(QIODevice::WriteOnly))
            conf.write("test\n");
        qputenv("SANE_CONFIG_DIR", dir.path().toLocal8Bit());
    }
};

// Waits until the window is idle; false means it was still busy after 60 seconds. An idle window
// returns at once, since no further signal would come. The wait runs the event loop, which lets
// the background work report back.
bool bitti(TFStdBelgeTara &f)
{
    QSignalSpy spy(&f, &TFStdBelgeTara::islemBitti);
    return !f.Calisiyor() || spy.wait(60000);
}

// Every pixel of the image has this colour.
bool tekRenk(const QImage &image, QRgb colour)
{
    // Brings gray and one-bit images to the same layout, so one comparison serves them all. The
    // mask leaves out the top byte, which is no colour in this format.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
                return false;
    return true;
}

// One scan without a window, with a cancel flag that stays false. Any result other than an image
// gives a null QImage, with the reason left to `error`.
QImage tara(SaneScannerSource &source, QString *error)
{
    QImage image;
    std::atomic<bool> cancel{false};
    const auto result = source.acquire(&image, {}, cancel, error);
    return result == ScannerSource::Result::Image ? image : QImage();
}

// Counts LOG rows. -1 means the query gave no row, so a failure cannot pass for a count of zero.
// `where` is pasted in as it stands, so text values need their own quotes.
int satirSayisi(TCorvanaDB &db, const QString &where)
{
    QSqlQuery q = db.Execute(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where);
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(Scanning, CroppingKeepsTheContentAgainstWhite)
{
    // Draws a test page: paper colour with one filled rectangle. An empty rectangle paints nothing
    // and leaves a blank page. The painter is a temporary, so it has finished before the image is
    // returned.
    auto sayfa = [](QSize size, QColor paper, QRect content, QColor ink) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(paper);
        QPainter(&image).fillRect(content, ink);
        return image;
    };
    struct Row {
        const char *fault;
        QImage image;
        QRect expected;
    };
    // The colours mark out the limit between paper and ink: 240, 238, 236 still counts as white,
    // while 200 in all channels is content. Yellow is full in red and green, so it is found by its
    // blue channel alone. The one-pixel content catches a rectangle that is off by one.
    const Row rows[] = {
        {"white_border_removed", sayfa({100, 80}, Qt::white, {20, 10, 40, 30}, Qt::black), {20, 10, 40, 30}},
        {"an_all_white_page_is_kept_whole", sayfa({100, 80}, Qt::white, {}, Qt::black), {0, 0, 100, 80}},
        {"near_white_paper_counts_as_white", sayfa({100, 80}, QColor(240, 238, 236), {5, 6, 7, 8}, Qt::darkGray),
         {5, 6, 7, 8}},
        {"light_gray_ink_is_content", sayfa({100, 80}, Qt::white, {50, 40, 1, 1}, QColor(200, 200, 200)),
         {50, 40, 1, 1}},
        {"one_coloured_channel_is_content", sayfa({100, 80}, Qt::white, {0, 70, 10, 10}, QColor(255, 255, 0)),
         {0, 70, 10, 10}},
        {"content_to_the_edges_is_kept_whole", sayfa({30, 20}, Qt::white, {0, 0, 30, 20}, Qt::blue), {0, 0, 30, 20}},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(contentRect(row.image), row.expected) << row.fault;
        EXPECT_EQ(cropToContent(row.image).size(), row.expected.size()) << row.fault;
    }
    // An image with one byte per pixel has another memory layout than the RGB pages above. The
    // single black pixel must give a rectangle of width and height 1.
    QImage gray(40, 40, QImage::Format_Grayscale8);
    gray.fill(255);
    gray.setPixel(3, 4, qRgb(0, 0, 0));
    EXPECT_EQ(contentRect(gray), QRect(3, 4, 1, 1)) << "gray scans are cropped too";
}

TEST(Scanning, EveryFrameLayoutOfTheLibraryBecomesTheRightImage)
{
    SaneTestBackend sane;
    SaneScannerSource source;
    QString error;
    // The search must list the test device before it is opened; the options below need the open
    // device.
    ASSERT_TRUE(source.devices(&error).contains(QStringLiteral("test:0"))) << error.toStdString();
    ASSERT_TRUE(source.open(QStringLiteral("test:0"), &error)) << error.toStdString();
    ASSERT_TRUE(source.setOption(QStringLiteral("resolution"), 100, &error)) << error.toStdString();

    struct Row {
        const char *fault;
        const char *mode;
        int depth;
        bool threePass;
        bool handScanner;
    };
    // The rows vary what changes the layout of the data: channels, bits per sample, one frame or
    // three, and whether the height is known at the start.
    const Row rows[] = {
        {"gray_8_bit", "Gray", 8, false, false},
        {"gray_16_bit_keeps_the_high_byte", "Gray", 16, false, false},
        {"gray_1_bit_set_bit_is_black", "Gray", 1, false, false},
        {"colour_interleaved", "Color", 8, false, false},
        {"colour_16_bit", "Color", 16, false, false},
        {"colour_1_bit_set_bit_is_the_colour_on", "Color", 1, false, false},
        {"colour_in_three_frames", "Color", 8, true, false},
        {"height_known_only_at_the_end", "Gray", 8, false, true},
    };
    for (const Row &row : rows) {
        // The device stays open over the whole table and keeps its values, so the options are set
        // again for each row; otherwise a hand scanner or three passes would carry over.
        // three-pass is left alone in the gray rows.
        ASSERT_TRUE(source.setOption(QStringLiteral("mode"), QString::fromLatin1(row.mode), &error)) << row.fault;
        ASSERT_TRUE(source.setOption(QStringLiteral("depth"), row.depth, &error)) << row.fault;
        ASSERT_TRUE(source.setOption(QStringLiteral("hand-scanner"), row.handScanner, &error)) << row.fault;
        if (QString::fromLatin1(row.mode) == QLatin1String("Color"))
            ASSERT_TRUE(source.setOption(QStringLiteral("three-pass"), row.threePass, &error)) << row.fault;
        // Both colours are needed: with white alone, inverted one-bit data in the black picture or
        // an image left at its white filling would go unnoticed.
        for (const auto &[picture, colour] : {std::pair{"Solid white", qRgb(255, 255, 255)},
                                              std::pair{"Solid black", qRgb(0, 0, 0)}}) {
            ASSERT_TRUE(source.setOption(QStringLiteral("test-picture"), QString::fromLatin1(picture), &error));
            const QImage image = tara(source, &error);
            ASSERT_FALSE(image.isNull()) << row.fault << ' ' << picture << ": " << error.toStdString();
            // 80 mm at 100 dpi (a hand scanner is 11 cm wide).
            EXPECT_NEAR(image.width(), row.handScanner ? 433 : 315, 8) << row.fault;
            // Just a lower bound, as the height is not the same for the flat page and the hand
            // scanner.
            EXPECT_GT(image.height(), 100) << row.fault;
            EXPECT_TRUE(tekRenk(image, colour)) << row.fault << ' ' << picture;
        }
    }

    // The colour pattern comes out alike whether the colours arrive together or one by one.
    ASSERT_TRUE(source.setOption(QStringLiteral("hand-scanner"), false, &error));
    ASSERT_TRUE(source.setOption(QStringLiteral("mode"), QStringLiteral("Color"), &error));
    ASSERT_TRUE(source.setOption(QStringLiteral("depth"), 8, &error));
    ASSERT_TRUE(source.setOption(QStringLiteral("test-picture"), QStringLiteral("Color pattern"), &error));
    ASSERT_TRUE(source.setOption(QStringLiteral("three-pass"), false, &error));
    const QImage together = tara(source, &error);
    // The frames now come as green, blue, red. They must be placed by the colour they carry, since
    // placing them by arrival would swap the channels and break the comparison below.
    ASSERT_TRUE(source.setOption(QStringLiteral("three-pass"), true, &error));
    ASSERT_TRUE(source.setOption(QStringLiteral("three-pass-order"), QStringLiteral("GBR"), &error));
    const QImage apart = tara(source, &error);
    ASSERT_FALSE(together.isNull());
    // Without this, two blank images would pass the comparison that follows.
    EXPECT_FALSE(tekRenk(together, together.pixel(0, 0))) << "a pattern, not one colour";
    EXPECT_EQ(together, apart);
}

TEST(Scanning, TheWindowScansProposesTheCounterNameAndSavesAJpegLoggedOnce)
{
    SaneTestBackend sane;
    FormsProgram p;
    const QString klasor = p.folder() + QStringLiteral("BELGELER/REZ/42/");
    // Opens the document window for a folder and a record; REZ and 42 turn up again in the log row
    // checked below.
    TFStdBelge *belgeler = BelgeFormunuGoster(klasor, {}, QStringLiteral("REZ"), QStringLiteral("42"));
    belgeler->BBTara->click();
    auto *f = qobject_cast<TFStdBelgeTara *>(UygulamaFormuBul(QStringLiteral("FStdBelgeTara")));
    ASSERT_NE(f, nullptr);
    // The opening window looks for devices first; the list can be checked once that has ended.
    ASSERT_TRUE(bitti(*f));
    EXPECT_EQ(f->CB_TARAYICISec->currentText(), QStringLiteral("test:0")) << "the first device is chosen";
    EXPECT_EQ(TFStdBelgeTara::Goster(), f) << "one scanning window";

    QString error;
    // The first scan takes counter number 1 and leaves the device open, so an option can be set on
    // it before the second scan.
    f->BtnTara->click();
    ASSERT_TRUE(bitti(*f));
    ASSERT_TRUE(f->Kaynak().setOption(QStringLiteral("test-picture"), QStringLiteral("Grid"), &error));
    QList<int> progress;
    // Connected after the first scan, so the list holds the second scan's progress alone.
    QObject::connect(f->Ilerleme, &QProgressBar::valueChanged, f, [&](int v) { progress << v; });
    f->BtnTara->click();
    // Checked straight after the click, before bitti runs the event loop and the scan can report
    // its end.
    EXPECT_TRUE(f->Ilerleme->isVisible());
    EXPECT_FALSE(f->BtnTara->isEnabled()) << "no second scan while one runs";
    ASSERT_TRUE(bitti(*f));
    EXPECT_FALSE(f->Ilerleme->isVisible());
    EXPECT_TRUE(progress.contains(100));
    ASSERT_FALSE(f->Hedef->image().isNull());
    EXPECT_NEAR(f->Hedef->image().width(), 315, 8) << "scanned at 100 dpi";
    EXPECT_EQ(f->EFormAdi->text(), QStringLiteral("Form100002")) << "100000 + the counter's second number";
    EXPECT_TRUE(p.sink().entries().isEmpty());

    // The scripted No serves one question. The second click below is asked again and goes through,
    // which is why two questions are counted.
    p.sink().answer(OnayCevabi::Hayir);
    f->BtnKaydet->click();
    EXPECT_FALSE(QFile::exists(klasor + QStringLiteral("Form100002.jpg"))) << "No saves nothing";

    f->BtnKaydet->click();
    const QString jpg = klasor + QStringLiteral("Form100002.jpg");
    // Reads format and size back from the file, so the name's ending alone is not taken as proof
    // of a JPEG.
    QImageReader reader(jpg);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), f->Hedef->image().size());
    EXPECT_EQ(p.sink().texts(ScriptedMessageSink::Kind::Confirm),
              QStringList(2, QStringLiteral("Kaydetmek İstiyor musunuz ?")));
    // The log keeps the first 100 characters of the text, and the path of a temporary folder can
    // make it longer, so the expected text is cut the same way. The count of 1 also shows that the
    // refused save logged nothing.
    EXPECT_EQ(satirSayisi(p.db(), QStringLiteral("ISLEM='EKLE' AND [TABLE]='REZ' AND KAYITNO='42' AND DEGISIKLIK=") +
                                      QLatin1Char('\'') + (QStringLiteral("BELGE -> ") + jpg).left(100) +
                                      QLatin1Char('\'')),
              1);

    // The folder replaced by a plain file: the save fails with its reason and logs nothing.
    QDir(klasor).removeRecursively();
    // The path ends in a slash; without it, it names the folder itself, and a plain file in that
    // place makes it impossible to save below it.
    QFile engel(klasor.chopped(1));
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    f->EFormAdi->setText(QStringLiteral("Ikinci"));
    f->BtnKaydet->click();
    ASSERT_EQ(p.sink().messages().size(), 1);
    EXPECT_TRUE(p.sink().messages()[0].startsWith(QStringLiteral("Belge kaydedilemedi: ") +
                                                   QDir::toNativeSeparators(klasor + QStringLiteral("Ikinci.jpg"))));
    // Counts additions of any kind, so a row for the failed save would show whatever its text.
    EXPECT_EQ(satirSayisi(p.db(), QStringLiteral("ISLEM='EKLE'")), 1);

    f->close();
    // A deferred delete waits for an event loop, and none is running here, so it is carried out by
    // hand before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(UygulamaFormuBul(QStringLiteral("FStdBelgeTara")), nullptr) << "closing frees the window";
    // This window was not closed above, so the test frees it while the program fixture still
    // exists.
    delete belgeler;
}

TEST(Scanning, BadInputStopsWithItsMessageAndACancelledScanChangesNothing)
{
    SaneTestBackend sane;
    FormsProgram p;
    TFStdBelgeTara f;
    f.show();
    ASSERT_TRUE(bitti(f));

    // A name of blanks counts as no name. The handlers are called directly because they throw, and
    // an exception must not travel through Qt's signal delivery.
    f.EFormAdi->setText(QStringLiteral("  "));
    EXPECT_THROW(f.BtnKaydetClick(), SilentAbort);
    // Index -1 means that no device is chosen.
    f.CB_TARAYICISec->setCurrentIndex(-1);
    EXPECT_THROW(f.BtnTaraClick(), SilentAbort);
    EXPECT_EQ(p.sink().errors(),
              (QStringList{QStringLiteral("Önce Form Adını Giriniz !"), QStringLiteral("Önce Tarayıcı veya KamerayıSeçiniz")}));

    // A slow device (a page of 200 by 200 mm, sent with pauses): the scan is cancelled on
    // its first progress.
    f.CB_TARAYICISec->setCurrentIndex(0);
    f.EFormAdi->setText(QStringLiteral("Onceki"));
    QString error;
    // Opened by hand, since the slow options must be in place before the window's first scan.
    ASSERT_TRUE(f.Kaynak().open(QStringLiteral("test:0"), &error));
    for (const auto &[name, value] : {std::pair{"resolution", QVariant(100)}, std::pair{"br-x", QVariant(200)}, std::pair{"br-y", QVariant(200)},
                                      std::pair{"read-delay", QVariant(true)},
                                      std::pair{"read-delay-duration", QVariant(200000)}})
        ASSERT_TRUE(f.Kaynak().setOption(QString::fromLatin1(name), value, &error)) << name << error.toStdString();
    // A value of 0 is passed over, so the cancel falls into a scan that has delivered data. The
    // button is tested first because later progress can still arrive after the cancel.
    const auto iptalEt = QObject::connect(f.Ilerleme, &QProgressBar::valueChanged, &f, [&](int v) {
        if (v > 0 && f.BtnIptal->isEnabled())
            f.BtnIptal->click();
    });
    f.BtnTara->click();
    ASSERT_TRUE(bitti(f));
    // No scan has succeeded in this window yet, so unchanged means still without an image.
    EXPECT_TRUE(f.Hedef->image().isNull());
    EXPECT_EQ(f.EFormAdi->text(), QStringLiteral("Onceki"));
    EXPECT_EQ(p.deger(p.db(), QStringLiteral("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='TarananForm'")),
              QStringLiteral("0"))
        << "no counter number is taken";
    // The two errors from the bad input above; the cancel itself adds no message.
    EXPECT_EQ(p.sink().entries().size(), 2);

    // The device scans again after the cancel.
    QObject::disconnect(iptalEt);
    // The page keeps its 200 mm size but now comes without pauses. The scan shows that the cancel
    // left the device usable.
    ASSERT_TRUE(f.Kaynak().setOption(QStringLiteral("read-delay"), false, &error));
    f.BtnTara->click();
    ASSERT_TRUE(bitti(f));
    EXPECT_FALSE(f.Hedef->image().isNull()) << p.sink().messages().join(QLatin1Char('|')).toStdString();
}

TEST(Scanning, TheSettingsDialogShowsTheDevicesChoicesAndItsValuesHold)
{
    SaneTestBackend sane;
    FormsProgram p;
    TFStdBelgeTara f;
    f.show();
    ASSERT_TRUE(bitti(f));

    QStringList shown;
    QStringList modes;
    // The dialog is modal, so this runs inside the click on BtnAyar below, and capturing the local
    // lists by reference works.
    SonrakiModaliCevapla([&](QDialog &d) {
        auto &dialog = static_cast<ScannerSettingsDialog &>(d);
        // Collects the names that have an editor, in this fixed order, so a missing one shows as a
        // gap in the comparison.
        for (const char *name : {"mode", "resolution", "source", "tl-x", "tl-y", "br-x", "br-y"})
            if (dialog.editor(QString::fromLatin1(name)))
                shown << QString::fromLatin1(name);
        auto *mode = qobject_cast<QComboBox *>(dialog.editor(QStringLiteral("mode")));
        // The test on `mode` ends the loop at once if the device offers no such editor; the list
        // then stays empty and the check below fails instead of crashing.
        for (int i = 0; mode && i < mode->count(); ++i)
            modes << mode->itemText(i);
        if (mode)
            mode->setCurrentText(QStringLiteral("Color"));
        if (auto *dpi = qobject_cast<QDoubleSpinBox *>(dialog.editor(QStringLiteral("resolution")))) {
            // No scan has been made yet, so this is the window's own starting value and not one
            // left by an earlier scan.
            EXPECT_EQ(dpi->value(), 100) << "a device opened now is at 100 dpi";
            dpi->setValue(150);
        }
        dialog.accept();
    });
    f.BtnAyar->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("mode"), QStringLiteral("resolution"), QStringLiteral("source"),
                                  QStringLiteral("tl-x"), QStringLiteral("tl-y"), QStringLiteral("br-x"),
                                  QStringLiteral("br-y")}));
    EXPECT_EQ(modes, (QStringList{QStringLiteral("Gray"), QStringLiteral("Color")}));

    f.BtnTara->click();
    ASSERT_TRUE(bitti(f));
    ASSERT_FALSE(f.Hedef->image().isNull());
    EXPECT_NE(f.Hedef->image().format(), QImage::Format_Grayscale8) << "colour as set";
    // 80 mm / 25.4 × 150 dpi is about 472 pixels. At the old 100 dpi it would be 315, far outside
    // the tolerance of 8.
    EXPECT_NEAR(f.Hedef->image().width(), 472, 8) << "the resolution set in the dialog holds for the scan";

    // A cancelled settings dialog changes nothing.
    SonrakiModaliCevapla([](QDialog &d) {
        // The editor is used without a null check; the first dialog above has already shown that
        // it exists.
        qobject_cast<QComboBox *>(static_cast<ScannerSettingsDialog &>(d).editor(QStringLiteral("mode")))
            ->setCurrentText(QStringLiteral("Gray"));
        d.reject();
    });
    f.BtnAyar->click();
    f.BtnTara->click();
    ASSERT_TRUE(bitti(f));
    // Gray was chosen but the dialog was rejected, so the new scan must still come out in colour.
    EXPECT_NE(f.Hedef->image().format(), QImage::Format_Grayscale8);
    EXPECT_TRUE(p.sink().entries().isEmpty());
}
