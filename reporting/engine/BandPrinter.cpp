/*
 * Turns the bands of a design into drawable items in two stages. compile() runs once for a band:
 * it reads the objects' properties, compiles their expressions and enters fonts, formats and
 * pictures in tables of the prepared report, so that items carry only indexes. print() then
 * evaluates the compiled band for the current row and fills a reused BandImage in band
 * coordinates. It first works out texts and sizes, from which the band's height follows, and only
 * then places the objects that depend on that height. Bands with a character grid take a path of
 * their own, printOnGrid(), with the same two stages.
 */
#include "engine/BandPrinter.h"

#include "engine/Band.h"
#include "engine/DotMatrix.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/TextLayout.h"
#include "engine/Values.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {
namespace {

// Keeps the object's name and the expression's text with each call, so that whoever registers the
// aggregate can name its source.
void collect(std::vector<AggregateUse> &out, const CompiledExpression &e)
{
    for (const AggregateCall *call : e.aggregates())
        out.push_back({call, e.objectName(), e.text()});
}

QString shownText(const QVariant &v, const CompiledObject &o)
{
    // Only an exact zero is hidden: 0.001 is still formatted, even if the format then shows it as
    // 0.00.
    if (o.hideZeros && values::isNumber(v) && v.toDouble() == 0)
        return {};
    return formatDisplayValue(v, o.format);
}

QString partText(const CompiledText::Part &part, EvaluationContext &context, const CompiledObject &o)
{
    return shownText(part.expression.evaluate(context), o);
}

// The text, with its TotalPages# parts left open when the object waits for the count.
QStringList textPieces(const CompiledObject &o, EvaluationContext &context)
{
    // There is one piece more than there are open parts, and so at least one, even for an empty
    // text. "Page ", 3, " of " and an open part give {"Page 3 of ", ""}; the count later goes
    // between the pieces.
    QStringList pieces{QString()};
    for (const CompiledText::Part &part : o.text.parts()) {
        // A part without an expression is literal text.
        if (part.expression.isEmpty())
            pieces.last() += part.literal;
        else if (o.deferred && part.expression.isTotalPagesAlone())
            pieces << QString();
        else
            pieces.last() += partText(part, context, o);
    }
    return pieces;
}

bool isText(Kind kind)
{
    return kind == Kind::Text || kind == Kind::DotMatrixText;
}

// What a text object shows in this row: its pieces (more than one while TotalPages# parts
// wait for the count), its value when it shows one number or date, its font and fill.
struct ShownText {
    QStringList pieces;
    QVariant value;
    quint16 font = 0;
    QColor fill;
};

ShownText showText(const CompiledObject &o, EvaluationContext &context)
{
    // Starts from the object's own look, which a highlight may replace below.
    ShownText shown{{}, {}, o.font, o.fill};
    if (o.singleValue) {
        // compile() sets singleValue only for a text of exactly one part, so front() exists.
        const QVariant v = o.text.parts().front().expression.evaluate(context);
        shown.pieces = QStringList{shownText(v, o)};
        // The raw value goes along with the text only for numbers and dates; other values are kept
        // as text alone.
        if (values::isNumber(v) || values::isDateTime(v))
            shown.value = v;
    } else {
        shown.pieces = textPieces(o, context);
    }
    // An active highlight replaces the font, but the fill only if it has a valid one; otherwise
    // the object's own fill stays.
    if (!o.highlight.isEmpty() && o.highlight.holds(context)) {
        shown.font = o.highlightFont;
        if (o.highlightFill.isValid())
            shown.fill = o.highlightFill;
    }
    return shown;
}

// An object of a dot-matrix band stands on whole cells and lines (a text at least one of
// each); only texts and lines have a form in characters.
void placeOnGrid(CompiledObject &o, const CharacterGrid &grid)
{
    const QRectF r = o.geometry;
    // A small text that comes to 0 cells or lines would vanish, so it gets 1. A width or height of
    // 0 stays 0, and objects other than texts are not raised.
    const auto atLeastOne = [&](int cells, double length) { return isText(o.kind) && length > 0 ? std::max(cells, 1) : cells; };
    o.geometry = QRectF(cellsAcross(grid, r.left()) * grid.cellWidth, linesDown(grid, r.top()) * grid.lineHeight,
                        atLeastOne(cellsAcross(grid, r.width()), r.width()) * grid.cellWidth,
                        atLeastOne(linesDown(grid, r.height()), r.height()) * grid.lineHeight);
    // Cleared here and not skipped, so that prints() can still note the object as not drawn.
    if (!isText(o.kind) && o.kind != Kind::Line)
        o.drawn = false;
}

// Where an object stands in its band once its band alignment is applied across.
void alignAcross(QRectF &r, BandAlign align, double bandWidth)
{
    // In a band 700 wide, an object of 100 moves to 600 for Right and to 300 for Center. The
    // alignments that work downwards are left to alignDown(), as the band's height is not known
    // yet.
    switch (align) {
    case BandAlign::Left: r.moveLeft(0); break;
    case BandAlign::Right: r.moveLeft(bandWidth - r.width()); break;
    case BandAlign::Center: r.moveLeft((bandWidth - r.width()) / 2); break;
    case BandAlign::Width:
    // QRectF::setLeft keeps the right edge and so changes the width, which is why the width is set
    // after it.
    case BandAlign::Client: r.setLeft(0); r.setWidth(bandWidth); break;
    case BandAlign::None:
    case BandAlign::Bottom: break;
    }
}

// Runs once the band's final height is known. Client and Bottom go before the stretch mode.
// MaxHeight reaches from the object's top to the band's bottom: top 10 in a band of 60 gives 50,
// and an object that starts below the bottom gets 0, not a negative height.
void alignDown(QRectF &r, BandAlign align, StretchMode stretch, double bandHeight)
{
    if (align == BandAlign::Client) {
        r.moveTop(0);
        r.setHeight(bandHeight);
    } else if (align == BandAlign::Bottom) {
        r.moveTop(bandHeight - r.height());
    } else if (stretch == StretchMode::MaxHeight) {
        r.setHeight(std::max(bandHeight - r.top(), 0.0));
    }
}

PageItem box(const QRectF &r, const QColor &fill, const FrameSpec &frame)
{
    PageItem item;
    item.kind = ItemKind::Box;
    item.rect = r;
    item.fill = fill;
    item.detail = quint8(frame.lines & FrameAll);
    item.lineWidth = float(frame.width);
    item.lineColor = frame.color;
    return item;
}

PageItem line(const QPointF &from, const QPointF &to, double width, const QColor &color)
{
    PageItem item;
    item.kind = ItemKind::Line;
    // The rectangle holds the two ends as corners, so a width or height of 0 is normal for a line.
    item.rect = QRectF(from, to);
    item.lineWidth = float(width);
    item.lineColor = color;
    return item;
}

bool hasLook(const QColor &fill, const FrameSpec &frame)
{
    // Without a visible fill or a frame side there is nothing to see, and callers add no box item.
    return (fill.isValid() && fill.alpha() > 0) || (frame.lines & FrameAll);
}

// Where a picture of the given size is drawn inside its box.
QRectF pictureRect(const CompiledObject &o, const QRectF &r, const QSizeF &natural)
{
    // Unstretched, a picture keeps its own size and may be larger than its box; the caller's clip
    // cuts the rest. Stretched with its aspect ratio kept, 200 by 100 in a box of 100 by 100
    // becomes 100 by 50, and centring moves it down by 25. An empty picture size cannot be scaled
    // in proportion, so the box's size is used.
    QSizeF size = natural;
    if (o.stretched) {
        size = r.size();
        if (o.keepAspectRatio && !natural.isEmpty())
            size = natural.scaled(r.size(), Qt::KeepAspectRatio);
    }
    QPointF at = r.topLeft();
    if (o.center)
        at += QPointF((r.width() - size.width()) / 2, (r.height() - size.height()) / 2);
    return {at, size};
}

// What a line object draws: its box's diagonal when asked for, else along its longer side.
std::pair<QPointF, QPointF> lineEnds(const CompiledObject &o, const QRectF &r)
{
    if (o.diagonal)
        return {r.topLeft(), r.bottomRight()};
    if (r.width() >= r.height())
        return {r.topLeft(), r.topRight()};
    return {r.topLeft(), r.bottomLeft()};
}

void addCheckMark(std::vector<PageItem> &items, const CompiledObject &o, const QRectF &r)
{
    const double inset = std::min(r.width(), r.height()) / 5;
    const QRectF m = r.adjusted(inset, inset, -inset, -inset);
    const double width = std::max(1.0, std::min(r.width(), r.height()) / 8);
    if (o.checkStyle == CheckStyle::Check) {
        // Both strokes of the check meet at this knee on the lower edge. In the box of 40 it lies
        // at (17.6, 32), with the short stroke coming from (8, 21.2).
        const QPointF knee(m.left() + m.width() * 0.4, m.bottom());
        items.push_back(line(QPointF(m.left(), m.top() + m.height() * 0.55), knee, width, o.checkColor));
        items.push_back(line(knee, m.topRight(), width, o.checkColor));
    } else {
        items.push_back(line(m.topLeft(), m.bottomRight(), width, o.checkColor));
        items.push_back(line(m.bottomLeft(), m.topRight(), width, o.checkColor));
    }
}

} // namespace

