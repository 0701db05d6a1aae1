/*
 * Copies root-window pixels over the XCB connection that Qt already holds into a QImage. The PNG
 * writer goes through the same reader, and a null image from it means that no file is written.
 */
#include "ScreenPixels.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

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
    // RGB32 takes four bytes a pixel, so a 10 x 10 rectangle needs 400 bytes; a shorter reply
    // would make memcpy read past its end.
    if (reply->depth == 24 && length >= image.sizeInBytes())
        memcpy(image.bits(), xcb_get_image_data(reply), size_t(image.sizeInBytes()));
    else
        image = QImage();
    // XCB allocates the reply with malloc and leaves it to the caller to free.
    std::free(reply);
    return image;
}

void saveScreen(const QString &name)
{
    const QImage image = screenPixels(QGuiApplication::primaryScreen()->geometry());
    if (!image.isNull())
        image.save(QDir::temp().filePath(QStringLiteral("corvana-screen-") + name + QStringLiteral(".png")));
}
