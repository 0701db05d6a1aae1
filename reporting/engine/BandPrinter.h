#pragma once

#include "engine/Aggregates.h"
#include "engine/DisplayFormat.h"
#include "engine/Expression.h"
#include "engine/PreparedReport.h"
#include "engine/ReportTypes.h"

#include <QRectF>
#include <QSet>
#include <QStringList>

#include <vector>

namespace report {

class Band;
class Report;
class ReportObject;

// An object of a band as a preparation prints it: its design values read once, its
// expressions compiled.
struct CompiledObject {
    const ReportObject *object = nullptr;
    Kind kind = Kind::Text;
    bool drawn = true;
    bool visible = true;
    QRectF geometry;
    BandAlign align = BandAlign::None;
    // Text objects.
    CompiledText text;
    DisplayFormat format;
    bool hideZeros = false;
    bool wordWrap = true;
    bool autoWidth = false;
    StretchMode stretchMode = StretchMode::None;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    quint16 font = 0;
    qint16 formatIndex = -1;
    // The text is one [expression] and nothing else: it shows one value.
    bool singleValue = false;
    CompiledExpression highlight;  // empty when the object has no active highlight
    quint16 highlightFont = 0;
    QColor highlightFill;
    // TotalPages# parts of the text are left open and filled in once the count is known.
    bool deferred = false;
    // Look of texts, pictures, check boxes, lines and shapes.
    QColor fill;
    FrameSpec frame;
    // Pictures.
    int picture = -1;
    bool keepAspectRatio = true;
    bool center = false;
    bool stretched = true;
    // Lines and shapes.
    bool diagonal = false;
    ShapeKind shape = ShapeKind::Rectangle;
    // Check boxes.
    CompiledExpression check;
    bool checked = false;
    CheckStyle checkStyle = CheckStyle::Cross;
    QColor checkColor;
};

// An aggregate call of a printed object, with what names it in an error.
struct AggregateUse {
    const AggregateCall *call = nullptr;
    QString objectName;
    QString expression;
};

struct CompiledBand {
    const Band *band = nullptr;
    Scope scope;
    double height = 0;
    bool stretch = false;
    bool visible = true;
    bool startNewPage = false;
    std::vector<CompiledObject> objects;
    std::vector<AggregateUse> aggregates;
    // The character grid of a band on a dot-matrix page (its height and its objects' places
    // are whole lines and cells of it); not set on other pages.
    CharacterGrid grid;
    // An object's value depends on TotalPages# in a way no open part can wait for: the
    // report is prepared a second time with the count of the first.
    bool needsSecondPass = false;
};

// A text whose TotalPages# parts are filled in at the end: the pieces between them.
struct DeferredText {
    size_t item = 0;
    QStringList pieces;
    DisplayFormat format;
    bool hideZeros = false;
};

// A band printed once: its height and its items, relative to its top left.
struct BandImage {
    double height = 0;
    std::vector<PageItem> items;
    std::vector<DeferredText> deferred;
    QStringList texts;  // the texts it shows, in order
};

// Compiles the objects of bands and prints them: per object at print time its text with
// display format and hidden zeros, its highlight, its place in the band and its growth.
class BandPrinter {
public:
    BandPrinter(PreparedReport &out, const Report &report) : m_out(out), m_compiler(report) {}

    // Throws ExpressionError for an expression that does not compile.
    CompiledBand compile(const Band &band, Scope scope);
    void print(const CompiledBand &band, double width, EvaluationContext &context, BandImage &image);

private:
    void printOnGrid(const CompiledBand &band, EvaluationContext &context, BandImage &image);
    quint16 fontIndex(const FontDef &font);
    qint16 formatIndex(const DisplayFormat &format);
    void noteNotDrawn(const ReportObject *object);
    // Whether a visible object prints: one that is not drawn is noted.
    bool prints(const CompiledObject &object, bool drawn);

    PreparedReport &m_out;
    ExpressionCompiler m_compiler;
    QSet<const ReportObject *> m_notDrawn;
};

} // namespace report