// Gives equal fonts one entry. Entries are only appended here, so indexes handed out before stay
// valid.
quint16 BandPrinter::fontIndex(const FontDef &font)
{
    const auto it = std::find(m_out.fonts.begin(), m_out.fonts.end(), font);
    if (it != m_out.fonts.end())
        return quint16(it - m_out.fonts.begin());
    m_out.fonts.push_back(font);
    return quint16(m_out.fonts.size() - 1);
}

qint16 BandPrinter::formatIndex(const DisplayFormat &format)
{
    // Plain text needs no format entry; -1 stands for that.
    if (format.kind == FormatKind::Text)
        return -1;
    const auto it = std::find(m_out.formats.begin(), m_out.formats.end(), format);
    if (it != m_out.formats.end())
        return qint16(it - m_out.formats.begin());
    m_out.formats.push_back(format);
    return qint16(m_out.formats.size() - 1);
}

void BandPrinter::noteNotDrawn(const ReportObject *object)
{
    // Objects are printed again for each row and pass, but the report counts each one once under
    // its kind.
    if (m_notDrawn.contains(object))
        return;
    m_notDrawn.insert(object);
    ++m_out.notDrawn[object->kind()];
}

// Hidden objects are not noted, because nobody expects to see them. Whether the object can be
// drawn is passed in, as printOnGrid() has a further condition of its own.
bool BandPrinter::prints(const CompiledObject &o, bool drawn)
{
    if (o.visible && !drawn)
        noteNotDrawn(o.object);
    return o.visible && drawn;
}

