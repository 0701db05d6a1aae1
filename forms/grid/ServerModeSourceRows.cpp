// A server-mode source's display rows: data, group and summary rows by position, their values
// and the rows that have arrived.

#include "grid/ServerModeSource.h"

#include "db/PackedRow.h"

#include <algorithm>
#include <climits>

// Finds the last group starting at or before the display row by binary search, so m_groups must
// stay sorted by displayStart. A position past the last group's footer still comes back as that
// footer.
ServerModeSource::Place ServerModeSource::placeOf(int displayRow) const
{
    Place p;
    if (!m_grouped) {
        p.row = displayRow;
        return p;
    }
    const auto it = std::upper_bound(m_groups.begin(), m_groups.end(), displayRow,
                                     [](int r, const Group &g) { return r < g.displayStart; });
    if (it == m_groups.begin())
        return p;
    const int g = int(it - m_groups.begin()) - 1;
    const Group &group = m_groups[size_t(g)];
    // Offset 0 is the group row, 1 to count are the rows of an expanded group, anything further is
    // the footer. With displayStart 10 and count 3, display row 12 is row 1 of the segment and 14
    // is the footer.
    const qint64 offset = qint64(displayRow) - group.displayStart;
    p.group = g;
    if (offset == 0) {
        p.kind = DisplayRowKind::Group;
    } else if (group.expanded && offset - 1 < group.count) {
        p.segment = g;
        p.row = offset - 1;
    } else {
        p.kind = DisplayRowKind::GroupFooter;
    }
    return p;
}

// A negative id stands for the ungrouped rows in m_all. The pointer leads into m_groups otherwise,
// so it must not be kept across a change of that list.
ServerModeSource::Segment *ServerModeSource::segment(int id)
{
    if (id < 0)
        return &m_all;
    return id < int(m_groups.size()) ? &m_groups[size_t(id)].segment : nullptr;
}

const ServerModeSource::Segment *ServerModeSource::segment(int id) const
{
    return const_cast<ServerModeSource *>(this)->segment(id);
}

int ServerModeSource::count() const
{
    return m_displayCount;
}

DisplayRowKind ServerModeSource::kind(int displayRow) const
{
    return placeOf(displayRow).kind;
}

int ServerModeSource::groupOf(int displayRow) const
{
    const Place p = placeOf(displayRow);
    return p.kind == DisplayRowKind::Data ? -1 : p.group;
}

int ServerModeSource::level(int displayRow) const
{
    return m_grouped && placeOf(displayRow).kind == DisplayRowKind::Data ? 1 : 0;
}

int ServerModeSource::dataRowCount() const
{
    if (!m_grouped)
        return int(std::min<qint64>(m_all.count, INT_MAX));
    // Collapsed groups count too; the sum is made in 64 bits and then capped at INT_MAX.
    qint64 n = 0;
    for (const Group &g : m_groups)
        n += g.count;
    return int(std::min<qint64>(n, INT_MAX));
}

int ServerModeSource::groupColumn(int) const
{
    return m_groupColumn;
}

bool ServerModeSource::isGroupExpanded(int group) const
{
    return group >= 0 && group < int(m_groups.size()) && m_groups[size_t(group)].expanded;
}

QVariant ServerModeSource::groupValue(int group) const
{
    return group >= 0 && group < int(m_groups.size()) ? converted(m_groupField, m_groups[size_t(group)].value) : QVariant();
}

qint64 ServerModeSource::groupRowCount(int group) const
{
    return group >= 0 && group < int(m_groups.size()) ? m_groups[size_t(group)].count : 0;
}

QVariant ServerModeSource::footerSummary(int column) const
{
    return m_footer.value(column);
}

