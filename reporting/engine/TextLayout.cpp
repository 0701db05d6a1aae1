/*
 * Lays out, measures and draws report text in report units with Qt's text layout. Layouts and font
 * metrics here use one shared reference device and unhinted fonts, and the layouts also use design
 * metrics, so a height measured for a page agrees with what is drawn later on another device. A
 * TextBlock breaks its text into lines on construction and keeps the sizes; the box functions put
 * the padding around it. Character lines get a layout of their own, because their pitch comes from
 * the caller and not from the font.
 */
#include "engine/TextLayout.h"

#include "engine/Units.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace report {
namespace {

struct FamilyMapping {
    const char *design;
    const char *local;
};

// The suite's designs are drawn with Windows fonts; these Debian fonts have the same
// metrics (Tahoma has no such twin: the sans serif stands in for it).
const FamilyMapping kFamilies[] = {
    {"Arial", "Liberation Sans"},          {"Tahoma", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},        {"Lucida Console", "Liberation Mono"},
};

// What text is measured against: a device of 96 dots per inch, so that one report unit is
// one pixel of the layout whatever the screen.
const QPaintDevice *referenceDevice()
{
    // Made on first use and kept until the program ends, so the returned pointer stays valid for
    // every layout. 96 / 0.0254 is 3779.5, rounded to 3780 dots per metre.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMetre = qRound(kUnitsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return &device;
}

QString withLineSeparators(const QString &text)
{
    // QTextLayout starts a new line at a line separator, not at a line feed. The CR LF pair has to
    // go first: replaced singly, its two characters would put an empty line between "a" and "b" in
    // "a\r\nb".
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return t;
}

Qt::Alignment alignmentOf(HAlign align)
{
    switch (align) {
    case HAlign::Right: return Qt::AlignRight;
    case HAlign::Center: return Qt::AlignHCenter;
    case HAlign::Justify: return Qt::AlignJustify;
    case HAlign::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

QString fontFamilyFor(const QString &designFamily)
{
    // The whole name must match, in any letter case; "arial" is mapped, "Arial Narrow" is returned
    // as it came.
    for (const FamilyMapping &m : kFamilies)
        if (designFamily.compare(QLatin1String(m.design), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.local);
    return designFamily;
}

QFont reportFont(const FontDef &fontDef)
{
    QFont font(fontFamilyFor(fontDef.name));
    // Qt refuses point sizes of zero or below, so those become 10 points. On the reference device
    // 12 points are 16 units.
    font.setPointSizeF(fontDef.size > 0 ? fontDef.size : 10);
    font.setBold(fontDef.style & FontBold);
    font.setItalic(fontDef.style & FontItalic);
    font.setUnderline(fontDef.style & FontUnderline);
    font.setStrikeOut(fontDef.style & FontStrikeOut);
    // Hinting would fit glyphs to the pixels of one resolution and so let widths differ between
    // devices.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextBlock::TextBlock(const QString &text, const FontDef &font, double width, bool wordWrap, HAlign align)
    : m_layout(std::make_unique<QTextLayout>(withLineSeparators(text), reportFont(font), referenceDevice()))
{
    QTextOption option(alignmentOf(align));
    option.setUseDesignMetrics(true);
    // When wrapping, a word wider than the line is broken inside; otherwise only the line
    // separators end a line.
    option.setWrapMode(wordWrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    double y = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        // A box narrower than its two paddings gives a negative width, which is laid out as zero.
        line.setLineWidth(std::max(width, 0.0));
        line.setPosition(QPointF(0, y));
        y += line.height();
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_height = y;
}

// Defined here because the header only declares QTextLayout, and deleting it needs the complete
// type.
TextBlock::~TextBlock() = default;

void TextBlock::draw(QPainter &painter, const QPointF &topLeft) const
{
    m_layout->draw(&painter, topLeft);
}

double textBoxHeight(const QString &text, const FontDef &font, double boxWidth, bool wordWrap)
{
    // A box 100 wide leaves 96 for the text. The alignment does not affect the height, so any
    // would do here.
    const TextBlock block(text, font, boxWidth - 2 * kTextPaddingX, wordWrap, HAlign::Left);
    return std::ceil(block.height() + 2 * kTextPaddingY);
}

double textBoxWidth(const QString &text, const FontDef &font)
{
    // Width 0 does no harm without wrapping: each line still reports the full natural width of its
    // text.
    const TextBlock block(text, font, 0, false, HAlign::Left);
    return std::ceil(block.naturalWidth() + 2 * kTextPaddingX);
}

double averageCharacterWidth(const FontDef &font)
{
    return QFontMetricsF(reportFont(font), referenceDevice()).averageCharWidth();
}

void drawTextInBox(QPainter &painter, const QString &text, const FontDef &font, const QRectF &box, const QRectF &clip,
                   HAlign hAlign, VAlign vAlign, bool wordWrap)
{
    const QRectF inner = box.adjusted(kTextPaddingX, kTextPaddingY, -kTextPaddingX, -kTextPaddingY);
    const TextBlock block(text, font, inner.width(), wordWrap, hAlign);
    // A text higher than the box makes the differences below negative: with 20 units of room and a
    // height of 30, centred text starts 5 above the inner box and bottom-aligned text 10 above.
    double top = inner.top();
    if (vAlign == VAlign::Center)
        top += (inner.height() - block.height()) / 2;
    else if (vAlign == VAlign::Bottom)
        top += inner.height() - block.height();
    const QRectF limit = clip.isNull() ? box : clip;
    const QRectF used(inner.left(), top, block.naturalWidth(), block.height());
    // The width is tested on its own because `used` starts at the left edge even for right-aligned
    // or centred text, and a wide clip could contain it. The 0.01 absorbs rounding in the layout.
    const bool clipped = block.naturalWidth() > inner.width() + 0.01 || !limit.contains(used);
    if (clipped) {
        painter.save();
        // Intersecting keeps a clip the caller has already set; the save and restore confine this
        // one to the text.
        painter.setClipRect(limit, Qt::IntersectClip);
    }
    painter.setPen(font.color);
    block.draw(painter, QPointF(inner.left(), top));
    if (clipped)
        painter.restore();
}

void drawCharacterLines(QPainter &painter, const QString &lines, const FontDef &font, const QPointF &topLeft,
                        double lineHeight)
{
    QTextLayout layout(withLineSeparators(lines), reportFont(font), referenceDevice());
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
        y += lineHeight;
    }
    layout.endLayout();
    painter.setPen(font.color);
    layout.draw(&painter, topLeft);
}

} // namespace report