CompiledBand BandPrinter::compile(const Band &band, Scope scope)
{
    CompiledBand out;
    out.band = &band;
    out.scope = scope;
    out.height = band.height();
    if (const auto *page = dynamic_cast<const ReportPage *>(band.parent()); page && page->isDotMatrix()) {
        out.grid = characterGrid(*page);
        const int lines = linesDown(out.grid, out.height);
        // The height becomes a whole number of lines, at least one for a band that has any height.
        // A height of 0 stays 0.
        out.height = (out.height > 0 ? std::max(lines, 1) : 0) * out.grid.lineHeight;
    }
    const bool onGrid = out.grid.isSet();
    out.stretch = band.stretch();
    out.visible = band.visible();
    out.startNewPage = band.startNewPage();
    for (const ReportObject *object : band.objects()) {
        CompiledObject o;
        o.object = object;
        o.kind = object->kind();
        o.drawn = object->isDrawn();
        o.visible = object->visible();
        o.geometry = QRectF(object->left(), object->top(), object->width(), object->height());
        o.align = object->align();
        // Comes before the test of drawn, which it may clear.
        if (onGrid)
            placeOnGrid(o, out.grid);
        // Kept with its geometry and visibility only: print() has to come across it to note it,
        // but its expressions are not compiled.
        if (!o.drawn) {
            out.objects.push_back(std::move(o));
            continue;
        }
        const QString &name = object->name();
        if (const auto *t = dynamic_cast<const TextObject *>(object)) {
            o.text = m_compiler.compileText(t->text(), name);
            o.format = t->displayFormat();
            o.formatIndex = formatIndex(o.format);
            o.hideZeros = t->hideZeros();
            o.wordWrap = t->wordWrap();
            o.autoWidth = t->autoWidth();
            o.stretchMode = t->stretchMode();
            o.hAlign = t->hAlign();
            o.vAlign = t->vAlign();
            // On a grid the font is first turned into one the grid can hold, so the index already
            // refers to the font that prints.
            o.font = fontIndex(onGrid ? characterFont(out.grid, t->font()) : t->font());
            o.fill = t->fill();
            o.frame = t->frame();
            const Highlight h = t->highlight();
            if (h.active) {
                // An active highlight without a condition holds for every row.
                o.highlight = m_compiler.compile(h.condition.isEmpty() ? QStringLiteral("True") : h.condition, name);
                o.highlightFont = fontIndex(onGrid ? characterFont(out.grid, h.font) : h.font);
                o.highlightFill = h.fill;
            }
            // Sorts out how the text uses the page count. A part that is nothing but TotalPages#
            // can be filled in at the end; a larger expression around it, or a highlight condition
            // using it, needs the number while evaluating.
            bool alone = false;
            bool mixed = o.highlight.usesTotalPages();
            for (const CompiledText::Part &part : o.text.parts()) {
                if (part.expression.isTotalPagesAlone())
                    alone = true;
                else if (part.expression.usesTotalPages())
                    mixed = true;
            }
            // An open part cannot wait when the box is sized by its text.
            const bool sizedByText = o.autoWidth || (out.stretch && o.stretchMode == StretchMode::Stretch);
            // "Page 3 of [TotalPages#]" in a fixed box is left open and costs no second pass. The
            // same text with automatic width, or with another part that calculates with the count,
            // is evaluated whole and makes the report run twice.
            o.deferred = alone && !mixed && !sizedByText;
            // A deferred text is left out, since it must go through textPieces() to keep its part
            // open.
            o.singleValue = o.text.parts().size() == 1 && !o.text.parts().front().expression.isEmpty() && !o.deferred;
            out.needsSecondPass = out.needsSecondPass || mixed || (alone && sizedByText);
            for (const CompiledText::Part &part : o.text.parts())
                collect(out.aggregates, part.expression);
            collect(out.aggregates, o.highlight);
        } else if (const auto *p = dynamic_cast<const PictureObject *>(object)) {
            // The picture is decoded once here and shared by every printing of the band. Data that
            // gives no image adds nothing to the table, and print() draws a picture only from an
            // index of 0 or more.
            const QImage image = QImage::fromData(p->picture());
            if (!image.isNull()) {
                m_out.pictures.push_back(image);
                o.picture = int(m_out.pictures.size() - 1);
            }
            o.keepAspectRatio = p->keepAspectRatio();
            o.center = p->center();
            o.stretched = p->stretched();
            o.frame = p->frame();
        } else if (const auto *l = dynamic_cast<const LineObject *>(object)) {
            o.diagonal = l->diagonal();
            // Lines and shapes have no frame of their own; the frame fields carry the width and
            // colour of their pen.
            o.frame = {FrameAll, l->lineWidth(), l->lineColor()};
            // On a grid a line is printed as characters, so its colour has to travel in a font
            // entry.
            if (onGrid)
                o.font = fontIndex(characterFont(out.grid, {QString(), 0, 0, l->lineColor()}));
        } else if (const auto *s = dynamic_cast<const ShapeObject *>(object)) {
            o.shape = s->shape();
            o.fill = s->fill();
            o.frame = {FrameAll, s->lineWidth(), s->lineColor()};
        } else if (const auto *c = dynamic_cast<const CheckBoxObject *>(object)) {
            // The fixed state is kept beside the expression; print() uses it only when the
            // expression is empty.
            o.check = m_compiler.compile(c->expression(), name);
            o.checked = c->checked();
            o.checkStyle = c->checkStyle();
            o.checkColor = c->checkColor();
            o.fill = c->color(Prop::Fill);
            o.frame = c->frame();
            collect(out.aggregates, o.check);
        }
        out.objects.push_back(std::move(o));
    }
    return out;
}

