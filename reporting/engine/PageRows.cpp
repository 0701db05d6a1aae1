/*
 * Recovers rows and columns from the positions of texts on prepared pages. pageRows splits each
 * page into its bands and addBandRows splits each band by height; columnEdges then gathers the
 * left edges of those rows, and columnOf finds a text's column among them. The rows point into the
 * report's items, so the report must outlive them unchanged.
 */
#include "engine/PageRows.h"

#include <algorithm>
#include <cmath>

namespace report {
namespace {

// Texts whose tops are this close stand in one row of their band.
constexpr double kSameTop = 2;
constexpr double kSameEdge = 1;

bool isShownText(const PageItem &item)
{
    return item.kind == ItemKind::Text && !item.text.trimmed().isEmpty();
}

void addBandRows(std::vector<PageRow> &rows, int page, const PageItem *first, const PageItem *last)
{
    std::vector<const PageItem *> texts;
    for (const PageItem *item = first; item != last; ++item)
        if (isShownText(*item))
            texts.push_back(item);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const PageItem *a, const PageItem *b) { return a->rect.top() < b->rect.top(); });
    size_t begin = 0;
    while (begin < texts.size()) {
        // Each top is compared with the first of the row, not with its neighbour, so a row cannot
        // drift downwards: tops 10, 11.5 and 12.5 give one row of the first two and another for
        // the third.
        size_t end = begin + 1;
        while (end < texts.size() && texts[end]->rect.top() - texts[begin]->rect.top() < kSameTop)
            ++end;
        PageRow row{page, {texts.begin() + qsizetype(begin), texts.begin() + qsizetype(end)}};
        std::stable_sort(row.texts.begin(), row.texts.end(),
                         [](const PageItem *a, const PageItem *b) { return a->rect.left() < b->rect.left(); });
        rows.push_back(std::move(row));
        begin = end;
    }
}

} // namespace

std::vector<PageRow> pageRows(const PreparedReport &report)
{
    std::vector<PageRow> rows;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages[p];
        const PageItem *items = page.items.data();
        // Holds the index of each band's first item, in ascending order. With starts 0, 4, 9 and
        // 12 items the bands are 0 to 3, 4 to 8 and 9 to 11; the last runs to the end of the page.
        std::vector<quint32> starts = page.bands;
        if (starts.empty() || starts.front() != 0)
            starts.insert(starts.begin(), 0);   // items placed before any band (none today)
        for (size_t b = 0; b < starts.size(); ++b) {
            const size_t end = b + 1 < starts.size() ? starts[b + 1] : page.items.size();
            addBandRows(rows, int(p), items + starts[b], items + end);
        }
    }
    return rows;
}

std::vector<double> columnEdges(const std::vector<PageRow> &rows)
{
    std::vector<double> lefts;
    for (const PageRow &row : rows)
        for (const PageItem *item : row.texts)
            lefts.push_back(item->rect.left());
    std::sort(lefts.begin(), lefts.end());
    std::vector<double> edges;
    // Edges 10, 10.6 and 11.2 give 10 and 11.2, as the distance is taken from the last edge kept.
    for (double left : lefts)
        if (edges.empty() || left - edges.back() >= kSameEdge)
            edges.push_back(left);
    return edges;
}

int columnOf(const std::vector<double> &edges, double left)
{
    // The last edge at or left of the text (within the tolerance that made the edges one).
    const auto it = std::upper_bound(edges.begin(), edges.end(), left + kSameEdge / 2);
    // With edges 10 and 50, a text at 49.7 falls in column 1; one left of every edge falls in
    // column 0.
    return std::max(0, int(it - edges.begin()) - 1);
}

} // namespace report
