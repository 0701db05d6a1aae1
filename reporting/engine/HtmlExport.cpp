/*
 * Builds the whole web page as one string in memory, then writes it and its pictures to disk.
 * HtmlWriter turns each prepared page into a positioned block and its items into div, svg or img
 * elements, using the helpers above it for the pieces of CSS and SVG. Pictures are only given file
 * names while the markup is built; writeHtml encodes them afterwards from the map the writer has
 * filled, so the pages must all be built before that step. The files are staged first and
 * committed together at the end.
 */
#include "engine/HtmlExport.h"

#include "engine/ExportFiles.h"
#include "engine/TextLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextStream>

#include <cmath>

namespace report {
namespace {

// One report unit becomes one CSS pixel, rounded to hundredths: 12.3456 gives 12.35px. Ten
// significant digits keep the hundredths of large positions, which the default of six would cut
// off.
QString px(double value)
{
    return QString::number(std::round(value * 100) / 100, 'g', 10) + QStringLiteral("px");
}

QString colour(const QColor &c)
{
    // name() gives #rrggbb and drops the alpha, so only an opaque colour may take this way. Alpha
    // 128 goes to the rgba form as 128 / 255, written 0.502.
    if (c.alpha() == 255)
        return c.name();
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'g', 3);
}

// The validity test is needed beside the alpha: an unset QColor reports full alpha and would
// otherwise be painted as opaque black.
bool visible(const QColor &c)
{
    return c.isValid() && c.alpha() > 0;
}

QString placed(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
}

QString fontStyle(const FontDef &font)
{
    // The font's own name comes first and the family from fontFamilyFor second, so a browser
    // without the first falls back to the second. A size of zero or less is written as 10pt.
    QString style = QStringLiteral("font-family:'%1','%2',sans-serif;font-size:%3pt;color:%4;")
                        .arg(font.name, fontFamilyFor(font.name))
                        .arg(font.size > 0 ? font.size : 10)
                        .arg(colour(font.color));
    if (font.style & FontBold)
        style += QStringLiteral("font-weight:bold;");
    if (font.style & FontItalic)
        style += QStringLiteral("font-style:italic;");
    // Underline and strike-out share one CSS property, and a second text-decoration would replace
    // the first, so both words are collected and written together.
    QStringList decoration;
    if (font.style & FontUnderline)
        decoration << QStringLiteral("underline");
    if (font.style & FontStrikeOut)
        decoration << QStringLiteral("line-through");
    if (!decoration.isEmpty())
        style += QStringLiteral("text-decoration:%1;").arg(decoration.join(QLatin1Char(' ')));
    return style;
}

QString textAlign(HAlign align)
{
    switch (align) {
    case HAlign::Right: return QStringLiteral("right");
    case HAlign::Center: return QStringLiteral("center");
    case HAlign::Justify: return QStringLiteral("justify");
    case HAlign::Left: break;
    }
    return QStringLiteral("left");
}

// The values are for justify-content. The class "t" in kHead is a flex column, whose main axis
// runs downwards, so this property places the text vertically while text-align handles the
// horizontal side.
QString verticalPlace(VAlign align)
{
    switch (align) {
    case VAlign::Center: return QStringLiteral("center");
    case VAlign::Bottom: return QStringLiteral("flex-end");
    case VAlign::Top: break;
    }
    return QStringLiteral("flex-start");
}

// The CSS for one side of a box, or nothing when that side's bit is not set in detail or the line
// has no width. The border-box sizing in kHead keeps the border within the item's width and
// height.
QString border(const PageItem &item, int line, const char *side)
{
    if (!(item.detail & line) || item.lineWidth <= 0)
        return {};
    return QStringLiteral("border-%1:%2 solid %3;").arg(QLatin1String(side), px(item.lineWidth), colour(item.lineColor));
}

// An SVG drawing over the item's box, a margin of half the line's width around it.
QString svg(const QRectF &box, double lineWidth, const QString &body)
{
    const double m = lineWidth / 2 + 1;
    // A line may run leftwards or upwards, giving its rectangle a negative size; the area has to
    // be normalised because CSS and viewBox accept no negative width or height.
    const QRectF area = box.normalized().adjusted(-m, -m, m, m);
    // The viewBox repeats the area's own position and size, so the body can use page coordinates
    // unchanged and is drawn at scale 1.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" style=\"%1\" viewBox=\"%2 %3 %4 %5\">%6</svg>\n")
        .arg(placed(area), QString::number(area.left()), QString::number(area.top()), QString::number(area.width()),
             QString::number(area.height()), body);
}

QString stroke(const PageItem &item)
{
    if (item.lineWidth <= 0)
        return QStringLiteral("stroke=\"none\"");
    return QStringLiteral("stroke=\"%1\" stroke-width=\"%2\"").arg(colour(item.lineColor)).arg(item.lineWidth);
}

// The SVG element for a shape, in page coordinates as svg() expects. For a shape, detail holds a
// ShapeKind, whereas for a box it holds frame bits. An unknown kind gives an empty body. The
// geometry matches drawShape in PageRenderer.cpp, so a change to one should be made in the other.
QString shapeBody(const PageItem &item)
{
    const QRectF &r = item.rect;
    const QString look = QStringLiteral("fill=\"%1\" %2").arg(visible(item.fill) ? colour(item.fill) : QStringLiteral("none"), stroke(item));
    // Joins corners into the form a polygon takes: a triangle in a box at 0,0 of 40 by 20 becomes
    // "20,0 40,20 0,20".
    const auto points = [](std::initializer_list<QPointF> list) {
        QStringList out;
        for (const QPointF &p : list)
            out << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        return out.join(QLatin1Char(' '));
    };
    switch (ShapeKind(item.detail)) {
    case ShapeKind::Rectangle:
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" %5/>").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).arg(look);
    case ShapeKind::RoundRectangle: {
        // A quarter of the shorter side: a box of 80 by 40 gets corners of radius 10.
        const double radius = std::min(r.width(), r.height()) / 4;
        return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" %6/>")
            .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).arg(radius).arg(look);
    }
    case ShapeKind::Ellipse:
        return QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\" %5/>")
            .arg(r.center().x()).arg(r.center().y()).arg(r.width() / 2).arg(r.height() / 2).arg(look);
    case ShapeKind::Triangle:
        return QStringLiteral("<polygon points=\"%1\" %2/>")
            .arg(points({QPointF(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()}), look);
    case ShapeKind::Diamond:
        return QStringLiteral("<polygon points=\"%1\" %2/>")
            .arg(points({QPointF(r.center().x(), r.top()), QPointF(r.right(), r.center().y()), QPointF(r.center().x(), r.bottom()),
                         QPointF(r.left(), r.center().y())}),
                 look);
    case ShapeKind::Diagonal1:
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).arg(stroke(item));
    case ShapeKind::Diagonal2:
        return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>").arg(r.left()).arg(r.bottom()).arg(r.right()).arg(r.top()).arg(stroke(item));
    }
    return {};
}