void BandPrinter::print(const CompiledBand &band, double width, EvaluationContext &context, BandImage &image)
{
    // The same image serves band after band, so everything left from the last one is dropped
    // first. The height is set anew on either path.
    image.items.clear();
    image.deferred.clear();
    image.texts.clear();
    if (band.grid.isSet()) {
        printOnGrid(band, context, image);
        return;
    }

    struct Printed {
        const CompiledObject *object;
        QRectF rect;
        QStringList pieces;
        quint16 font;
        QColor fill;
        QVariant value;
    };
    // Holds the results of the first stage, because no object can be placed downwards before the
    // lowest edge of them all is known.
    std::vector<Printed> printed;
    printed.reserve(band.objects.size());
    double lowest = 0;
    for (const CompiledObject &o : band.objects) {
        if (!prints(o, o.drawn))
            continue;
        Printed p{&o, o.geometry, {}, o.font, o.fill, {}};
        if (isText(o.kind)) {
            ShownText shown = showText(o, context);
            p.pieces = std::move(shown.pieces);
            p.value = std::move(shown.value);
            p.font = shown.font;
            p.fill = shown.fill;
            const QString text = p.pieces.join(QString());
            const FontDef &font = m_out.fonts[p.font];
            // The order of these steps matters: the automatic width comes first because right and
            // centre alignment depend on it, and the height last because wrapping depends on the
            // final width.
            if (o.autoWidth)
                p.rect.setWidth(textBoxWidth(text, font));
            alignAcross(p.rect, o.align, width);
            if (band.stretch && o.stretchMode == StretchMode::Stretch)
                p.rect.setHeight(std::max(p.rect.height(), textBoxHeight(text, font, p.rect.width(), o.wordWrap)));
        } else {
            alignAcross(p.rect, o.align, width);
        }
        // Any printed object counts, not just stretching ones, so in a stretching band a fixed
        // object that reaches below the band makes it higher too.
        lowest = std::max(lowest, p.rect.bottom());
        printed.push_back(std::move(p));
    }
    // Stretching only ever adds: a band of 20 whose lowest object ends at 55 becomes 55, while one
    // whose objects end at 12 stays 20.
    image.height = band.stretch ? std::max(band.height, lowest) : band.height;

    for (Printed &p : printed) {
        const CompiledObject &o = *p.object;
        // In a band that does not stretch, the stretch mode is ignored, so MaxHeight has no effect
        // there.
        alignDown(p.rect, o.align, band.stretch ? o.stretchMode : StretchMode::None, image.height);
        const QRectF &r = p.rect;
        // Both kinds of text share one case.
        switch (isText(o.kind) ? Kind::Text : o.kind) {
        case Kind::Text: {
            // The box goes in before the text so that its fill lies behind it.
            if (hasLook(p.fill, o.frame))
                image.items.push_back(box(r, p.fill, o.frame));
            PageItem item;
            item.kind = ItemKind::Text;
            item.rect = r;
            item.font = p.font;
            item.format = o.formatIndex;
            item.value = std::move(p.value);
            item.hAlign = quint8(o.hAlign);
            item.vAlign = quint8(o.vAlign);
            item.wordWrap = o.wordWrap;
            item.text = p.pieces.join(QString());
            if (!item.text.isEmpty())
                image.texts << item.text;
            // Must come before the item is added: the size of the list is then the index the item
            // is about to get, after any box. A waiting text is added even if it is still empty,
            // or this index would point at something else.
            if (p.pieces.size() > 1)
                image.deferred.push_back({image.items.size(), p.pieces, o.format, o.hideZeros});
            if (!item.text.isEmpty() || p.pieces.size() > 1)
                image.items.push_back(std::move(item));
            break;
        }
        case Kind::Picture: {
            if (o.picture >= 0) {
                PageItem item;
                item.kind = ItemKind::Picture;
                item.picture = o.picture;
                item.rect = pictureRect(o, r, m_out.pictures[size_t(o.picture)].size());
                // Cuts a picture larger than its box, or one that centring moves past its edges.
                item.clip = r;
                image.items.push_back(std::move(item));
            }
            // Added after the picture, so that the frame stays visible on top of it.
            if (hasLook(QColor(), o.frame))
                image.items.push_back(box(r, QColor(), o.frame));
            break;
        }
        case Kind::Line: {
            const auto [from, to] = lineEnds(o, r);
            image.items.push_back(line(from, to, o.frame.width, o.frame.color));
            break;
        }
        case Kind::Shape: {
            PageItem item;
            item.kind = ItemKind::Shape;
            item.rect = r;
            item.detail = quint8(o.shape);
            item.fill = o.fill;
            item.lineWidth = float(o.frame.width);
            item.lineColor = o.frame.color;
            image.items.push_back(std::move(item));
            break;
        }
        case Kind::CheckBox: {
            if (hasLook(o.fill, o.frame))
                image.items.push_back(box(r, o.fill, o.frame));
            // The expression, when there is one, takes the place of the fixed state.
            if (o.check.isEmpty() ? o.checked : o.check.holds(context))
                addCheckMark(image.items, o, r);
            break;
        }
        default:
            break;
        }
    }
}

