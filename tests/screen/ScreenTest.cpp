#include "MigrationFixture.h"
#include "ScreenPixels.h"

#include "FormlariHazirla.h"
#include "formdlg/ConfirmMsgForm.h"
#include "formml/ModalCalistir.h"
#include "messages/MessageSink.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTest>

namespace {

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