// Makes the markup page by page and remembers which pictures it has met. It keeps a reference to
// the report, which must outlive it.
class HtmlWriter {
public:
    HtmlWriter(const PreparedReport &report, const QString &path) : m_report(report), m_path(path) {}

    // The index is 0-based and must be in range, as it is not checked; the id in the markup counts
    // from 1. Items are written in their stored order, so later ones lie over earlier ones.
    QString page(int index)
    {
        const PreparedPage &page = m_report.pages[size_t(index)];
        const QSizeF size = page.size();
        QString out = QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3;\">\n")
                          .arg(index + 1)
                          .arg(px(size.width()), px(size.height()));
        for (const PageItem &item : page.items)
            out += this->item(item);
        out += QStringLiteral("</div>\n");
        return out;
    }

    // The file of each picture used, by its index in the report's picture table.
    QMap<int, QString> pictureFiles;

private:
    // Gives a picture its file name on first use and returns the same name from then on, so a logo
    // repeated on every page is stored once. The map keeps the full path for writing, while the
    // markup gets the bare name, so the page and its pictures can be moved together.
    QString pictureFile(int picture)
    {
        auto it = pictureFiles.constFind(picture);
        if (it != pictureFiles.constEnd())
            return QFileInfo(*it).fileName();
        const QFileInfo info(m_path);
        // The number counts pictures in order of first use and is not the table index: if picture
        // 7 is met first, invoice.html refers to invoice_1.png.
        const QString file = info.dir().filePath(QStringLiteral("%1_%2.png").arg(info.completeBaseName()).arg(pictureFiles.size() + 1));
        pictureFiles.insert(picture, file);
        return QFileInfo(file).fileName();
    }

    QString item(const PageItem &item)
    {
        switch (item.kind) {
        case ItemKind::Text: {
            if (item.text.isEmpty())
                return {};
            // Both values keep the text's own spaces and line breaks; only pre-wrap also breaks
            // lines at the edge of the box.
            const QString wrap = item.wordWrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre");
            // The many-argument arg() fills all the places in one pass, so a "%1" inside the
            // report's text stays as it is. Chained calls would take it for a place to fill.
            return QStringLiteral("<div class=\"t\" style=\"%1%2text-align:%3;justify-content:%4;white-space:%5;\">%6</div>\n")
                .arg(placed(item.rect), fontStyle(m_report.fonts[item.font]), textAlign(HAlign(item.hAlign)),
                     verticalPlace(VAlign(item.vAlign)), wrap, item.text.toHtmlEscaped());
        }
        case ItemKind::Box: {
            QString style = placed(item.rect);
            if (visible(item.fill))
                style += QStringLiteral("background:%1;").arg(colour(item.fill));
            style += border(item, FrameLeft, "left") + border(item, FrameTop, "top") + border(item, FrameRight, "right") +
                     border(item, FrameBottom, "bottom");
            return QStringLiteral("<div class=\"b\" style=\"%1\"></div>\n").arg(style);
        }
        case ItemKind::Line: {
            if (item.lineWidth <= 0)
                return {};
            // The ends are taken from the rectangle as it stands, not normalised, so that a
            // negative height still gives a rising line.
            const QRectF &r = item.rect;
            return svg(r, item.lineWidth,
                       QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" %5/>")
                           .arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).arg(stroke(item)));
        }
        case ItemKind::Shape:
            return svg(item.rect, item.lineWidth, shapeBody(item));
        case ItemKind::Picture: {
            const QString source = pictureFile(item.picture).toHtmlEscaped();
            const auto image = [&source](const QRectF &r) {
                return QStringLiteral("<img alt=\"\" src=\"") + source + QStringLiteral("\" style=\"") + placed(r) +
                       QStringLiteral("\"/>");
            };
            if (item.clip.isNull())
                return image(item.rect) + QLatin1Char('\n');
            // The outer block is the clip and hides what goes beyond it. The picture inside is
            // placed relative to that block, so the clip's corner is subtracted: a picture at
            // 90,40 under a clip at 100,50 is placed at -10,-10.
            return QStringLiteral("<div class=\"c\" style=\"%1\">%2</div>\n")
                .arg(placed(item.clip), image(item.rect.translated(-item.clip.topLeft())));
        }
        }
        return {};
    }

    const PreparedReport &m_report;
    QString m_path;
};

