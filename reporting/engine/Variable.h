#pragma once

#include "engine/ReportNode.h"
#include "engine/ReportObjects.h"

namespace report {

// A report variable: a name and an expression ("'Ankara'", "5", "<frDB.\"TUTAR\"> * 2").
// Hosts also keep plain texts in variables (an SQL text), read with Report::variableText.
class Variable : public ReportNode {
public:
    using ReportNode::ReportNode;

    QString expression() const { return string(Prop::Value); }
    void setExpression(const QString &e) { setValue(Prop::Value, e); }
};

// A named look for text objects: font, fill and frame.
class Style : public ReportNode {
public:
    using ReportNode::ReportNode;

    FontSpec font() const { return fontOf(*this); }
    void setFont(const FontSpec &font) { setFontOf(*this, font); }
    QColor fill() const { return color(Prop::Fill); }
    void setFill(const QColor &c) { setValue(Prop::Fill, c); }
    FrameSpec frame() const { return frameOf(*this); }
    void setFrame(const FrameSpec &frame) { setFrameOf(*this, frame); }
};

} // namespace report
