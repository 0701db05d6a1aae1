#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What the X server shows in a rectangle of the screen: the root window's pixels, as a
// viewer of the display (or a VNC client) gets them. A null image when it cannot be read.
QImage screenPixels(const QRect &r);
// The whole screen, saved as corvana-screen-<name>.png in the temporary folder, for a
// person to look at.
void saveScreen(const QString &name);
