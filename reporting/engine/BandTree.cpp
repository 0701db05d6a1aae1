/*
 * Builds the band tree in one pass over a page's bands, taken from top to bottom. Headers wait in
 * pending variables until the next data band claims them, while footers look back from the latest
 * data band and climb its master pointer when it has no place left. The tree's nodes own every
 * DataNode; masters, details and master are plain pointers into them and end with the tree.
 */
#include "engine/BandTree.h"

#include "engine/Band.h"
#include "engine/ReportError.h"
#include "engine/ReportPage.h"

#include <algorithm>

namespace report {
namespace {

// The first band to arrive keeps the slot; since bands come sorted by top, that is the highest one
// of its kind.
void setOnce(Band *&slot, Band *band)
{
    if (!slot)
        slot = band;
}

} // namespace

const DataNode *PageTree::ownerOf(const Band *band) const
{
    for (const auto &n : nodes) {
        if (n->band == band || n->columnHeader == band || n->footer == band)
            return n.get();
        for (const GroupLevel &g : n->groups)
            if (g.header == band || g.footer == band)
                return n.get();
    }
    return nullptr;
}

const GroupLevel *PageTree::groupOf(const Band *band) const
{
    for (const auto &n : nodes)
        for (const GroupLevel &g : n->groups)
            if (g.header == band || g.footer == band)
                return &g;
    return nullptr;
}

PageTree buildPageTree(ReportPage &page)
{
    PageTree tree;
    tree.page = &page;
    QList<Band *> bands = page.bands();
    // The pairing below depends on this order. The sort is stable, so bands with the same top stay
    // as page.bands() listed them.
    std::stable_sort(bands.begin(), bands.end(), [](const Band *a, const Band *b) { return a->top() < b->top(); });

    Band *pendingHeader = nullptr;
    std::vector<Band *> pendingGroups;
    DataNode *current = nullptr;
    DataNode *lastMaster = nullptr;
    for (Band *band : bands) {
        switch (band->kind()) {
        case Kind::ReportTitle: setOnce(tree.title, band); break;
        case Kind::PageHeader: setOnce(tree.pageHeader, band); break;
        case Kind::PageFooter: setOnce(tree.pageFooter, band); break;
        case Kind::ReportSummary: setOnce(tree.summary, band); break;
        // Unlike group headers, which pile up, a second column header before the data band
        // replaces the first.
        case Kind::ColumnHeader: pendingHeader = band; break;
        case Kind::GroupHeader: pendingGroups.push_back(band); break;
        case Kind::MasterData:
        case Kind::DetailData: {
            auto node = std::make_unique<DataNode>();
            node->band = band;
            node->columnHeader = pendingHeader;
            for (Band *g : pendingGroups)
                node->groups.push_back({g, nullptr});
            pendingHeader = nullptr;
            pendingGroups.clear();
            if (band->kind() == Kind::MasterData) {
                tree.masters.push_back(node.get());
                lastMaster = node.get();
            } else {
                if (!lastMaster)
                    throw ReportError(QStringLiteral("%1: there is no master data band above it").arg(band->name()));
                // Details hang on the latest master, not on each other: two detail bands in a row
                // become siblings.
                node->master = lastMaster;
                lastMaster->details.push_back(node.get());
            }
            current = node.get();
            tree.nodes.push_back(std::move(node));
            break;
        }
        case Kind::Footer: {
            DataNode *target = current;
            // With a master and one detail above, the first footer goes to the detail, the second
            // to the master, and a third finds no target.
            while (target && target->footer)
                target = target->master;
            if (target)
                target->footer = band;
            break;
        }
        case Kind::GroupFooter: {
            DataNode *target = current;
            while (target && target->groupFootersTaken == int(target->groups.size()))
                target = target->master;
            if (target) {
                // With three groups and none taken the level is 2, the innermost, then 1, then 0.
                // The loop above passes over a node without groups (0 == 0), so size() - 1 cannot
                // wrap here.
                const size_t level = target->groups.size() - 1 - size_t(target->groupFootersTaken++);
                target->groups[level].footer = band;
            }
            break;
        }
        default:
            break;
        }
    }
    return tree;
}

} // namespace report