// The title fills the only place marker, so a percent sign followed by a digit must not be added
// to these styles. Each page is positioned itself, which makes its corner the origin for the
// absolutely placed items in it.
const char kHead[] =
    "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>%1</title>\n<style>\n"
    "body { background: #808080; margin: 0; padding: 10px 0; }\n"
    ".page { position: relative; overflow: hidden; background: #ffffff; margin: 0 auto 10px auto; }\n"
    ".page div, .page svg, .page img { position: absolute; box-sizing: border-box; }\n"
    ".page svg { overflow: visible; }\n"
    ".t { display: flex; flex-direction: column; overflow: hidden; padding: 1px 2px; margin: 0; line-height: normal; }\n"
    ".c { overflow: hidden; }\n"
    "</style>\n</head>\n<body>\n";

} // namespace

QStringList writeHtml(const PreparedReport &report, const QString &path, const std::function<void(int, int)> &progress)
{
    HtmlWriter writer(report, path);
    // arg() is applied to the head alone, before any page is added; the rest is appended, so
    // percent signs in report texts are never read as markers.
    QString html = QString::fromLatin1(kHead).arg(report.title.toHtmlEscaped());
    const int pages = int(report.pages.size());
    for (int page = 0; page < pages; ++page) {
        html += writer.page(page);
        if (progress)
            progress(page + 1, pages);
    }
    html += QStringLiteral("</body>\n</html>\n");

    StagedFiles files;
    QFile file(stageFile(files, path));
    const QByteArray bytes = html.toUtf8();
    // A short write counts as a failure, and the flush brings out errors of buffered data while
    // they can still be reported.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw cannotWrite(path, file.errorString());
    file.close();
    QStringList written{path};
    // The map is ordered by table index, so the returned list may not follow the numbers in the
    // file names.
    for (auto it = writer.pictureFiles.constBegin(); it != writer.pictureFiles.constEnd(); ++it) {
        QFile picture(stageFile(files, it.value()));
        QImageWriter png(&picture, "PNG");
        // The writer is given the file before it is open, but writes only after open() succeeds. A
        // file error is reported in preference to the encoder's.
        if (!picture.open(QIODevice::WriteOnly) || !png.write(report.pictures[size_t(it.key())]))
            throw cannotWrite(it.value(), picture.error() != QFile::NoError ? picture.errorString() : png.errorString());
        picture.close();
        written << it.value();
    }
    commitFiles(files);
    return written;
}

} // namespace report