QVariant ServerModeSource::groupSummary(int group, int column, SummaryPosition position) const
{
    if (group < 0 || group >= int(m_groups.size()))
        return {};
    // The index in m_groupAggregates is also the index in a group's summaries, so both lists must
    // keep one order.
    for (int i = 0; i < m_groupAggregates.size(); ++i)
        if (m_groupAggregates[i].column == column && m_groupAggregates[i].position == position)
            return m_groups[size_t(group)].summaries.value(i);
    return {};
}

bool ServerModeSource::hasSummary(int column, SummaryPosition position) const
{
    const QList<DisplayRowsPlan::Summary> &list = position == SummaryPosition::Footer ? m_footerAggregates : m_groupAggregates;
    for (const DisplayRowsPlan::Summary &s : list)
        if (s.column == column && s.position == position)
            return true;
    return false;
}

// Null both when the block has not arrived and when it holds fewer rows than needed. If kBlockRows
// were 100, row 250 would be index 50 of block 2.
const ServerModeSource::Block *ServerModeSource::blockHolding(const Place &p) const
{
    const Segment *seg = segment(p.segment);
    if (!seg)
        return nullptr;
    const auto it = seg->blocks.constFind(int(p.row / kBlockRows));
    return it != seg->blocks.constEnd() && p.row % kBlockRows < it->rows.size() ? &*it : nullptr;
}

// More than a question: for a data row it notes the block asked for, requests a missing one
// through want() and stamps a held one as used. Group and footer rows need no block.
bool ServerModeSource::hasRow(int displayRow) const
{
    const Place p = placeOf(displayRow);
    if (p.kind != DisplayRowKind::Data || p.row < 0)
        return p.kind != DisplayRowKind::Data;
    if (!segment(p.segment))
        return false;
    const int block = int(p.row / kBlockRows);
    m_lastAsked = {p.segment, block};
    const Block *held = blockHolding(p);
    if (!held) {
        want(p.segment, block);
        return false;
    }
    const_cast<Block *>(held)->used = ++m_useCounter;
    return true;
}

// Answers like hasRow() but requests and stamps nothing.
bool ServerModeSource::rowArrived(int displayRow) const
{
    const Place p = placeOf(displayRow);
    if (p.kind != DisplayRowKind::Data || p.row < 0)
        return p.kind != DisplayRowKind::Data;
    return blockHolding(p) != nullptr;
}

// Asking for a value that is not there also requests its block, through hasRow(), and gives an
// invalid QVariant meanwhile.
QVariant ServerModeSource::value(int displayRow, int field) const
{
    if (!hasRow(displayRow))
        return {};
    const Place p = placeOf(displayRow);
    // hasRow() is true for group and footer rows as well, and those have no block to read.
    if (p.kind != DisplayRowKind::Data)
        return {};
    // A data row that is there has its block held.
    const QByteArray &row = blockHolding(p)->rows.at(int(p.row % kBlockRows));
    return converted(field, PackedRow::valueAt(row, field));
}

qint64 ServerModeSource::dataPosition(int displayRow) const
{
    const Place p = placeOf(displayRow);
    if (p.kind != DisplayRowKind::Data || p.row < 0)
        return -1;
    // Rows of earlier groups count even when collapsed: after groups of 5 and 3 rows, row 1 of the
    // third is at 5 + 3 + 1 = 9.
    qint64 before = 0;
    for (int g = 0; g < p.segment; ++g)
        before += m_groups[size_t(g)].count;
    return before + p.row;
}

int ServerModeSource::groupDisplayRow(int group) const
{
    return group >= 0 && group < int(m_groups.size()) ? m_groups[size_t(group)].displayStart : -1;
}

// The way back from placeOf() for a data row: displayStart 10 and row 2 give 13. A segmentId of 0
// or more must be an existing group; row is not checked.
int ServerModeSource::displayRowOf(int segmentId, qint64 row) const
{
    if (segmentId < 0)
        return int(row);
    const Group &g = m_groups[size_t(segmentId)];
    return g.expanded ? int(g.displayStart + 1 + row) : -1;
}
