#pragma once

#include "engine/Vocabulary.h"

#include <QList>
#include <QString>

namespace report {

class ReportNode;

// One row of the property editor: a property of the selected node under its category.
struct PropertyRow {
    Prop prop;
    QString category;  // "Konum ve Boyut", "Yazı Tipi", ...
    QString caption;   // "Sol", "Genişlik", ...
};

// The rows for a node of the kind: every property the engine knows for it, grouped by
// category in the editor's order.
QList<PropertyRow> propertyRows(Kind kind);

// The choices of an enumeration or a flag set as the editor shows them, with their values.
struct PropertyChoice {
    int value;
    QString caption;
};
QList<PropertyChoice> propertyChoices(Prop prop);

// The value as the editor shows it: numbers in the user's form ("12.5"), colours as
// "#rrggbb" or "yok", enumerations by their caption; texts as they are.
QString shownValue(const ReportNode &node, Prop prop);

// Sets the property from a text in the form the editor shows. Returns why the text was
// refused (a size that is not a number, a colour that is none, a name another object has),
// with the node unchanged; empty when it was set.
QString applyValue(ReportNode &node, Prop prop, const QString &text);

} // namespace report
