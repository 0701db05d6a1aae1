#include "MigrationFixture.h"

#include "FormlariHazirla.h"
#include "formdlg/ConfirmMsgForm.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// What the X server shows in a rectangle of the screen: the root window's pixels, as a
// viewer of the display (or a VNC client) gets them.
QImage screenPixels(const QRect &r)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t *c = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t *reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, qint16(r.x()), qint16(r.y()), quint16(r.width()),
                      quint16(r.height()), ~0u),
        nullptr);
    if (!reply)
        return {};
    QImage image(r.size(), QImage::Format_RGB32);
    const int length = xcb_get_image_data_length(reply);
    if (reply->depth == 24 && length >= image.sizeInBytes())
        memcpy(image.bits(), xcb_get_image_data(reply), size_t(image.sizeInBytes()));
    else
        image = QImage();
    std::free(reply);
    return image;
}

struct Shades {
    int black = 0;
    int dark = 0;
    int light = 0;
    int total = 0;
};

Shades shadesOf(const QImage &image)
{
    Shades s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int grey = qGray(p);
            s.black += (p & 0xffffff) == 0;
            s.dark += grey < 100;
            s.light += grey > 180;
            ++s.total;
        }
    return s;
}

class ScreenTest : public MigrationFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "these tests look at a real X server";
        MigrationFixture::SetUp();
        FormlariHazirla();
    }
    void TearDown() override
    {
        setMessageSink(&program.sink());
        BekleyenModalCevaplariniTemizle();
        MigrationFixture::TearDown();
    }
};

} // namespace

// A message box that the main form opens stands wholly over the main form, on an X server
// without a compositor. The server must show it as painted: the light background around
// the message and the dark strokes of its letters where the label is.
TEST_F(ScreenTest, AMessageBoxOpenedFromTheMainFormIsPaintedOnTheScreen)
{
    form->resize(1405, 645);
    form->move(0, 0);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    QRect boxOnScreen;
    QRect labelOnScreen;
    QImage label;
    QString text;
    SonrakiModaliCevapla([&](QDialog &dialog) {
        auto &box = static_cast<TFConfirmMsgForm &>(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        boxOnScreen = box.frameGeometry();
        labelOnScreen = QRect(box.lblmsg->mapToGlobal(QPoint(0, 0)), box.lblmsg->size());
        text = box.lblmsg->text();
        // The box's first paint reaches the server a moment after the box is exposed.
        QTest::qWaitFor([&] {
            label = screenPixels(labelOnScreen);
            const Shades s = shadesOf(label);
            return s.total > 0 && s.black * 10 < s.total && s.light * 2 > s.total && s.dark > 20;
        }, 10000);
        label.save(QDir::temp().filePath(QStringLiteral("corvana-screen-messagebox.png")));
        QTest::mouseClick(box.BtnPost, Qt::LeftButton);
    });
    form->spnKayitSayisi->setValue(400);
    try {
        form->spnKayitSayisi->editingFinished();
    } catch (const SilentAbort &) {
        // the error box ends the action
    }
    ASSERT_FALSE(BekleyenModalCevaplariniTemizle()) << "the main form opened a message box";
    EXPECT_EQ(text, QStringLiteral("Lütfen 0 - 300 arasında bir değer giriniz."));
    EXPECT_TRUE(form->frameGeometry().contains(boxOnScreen)) << "the box stands over the main form";
    ASSERT_FALSE(label.isNull()) << "the screen could be read";
    const Shades s = shadesOf(label);
    EXPECT_LT(s.black * 10, s.total) << "the label's area is not black on the screen";
    EXPECT_GT(s.light * 2, s.total) << "the background around the text shows";
    EXPECT_GT(s.dark, 20) << "the letters show";
}
