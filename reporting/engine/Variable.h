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
class Style : public WithLook<ReportNode> {
public:
    using WithLook::WithLook;
};

} // namespace report
