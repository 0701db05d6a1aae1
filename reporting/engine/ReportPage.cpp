/*
 * Keeps a page's paper code, sheet size and orientation in step, and derives the printable area
 * from the sheet and its margins. The stored sides are those of the turned sheet, so a known paper
 * and an orientation can be set in either order.
 */
#include "engine/ReportPage.h"

#include "engine/Band.h"
#include "engine/ReportObjects.h"
#include "engine/Units.h"

namespace report {
namespace {

struct Paper {
    int code;
    double width;
    double height;
};

// Portrait sizes in millimetres.
const Paper kPapers[] = {{1, 215.9, 279.4}, {9, 210, 297}, {11, 148, 210}};

} // namespace

void ReportPage::setPaperSize(int code)
{
    setValue(Prop::PaperSize, code);
    // Code 9 on a landscape page stores 297 by 210. A code not in the table, such as kCustomPaper,
    // leaves the dimensions as they were.
    for (const Paper &p : kPapers)
        if (p.code == code) {
            const bool landscape = orientation() == Orientation::Landscape;
            setPaperDimensions(landscape ? p.height : p.width, landscape ? p.width : p.height);
        }
}

void ReportPage::setPaperDimensions(double widthMm, double heightMm)
{
    setValue(Prop::PaperWidth, widthMm);
    setValue(Prop::PaperHeight, heightMm);
}

void ReportPage::setOrientation(Orientation o)
{
    // Without this return, setting the same orientation again would still swap the sides.
    if (o == orientation())
        return;
    setValue(Prop::Orientation, int(o));
    setPaperDimensions(paperHeight(), paperWidth());
}

void ReportPage::setMargins(double leftMm, double topMm, double rightMm, double bottomMm)
{
    setValue(Prop::LeftMargin, leftMm);
    setValue(Prop::TopMargin, topMm);
    setValue(Prop::RightMargin, rightMm);
    setValue(Prop::BottomMargin, bottomMm);
}

double ReportPage::printableWidth() const
{
    return millimetresToUnits(paperWidth() - leftMargin() - rightMargin());
}

double ReportPage::printableHeight() const
{
    return millimetresToUnits(paperHeight() - topMargin() - bottomMargin());
}

QList<Band *> ReportPage::bands() const
{
    return childrenIn<Band>(KindGroup::Band);
}

Band *ReportPage::addBand(Kind kind)
{
    // The cast is unchecked, so the kind must be a band kind.
    return static_cast<Band *>(addChild(kind));
}

QList<ReportObject *> ReportPage::objects() const
{
    return childrenIn<ReportObject>(KindGroup::Object);
}

ReportObject *ReportPage::addObject(Kind kind)
{
    return static_cast<ReportObject *>(addChild(kind));
}

} // namespace report
