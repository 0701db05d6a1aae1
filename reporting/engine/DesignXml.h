#pragma once

#include "engine/DesignText.h"

#include <QString>

namespace report {

class Report;

namespace design {

// How deeply elements may nest in a design (the root counts as one). Real designs nest a
// handful of levels; a deeper one is refused rather than walked.
inline constexpr int kMostNesting = 256;

// Reads a design's text into an empty report: one node per element of a known kind (its
// attributes read through the vocabulary), every other element kept whole in its place,
// and how each element was written kept beside it. Fills the document's prolog and
// epilog. Throws ReportError for text that is not well-formed XML (with its line and
// column), that nests deeper than kMostNesting (with the line and column of the element
// that goes too deep) or whose root element is not a report.
void read(const QString &text, Report &into, StoredDocument &doc);

// The design's text: what was read is written as it was read, changed values in place,
// new properties after the ones read, new elements in the vocabulary's names without the
// values that are their defaults. Throws ReportError for a value XML cannot hold and for a
// tree deeper than kMostNesting.
QString write(const Report &report, const StoredDocument &doc);

} // namespace design
} // namespace report