// A dot-matrix band: every object becomes a text on the band's character lines (a line a
// row of "-" across or of "|" down), cut at the grid's sides and the band's last line, so
// that nothing runs into what stands beside or below it. Fills, frames, pictures, shapes
// and check boxes have no form there.
void BandPrinter::printOnGrid(const CompiledBand &band, EvaluationContext &context, BandImage &image)
{
    const CharacterGrid &grid = band.grid;
    struct Placed {
        const CompiledObject *object;
        QRectF rect;
        ShownText shown;
        QStringList lines;
    };
    std::vector<Placed> placed;
    placed.reserve(band.objects.size());
    double lowest = 0;
    for (const CompiledObject &o : band.objects) {
        // A diagonal has no form in characters, so it is noted as not drawn like the other kinds.
        if (!prints(o, o.drawn && !(o.kind == Kind::Line && o.diagonal)))
            continue;
        Placed p{&o, o.geometry, {}, {}};
        if (o.kind == Kind::Line) {
            // The longer side gives the direction, and the other is set to one line or one cell,
            // whatever thickness the design has.
            if (p.rect.width() >= p.rect.height()) {
                p.rect.setHeight(grid.lineHeight);
                p.lines << QString(cellsAcross(grid, p.rect.width()), QLatin1Char('-'));
            } else {
                p.rect.setWidth(grid.cellWidth);
                for (int l = linesDown(grid, p.rect.height()); l > 0; --l)
                    p.lines << QStringLiteral("|");
            }
            p.shown.font = o.font;
            alignAcross(p.rect, o.align, grid.width());
        } else {
            p.shown = showText(o, context);
            const QString text = p.shown.pieces.join(QString());
            if (o.autoWidth) {
                // Measures the text unwrapped, with no limit to its width, so that only its own
                // line breaks count; the longest line gives the box's width.
                qsizetype longest = 0;
                for (const QString &line : characterLines(text, std::numeric_limits<int>::max(), false))
                    longest = std::max(longest, line.size());
                p.rect.setWidth(double(longest) * grid.cellWidth);
            }
            alignAcross(p.rect, o.align, grid.width());
            // Alignment can end between two cells: 11 characters centred on 80 columns would start
            // at 34.5. The box is put back on a whole cell before its lines are made.
            p.rect.moveLeft(cellsAcross(grid, p.rect.left()) * grid.cellWidth);
            p.lines = characterLines(text, cellsAcross(grid, p.rect.width()), o.wordWrap);
            // The wrapped lines are already known, so the height is their number times the line
            // height, and never less than the design's.
            if (band.stretch && o.stretchMode == StretchMode::Stretch)
                p.rect.setHeight(std::max(p.rect.height(), double(p.lines.size()) * grid.lineHeight));
        }
        lowest = std::max(lowest, p.rect.bottom());
        placed.push_back(std::move(p));
    }
    // Rounds up to whole lines: with lines of 16, a lowest edge of 50 gives 4 lines, or 64. The
    // small allowance keeps a sum such as 48.00000001 at 3 lines instead of adding an empty
    // fourth.
    image.height = band.stretch ? std::max(band.height, std::ceil(lowest / grid.lineHeight - 1e-6) * grid.lineHeight)
                                : band.height;
    const int bandLines = linesDown(grid, image.height);

    for (Placed &p : placed) {
        const CompiledObject &o = *p.object;
        alignDown(p.rect, o.align, band.stretch ? o.stretchMode : StretchMode::None, image.height);
        // From here on the box is counted in cells, and left, right, top and bottom are what
        // remains of it inside the grid and the band. A box of 10 columns at column 75 of 80 keeps
        // 5 of them.
        const int column = cellsAcross(grid, p.rect.left());
        const int row = linesDown(grid, p.rect.top());
        const int columns = cellsAcross(grid, p.rect.width());
        const int rows = linesDown(grid, p.rect.height());
        const int left = std::max(column, 0);
        const int right = std::min(column + columns, grid.columns);
        const int top = std::max(row, 0);
        const int bottom = std::min(row + rows, bandLines);
        const bool deferred = p.shown.pieces.size() > 1;
        const QString text = p.shown.pieces.join(QString());
        // Noted before the test below, so a text still counts among the band's texts when its box
        // lies wholly outside the grid.
        if (isText(o.kind) && !text.isEmpty())
            image.texts << text;
        // A text that waits for the count stays even while empty, because finishPass() fills it
        // through its index.
        if (left >= right || top >= bottom || (isText(o.kind) && text.isEmpty() && !deferred))
            continue;

        PageItem item;
        item.kind = ItemKind::Text;
        item.rect = QRectF(left * grid.cellWidth, top * grid.lineHeight, (right - left) * grid.cellWidth,
                           (bottom - top) * grid.lineHeight);
        item.font = p.shown.font;
        item.format = o.formatIndex;
        item.value = std::move(p.shown.value);
        item.hAlign = quint8(o.hAlign);
        item.vAlign = quint8(o.vAlign);
        item.wordWrap = o.wordWrap;
        // A box that fits whole keeps its alignment for the one who draws it, and only lines
        // beyond its height are dropped.
        if (left == column && right == column + columns && top == row && bottom == row + rows) {
            item.text = p.lines.mid(0, rows).join(QLatin1Char('\n'));
        } else {
            // Of a box the grid or the band cuts, what shows of its lines as they stand in the whole box.
            QStringList lines = placedLines(p.lines, columns, rows, o.hAlign, o.vAlign).mid(top - row, bottom - top);
            // A box starting at column -3 loses the first 3 characters of each line, just as the
            // grid's edge would cut them.
            for (QString &line : lines)
                line = line.mid(left - column, right - left);
            item.text = lines.join(QLatin1Char('\n'));
            // The spaces in the cut lines already carry the alignment within the whole box.
            // Aligning them again in the smaller one would shift them, so they are fixed to its
            // top left.
            item.hAlign = quint8(HAlign::Left);
            item.vAlign = quint8(VAlign::Top);
        }
        // As in print(), the index is taken just before the item is added.
        if (deferred)
            image.deferred.push_back({image.items.size(), p.shown.pieces, o.format, o.hideZeros});
        image.items.push_back(std::move(item));
    }
}

} // namespace report
