/*
 * Gathers the separate properties stored on a report node into the composite values callers work
 * with (fonts, frames, display formats, highlights, lists of lines) and spreads such values back
 * over the same properties. Nothing is cached here: a getter builds a fresh value from the node,
 * so changing that value has no effect until it goes through the matching setter. Loading a
 * picture takes a longer path, because the file is read and test-decoded before the node is
 * touched.
 */
#include "engine/ReportObjects.h"

#include "engine/Band.h"

#include <QFile>
#include <QImage>

namespace report {
namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Accepts CR LF, a lone CR and a lone LF as line breaks. A trailing break yields a last empty
// line: "a\r\n" gives "a" and "".
QStringList splitLines(const QString &text)
{
    // Splitting an empty text would give one empty string; callers get an empty list instead.
    if (text.isEmpty())
        return {};
    QString t = text;
    // Pairs must go first: with lone CRs replaced before them, "a\r\nb" would come out as "a", ""
    // and "b".
    t.replace(kLineBreak, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

} // namespace

void ReportObject::setGeometry(double left, double top, double width, double height)
{
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}

bool ReportObject::isDrawn() const
{
    return vocabulary::kindInfo(kind()).drawn;
}

Band *ReportObject::band() const
{
    // The group check is what makes the cast valid; an object placed directly on a page gets null.
    return parent() && parent()->group() == KindGroup::Band ? static_cast<Band *>(parent()) : nullptr;
}

FontDef fontOf(const ReportNode &node)
{
    // The values follow the field order of FontDef, which this initializer relies on.
    return {node.string(Prop::FontName), node.number(Prop::FontSize), node.integer(Prop::FontStyle),
            node.color(Prop::FontColor)};
}

void setFontOf(ReportNode &node, const FontDef &font)
{
    node.setValue(Prop::FontName, font.name);
    node.setValue(Prop::FontSize, font.size);
    node.setValue(Prop::FontStyle, font.style);
    node.setValue(Prop::FontColor, font.color);
}

FrameSpec frameOf(const ReportNode &node)
{
    return {node.integer(Prop::FrameLines), node.number(Prop::FrameWidth), node.color(Prop::FrameColor)};
}

void setFrameOf(ReportNode &node, const FrameSpec &frame)
{
    node.setValue(Prop::FrameLines, frame.lines);
    node.setValue(Prop::FrameWidth, frame.width);
    node.setValue(Prop::FrameColor, frame.color);
}

QStringList TextObject::lines() const
{
    return splitLines(text());
}

void TextObject::setLines(const QStringList &lines)
{
    setText(lines.join(kLineBreak));
}

DisplayFormat TextObject::displayFormat() const
{
    return {FormatKind(integer(Prop::FormatKind)), string(Prop::FormatText), string(Prop::DecimalSeparator),
            string(Prop::ThousandSeparator)};
}

void TextObject::setDisplayFormat(const DisplayFormat &format)
{
    setValue(Prop::FormatKind, int(format.kind));
    setValue(Prop::FormatText, format.format);
    setValue(Prop::DecimalSeparator, format.decimalSeparator);
    setValue(Prop::ThousandSeparator, format.thousandSeparator);
}

Highlight TextObject::highlight() const
{
    Highlight h;
    h.active = flag(Prop::HighlightActive);
    h.condition = string(Prop::HighlightCondition);
    h.font = {string(Prop::HighlightFontName), number(Prop::HighlightFontSize), integer(Prop::HighlightFontStyle),
              color(Prop::HighlightFontColor)};
    h.fill = color(Prop::HighlightFill);
    return h;
}

void TextObject::setHighlight(const Highlight &h)
{
    setValue(Prop::HighlightActive, h.active);
    setValue(Prop::HighlightCondition, h.condition);
    setValue(Prop::HighlightFontName, h.font.name);
    setValue(Prop::HighlightFontSize, h.font.size);
    setValue(Prop::HighlightFontStyle, h.font.style);
    setValue(Prop::HighlightFontColor, h.font.color);
    setValue(Prop::HighlightFill, h.fill);
}

bool PictureObject::loadPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // The decoded image is only a test and is dropped; the node keeps the file's original bytes.
    if (QImage::fromData(bytes).isNull())
        return false;
    setPicture(bytes);
    return true;
}

QStringList QueryObject::fieldNames() const
{
    return splitLines(string(Prop::Fields));
}

void QueryObject::setFieldNames(const QStringList &names)
{
    setValue(Prop::Fields, names.join(kLineBreak));
}

} // namespace report
