#pragma once

#include "engine/DisplayFormat.h"
#include "engine/ReportTypes.h"
#include "engine/Vocabulary.h"

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <vector>

namespace report {

enum class ItemKind : quint8 {
    Text,     // text in a box: font, colour, alignment, word wrap, clipped to the box
    Box,      // a fill and the lines of a frame
    Line,     // from the top left of its box to the bottom right
    Picture,  // an image drawn into its box
    Shape     // a rectangle, ellipse, ... with a fill and an outline
};

// One thing drawn on a prepared page. Lengths are report units (96 per inch) from the
// sheet's top left corner, margins included.
struct PageItem {
    ItemKind kind = ItemKind::Text;
    quint8 hAlign = 0;      // HAlign of a text
    quint8 vAlign = 0;      // VAlign of a text
    quint8 detail = 0;      // FrameLine bits of a box, ShapeKind of a shape
    bool wordWrap = false;
    quint16 font = 0;       // a text's font: an index into PreparedReport::fonts
    qint16 format = -1;     // a text's display format: an index into PreparedReport::formats; -1 none
    qint32 picture = -1;    // a picture: an index into PreparedReport::pictures
    float lineWidth = 1;    // of a line, a frame or a shape's outline
    QRectF rect;
    QRectF clip;            // where drawing stops; null: the item's own box (texts) or nowhere
    QString text;
    QColor fill;            // boxes and shapes; invalid: none
    QColor lineColor;       // lines, frames and outlines
    // A text that shows one value, when that value is a number or a date-time: the value
    // itself, for exports that keep a value's kind (a workbook's cells). Null otherwise.
    QVariant value;
};

// The character grid of a dot-matrix page: its size in characters and lines, the size of a
// cell in report units and the grid's top left corner on the sheet. Other pages have none.
struct CharacterGrid {
    int columns = 0;
    int lines = 0;
    double cellWidth = 0;
    double lineHeight = 0;
    QPointF origin;

    bool isSet() const { return columns > 0 && lines > 0; }
    double width() const { return columns * cellWidth; }
    double height() const { return lines * lineHeight; }
};

struct PreparedPage {
    double widthMm = 210;   // the sheet as it lies
    double heightMm = 297;
    Orientation orientation = Orientation::Portrait;
    // On a dot-matrix page every item is a text laid on this grid: its box covers whole
    // cells, its text holds its lines (broken and cut at the box's width, at most as many as
    // the box has), and its alignment places them in the box (gridRows).
    CharacterGrid grid;
    std::vector<PageItem> items;
    // Where each band placed on the page starts: the index of its first item, in the order
    // the bands were placed. A band's items run up to the next band's first item.
    std::vector<quint32> bands;

    // The sheet in report units.
    QSizeF size() const;
};

// A line of the outline: a group's text and where the group starts.
struct OutlineEntry {
    QString text;
    int level = 0;   // 0 for the outermost groups
    int page = 0;    // 0-based
    double top = 0;  // report units from the sheet's top
};

// A report turned into pages: what a preview shows, a printer prints and an export writes.
struct PreparedReport {
    QString title;
    std::vector<PreparedPage> pages;
    std::vector<OutlineEntry> outline;
    std::vector<FontDef> fonts;
    std::vector<DisplayFormat> formats;
    std::vector<QImage> pictures;
    // Objects of kinds the engine does not draw that were due to print, counted once per
    // object of the design, by kind.
    QMap<Kind, int> notDrawn;

    int notDrawnCount() const;
    // "2 Chart, 1 BarCode": what a preview says it leaves out; empty when nothing.
    QString notDrawnText() const;
};

} // namespace report
