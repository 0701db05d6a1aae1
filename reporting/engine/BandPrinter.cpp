#include "engine/BandPrinter.h"

#include "engine/Band.h"
#include "engine/ReportObjects.h"
#include "engine/TextLayout.h"
#include "engine/Values.h"

#include <algorithm>

namespace report {
namespace {

void collect(std::vector<AggregateUse> &out, const CompiledExpression &e)
{
    for (const AggregateCall *call : e.aggregates())
        out.push_back({call, e.objectName(), e.text()});
}

QString shownText(const QVariant &v, const CompiledObject &o)
{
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
    QStringList pieces{QString()};
    for (const CompiledText::Part &part : o.text.parts()) {
        if (part.expression.isEmpty())
            pieces.last() += part.literal;
        else if (o.deferred && part.expression.isTotalPagesAlone())
            pieces << QString();
        else
            pieces.last() += partText(part, context, o);
    }
    return pieces;
}

// Where an object stands in its band once its band alignment is applied across.
void alignAcross(QRectF &r, BandAlign align, double bandWidth)
{
    switch (align) {
    case BandAlign::Left: r.moveLeft(0); break;
    case BandAlign::Right: r.moveLeft(bandWidth - r.width()); break;
    case BandAlign::Center: r.moveLeft((bandWidth - r.width()) / 2); break;
    case BandAlign::Width:
    case BandAlign::Client: r.setLeft(0); r.setWidth(bandWidth); break;
    case BandAlign::None:
    case BandAlign::Bottom: break;
    }
}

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
    item.rect = QRectF(from, to);
    item.lineWidth = float(width);
    item.lineColor = color;
    return item;
}

bool hasLook(const QColor &fill, const FrameSpec &frame)
{
    return (fill.isValid() && fill.alpha() > 0) || (frame.lines & FrameAll);
}

// Where a picture of the given size is drawn inside its box.
QRectF pictureRect(const CompiledObject &o, const QRectF &r, const QSizeF &natural)
{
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
        const QPointF knee(m.left() + m.width() * 0.4, m.bottom());
        items.push_back(line(QPointF(m.left(), m.top() + m.height() * 0.55), knee, width, o.checkColor));
        items.push_back(line(knee, m.topRight(), width, o.checkColor));
    } else {
        items.push_back(line(m.topLeft(), m.bottomRight(), width, o.checkColor));
        items.push_back(line(m.bottomLeft(), m.topRight(), width, o.checkColor));
    }
}

} // namespace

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
    if (m_notDrawn.contains(object))
        return;
    m_notDrawn.insert(object);
    ++m_out.notDrawn[object->kind()];
}

CompiledBand BandPrinter::compile(const Band &band, Scope scope)
{
    CompiledBand out;
    out.band = &band;
    out.scope = scope;
    out.height = band.height();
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
            o.font = fontIndex(t->font());
            o.fill = t->fill();
            o.frame = t->frame();
            const Highlight h = t->highlight();
            if (h.active) {
                o.highlight = m_compiler.compile(h.condition.isEmpty() ? QStringLiteral("True") : h.condition, name);
                o.highlightFont = fontIndex(h.font);
                o.highlightFill = h.fill;
            }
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
            o.deferred = alone && !mixed && !sizedByText;
            o.singleValue = o.text.parts().size() == 1 && !o.text.parts().front().expression.isEmpty() && !o.deferred;
            out.needsSecondPass = out.needsSecondPass || mixed || (alone && sizedByText);
            for (const CompiledText::Part &part : o.text.parts())
                collect(out.aggregates, part.expression);
            collect(out.aggregates, o.highlight);
        } else if (const auto *p = dynamic_cast<const PictureObject *>(object)) {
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
            o.frame = {FrameAll, l->lineWidth(), l->lineColor()};
        } else if (const auto *s = dynamic_cast<const ShapeObject *>(object)) {
            o.shape = s->shape();
            o.fill = s->fill();
            o.frame = {FrameAll, s->lineWidth(), s->lineColor()};
        } else if (const auto *c = dynamic_cast<const CheckBoxObject *>(object)) {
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
    image.items.clear();
    image.deferred.clear();
    image.texts.clear();

    struct Printed {
        const CompiledObject *object;
        QRectF rect;
        QStringList pieces;
        quint16 font;
        QColor fill;
        QVariant value;
    };
    std::vector<Printed> printed;
    printed.reserve(band.objects.size());
    double lowest = 0;
    for (const CompiledObject &o : band.objects) {
        if (!o.visible)
            continue;
        if (!o.drawn) {
            noteNotDrawn(o.object);
            continue;
        }
        Printed p{&o, o.geometry, {}, o.font, o.fill, {}};
        if (o.kind == Kind::Text) {
            if (o.singleValue) {
                const QVariant v = o.text.parts().front().expression.evaluate(context);
                p.pieces = QStringList{shownText(v, o)};
                if (values::isNumber(v) || values::isDateTime(v))
                    p.value = v;
            } else {
                p.pieces = textPieces(o, context);
            }
            if (!o.highlight.isEmpty() && o.highlight.holds(context)) {
                p.font = o.highlightFont;
                if (o.highlightFill.isValid())
                    p.fill = o.highlightFill;
            }
            const QString text = p.pieces.join(QString());
            const FontDef &font = m_out.fonts[p.font];
            if (o.autoWidth)
                p.rect.setWidth(textBoxWidth(text, font));
            alignAcross(p.rect, o.align, width);
            if (band.stretch && o.stretchMode == StretchMode::Stretch)
                p.rect.setHeight(std::max(p.rect.height(), textBoxHeight(text, font, p.rect.width(), o.wordWrap)));
        } else {
            alignAcross(p.rect, o.align, width);
        }
        lowest = std::max(lowest, p.rect.bottom());
        printed.push_back(std::move(p));
    }
    image.height = band.stretch ? std::max(band.height, lowest) : band.height;

    for (Printed &p : printed) {
        const CompiledObject &o = *p.object;
        alignDown(p.rect, o.align, band.stretch ? o.stretchMode : StretchMode::None, image.height);
        const QRectF &r = p.rect;
        switch (o.kind) {
        case Kind::Text: {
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
                item.clip = r;
                image.items.push_back(std::move(item));
            }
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
            if (o.check.isEmpty() ? o.checked : o.check.holds(context))
                addCheckMark(image.items, o, r);
            break;
        }
        default:
            break;
        }
    }
}

} // namespace report
