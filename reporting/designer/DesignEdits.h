#pragma once

#include "engine/Vocabulary.h"

#include <QList>
#include <QString>

#include <memory>

namespace report {

class Band;
class Report;
class ReportNode;
class ReportObject;
class ReportPage;

// The design editor's changes to a design, apart from any window.

// A copy of the report to work on: its design (written and read back, so that what the
// engine does not know comes along), its file name, and what the host gave it for a run
// (dataset links, functions, the value-request callback, the database).
std::unique_ptr<Report> copyReport(const Report &source);
// Puts the design and the file name of `from` into `to`; what `to` was given for a run stays.
void copyDesignInto(const Report &from, Report &to);

// The page's bands in the order they print: by their place from the top, as the engine
// reads them.
QList<Band *> bandsInPrintOrder(const ReportPage &page);
// A band of the kind where its kind prints (a page footer below the rest, a group header
// above the data band, ...), the bands below it moved down, as wide as the page prints.
Band *addBand(ReportPage &page, Kind kind);
// An object of the kind on the band, of a usable size, beside the band's last object when
// there is room; the band grows to hold it.
ReportObject *addObject(Band &band, Kind kind);

// Why the node cannot take the name (empty, not a name expressions can use, or used by
// another page, band or object); empty when it can.
QString nameRefusal(const ReportNode &node, const QString &name);

// The element name of a node the engine does not know ("PreviewSettings").
QString elementName(const ReportNode &node);
// What the editor calls the node's kind ("Ana Veri", "Metin").
QString kindCaption(Kind kind);
// Whether the design's script holds code (more than an empty main block).
bool holdsScriptCode(const QString &script);

} // namespace report
