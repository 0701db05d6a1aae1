#pragma once

#include <QColor>
#include <QString>

namespace report {

enum class Orientation { Portrait, Landscape };
// Text alignment inside an object.
enum class HAlign { Left, Right, Center, Justify };
enum class VAlign { Top, Center, Bottom };
// An object's place in its band: none (where it was put), to a side, centred, across the
// band's width, filling the band, or at its bottom.
enum class BandAlign { None, Left, Right, Center, Width, Client, Bottom };
// How a text object grows with its text: not at all, to fit it, to the band's height.
enum class StretchMode { None, Stretch, MaxHeight };
enum class ShapeKind { Rectangle, RoundRectangle, Ellipse, Triangle, Diamond, Diagonal1, Diagonal2 };
enum class CheckStyle { Cross, Check };

// The lines of an object's frame.
enum FrameLine { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };
enum FontStyleFlag { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };
// The buttons a report's preview offers.
enum PreviewButton {
    PreviewPrint = 0x1, PreviewLoad = 0x2, PreviewSave = 0x4, PreviewExport = 0x8, PreviewZoom = 0x10,
    PreviewFind = 0x20, PreviewOutline = 0x40, PreviewPageSetup = 0x80, PreviewTools = 0x100,
    PreviewEdit = 0x200, PreviewNavigator = 0x400, PreviewQuickExport = 0x800, PreviewAllButtons = 0xFFF
};

// A font as a design stores it: the size is in points.
struct FontDef {
    QString name = QStringLiteral("Arial");
    double size = 10;
    int style = 0;  // FontStyleFlag bits
    QColor color = Qt::black;

    bool operator==(const FontDef &) const = default;
};

struct FrameSpec {
    int lines = 0;  // FrameLine bits
    double width = 1;
    QColor color = Qt::black;

    bool operator==(const FrameSpec &) const = default;
};

// A text object's conditional look: while the condition holds, the font and fill change.
struct Highlight {
    bool active = false;
    QString condition;
    FontDef font = {QStringLiteral("Arial"), 10, 0, Qt::red};
    QColor fill;  // invalid: no fill

    bool operator==(const Highlight &) const = default;
};

} // namespace report
