#pragma once

#include <memory>
#include <vector>

namespace report {

class Band;
class ReportPage;

// How the bands of a printed page belong together, read from their order top to bottom:
// a column header and group headers belong to the data band below them, a footer and
// group footers to the data band above them (group footers pair with the group headers
// from the innermost out; a footer or group footer that its band has no room for goes
// to that band's master), detail data to the master data band above it.
struct GroupLevel {
    Band *header = nullptr;
    Band *footer = nullptr;
};

struct DataNode {
    Band *band = nullptr;
    DataNode *master = nullptr;
    Band *columnHeader = nullptr;
    Band *footer = nullptr;
    std::vector<GroupLevel> groups;  // the outermost first
    std::vector<DataNode *> details;
    int groupFootersTaken = 0;
};

struct PageTree {
    ReportPage *page = nullptr;
    Band *title = nullptr;
    Band *pageHeader = nullptr;
    Band *pageFooter = nullptr;
    Band *summary = nullptr;
    std::vector<DataNode *> masters;  // run one after another
    std::vector<std::unique_ptr<DataNode>> nodes;

    // The data band a band belongs to (as column header, footer, group band or itself), or null.
    const DataNode *ownerOf(const Band *band) const;
    // The group level whose header or footer the band is, or null.
    const GroupLevel *groupOf(const Band *band) const;
};

// Throws ReportError for a detail data band with no master data band above it.
PageTree buildPageTree(ReportPage &page);

} // namespace report
