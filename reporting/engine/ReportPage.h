#pragma once

#include "engine/ReportNode.h"
#include "engine/ReportTypes.h"

namespace report {

class Band;
class ReportObject;

// A page of a report: a printed page (or a dot-matrix one) with its paper and margins in
// millimetres and its bands, or the data page that holds the design's queries.
class ReportPage : public ReportNode {
public:
    using ReportNode::ReportNode;

    // Paper codes: 1 letter, 9 A4, 11 A5; 256 a size of the page's own.
    static constexpr int kCustomPaper = 256;

    bool isDataPage() const { return kind() == Kind::DataPage; }
    // A dot-matrix page prints on a grid of fixed-pitch characters that fills the room
    // between its margins: 10 characters and 6 lines to the inch unless it says otherwise.
    bool isDotMatrix() const { return kind() == Kind::DotMatrixPage; }
    double charactersPerInch() const { return number(Prop::CharactersPerInch); }
    void setCharactersPerInch(double v) { setValue(Prop::CharactersPerInch, v); }
    double linesPerInch() const { return number(Prop::LinesPerInch); }
    void setLinesPerInch(double v) { setValue(Prop::LinesPerInch, v); }

    int paperSize() const { return integer(Prop::PaperSize); }
    // Sets the code; a known paper also sets the sheet's size for the page's orientation.
    void setPaperSize(int code);
    // The sheet as it lies (landscape swaps the paper's sides).
    double paperWidth() const { return number(Prop::PaperWidth); }
    double paperHeight() const { return number(Prop::PaperHeight); }
    void setPaperDimensions(double widthMm, double heightMm);
    Orientation orientation() const { return Orientation(integer(Prop::Orientation)); }
    // Turning the page swaps its width and height.
    void setOrientation(Orientation o);
    double leftMargin() const { return number(Prop::LeftMargin); }
    double rightMargin() const { return number(Prop::RightMargin); }
    double topMargin() const { return number(Prop::TopMargin); }
    double bottomMargin() const { return number(Prop::BottomMargin); }
    void setMargins(double leftMm, double topMm, double rightMm, double bottomMm);
    // The width between the margins, in report units.
    double printableWidth() const;
    double printableHeight() const;

    QList<Band *> bands() const;
    // A new band of the kind with a name unique in the report ("MasterData1"), at the end.
    Band *addBand(Kind kind);
    // Objects standing on the page itself (the queries of a data page).
    QList<ReportObject *> objects() const;
    ReportObject *addObject(Kind kind);
};

} // namespace report
