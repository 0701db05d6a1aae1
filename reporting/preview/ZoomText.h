#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace report {

// What a preview's zoom box holds: a factor (1 is the sheet's own size), or one of the two
// fits, which follow the window's size.
enum class ZoomMode { Factor, PageWidth, WholePage };

// The zoom box's list: "25%" to "200%", "Sayfa Genişliği" and "Tam Sayfa".
QStringList zoomChoices();

struct ZoomChoice {
    ZoomMode mode = ZoomMode::Factor;
    double factor = 1;
};

// What the user put into the zoom box: one of the two fits by its name, otherwise a number
// of percent read after removing "%" and blanks ("150 %" is 1.5). Nothing for a text that
// is no positive number.
std::optional<ZoomChoice> readZoomText(const QString &text);

// The zoom as the box shows it: the rounded percentage followed by "%".
QString zoomText(double factor);

// The factors a preview allows, and the step of its zoom buttons.
constexpr double kMinimumZoom = 0.1;
constexpr double kMaximumZoom = 8;
constexpr double kZoomStep = 0.25;

} // namespace report
