#pragma once

#include "engine/ReportTypes.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace report {

// The room between a text object's box and its text, in report units.
constexpr double kTextPaddingX = 2;
constexpr double kTextPaddingY = 1;

// The family that stands for a design's font on this system: the metric-compatible
// Liberation fonts for the families of the suite's designs, any other family as it is.
QString fontFamilyFor(const QString &designFamily);

// The font of a design's font fontDef for laying out and drawing text in report units:
// its size is in points, taken at 96 units per inch whatever the device.
QFont reportFont(const FontDef &fontDef);

// A text laid out in report units for a box of the given width, with the same design
// metrics whether it is measured for a page or drawn onto a screen, a printer or a PDF.
class TextBlock {
public:
    TextBlock(const QString &text, const FontDef &font, double width, bool wordWrap, HAlign align);
    ~TextBlock();
    TextBlock(const TextBlock &) = delete;
    TextBlock &operator=(const TextBlock &) = delete;

    // The height of all lines, and the width of the widest.
    double height() const { return m_height; }
    double naturalWidth() const { return m_naturalWidth; }

    // Draws the text with its top left at the point. The painter maps report units.
    void draw(QPainter &painter, const QPointF &topLeft) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    double m_height = 0;
    double m_naturalWidth = 0;
};

// The height a text object's box needs for its text (padding included).
double textBoxHeight(const QString &text, const FontDef &font, double boxWidth, bool wordWrap);
// The width a box needs for its text on one line each (padding included).
double textBoxWidth(const QString &text, const FontDef &font);
// The average width of a character of the font, in report units.
double averageCharacterWidth(const FontDef &font);

// Draws a text into its box (with padding): aligned, wrapped when asked, clipped to `clip`
// (or to the box when `clip` is null) only when the text goes beyond it.
void drawTextInBox(QPainter &painter, const QString &text, const FontDef &font, const QRectF &box, const QRectF &clip,
                   HAlign hAlign, VAlign vAlign, bool wordWrap);

// Draws lines of fixed-pitch text one below the other, each in a line `lineHeight` high
// (its glyphs centred in it) from the top left point, whatever the font's own spacing.
void drawCharacterLines(QPainter &painter, const QString &lines, const FontDef &font, const QPointF &topLeft,
                        double lineHeight);

} // namespace report
