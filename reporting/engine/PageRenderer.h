#pragma once

#include "engine/PreparedReport.h"

#include <QImage>
#include <QPageLayout>

class QPainter;

namespace report {

// Draws a prepared page onto the painter's device at the device's resolution, the sheet's
// top left corner at the painter's origin: a screen, a printer, a PDF or an image alike.
void drawPage(QPainter &painter, const PreparedReport &report, int page);

// The page's sheet as a page layout without margins: its paper (named when it is a known
// size) and the way it is turned.
QPageLayout pageLayout(const PreparedPage &page);

// The page on a white sheet at the resolution.
QImage renderPage(const PreparedReport &report, int page, double dotsPerInch = 96);

} // namespace report
