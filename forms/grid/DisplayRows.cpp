/*
 * Turns a dataset into the rows a grid shows, filtered, sorted and cut into groups, and translates
 * between dataset rows, positions in the sorted order and display rows. A rebuild fills m_order,
 * derives the groups from it, flattens the visible part into m_entries and then computes the
 * summaries, which need the groups. While m_indexed is false, dataset row numbers serve directly
 * and no index is stored. One pending row can be laid over the result without entering either
 * array. The paths in m_expanded outlive a rebuild, so groups come back expanded although their
 * numbers change.
 */
#include "grid/DisplayRows.h"

#include "db/DataSet.h"
#include "db/SqliteExtensions.h"
#include "grid/GridSummary.h"
#include "grid/RowFilter.h"
#include "grid/TurkishSortKeys.h"

#include <QDateTime>

#include <algorithm>

namespace {

// An entry packs the row kind into the top two bits and a group number or dataset row into the
// lower 30. Kind 1 with index 5 is 0x40000005.
constexpr quint32 kKindShift = 30;
constexpr quint32 kIndexMask = (1u << kKindShift) - 1;

quint32 makeEntry(DisplayRowKind kind, int index)
{
    return (quint32(kind) << kKindShift) | (quint32(index) & kIndexMask);
}

DisplayRowKind entryKind(quint32 e)
{
    return DisplayRowKind(e >> kKindShift);
}

int entryIndex(quint32 e)
{
    return int(e & kIndexMask);
}

// The field type decides where it can; otherwise the first row's value speaks for the whole
// column. A string sample means text even if isNumberValue accepts it.
bool isTextKey(const FieldDef &f, const QVariant &sample)
{
    const TFieldType t = f.dataType;
    if (isNumberField(t) || t == TFieldType::ftBoolean || isDateTimeField(t))
        return false;
    return !isNumberValue(sample) || sample.typeId() == QMetaType::QString;
}

// Dates and date-times are brought to one scale in milliseconds, so they can be compared. The date
// 1970-01-01 is Julian day 2440588, and 2440588 * 86400000 is 210866803200000, the same key that
// midnight UTC of that day gets as a date-time.
double numberKey(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return double(v.toDate().toJulianDay()) * 86400000.0;
    case QMetaType::QDateTime:
        return double(v.toDateTime().toMSecsSinceEpoch()) + 210866803200000.0;
    case QMetaType::QTime:
        return v.toTime().msecsSinceStartOfDay();
    default:
        return v.toDouble();
    }
}

// The sort keys of one column for the rows being sorted, read once.
struct KeyColumn {
    bool text = false;
    bool descending = false;
    std::vector<double> numbers;
    TurkishSortKeys texts;
    std::vector<char> nulls;

    // Keys are stored by position in rows, not by dataset row number, and compare takes those same
    // positions.
    void read(const DataSet &ds, int field, const std::vector<int> &rows)
    {
        const FieldDef &f = ds.fieldDefs()[field];
        text = isTextKey(f, rows.empty() ? QVariant() : ds.value(rows.front(), field));
        nulls.resize(rows.size());
        if (text)
            texts.reserve(rows.size());
        else
            numbers.resize(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const QVariant v = ds.value(rows[i], field);
            nulls[i] = v.isNull();
            // A null still adds a key, so that texts stays in step with nulls. Its content does
            // not matter, because compare looks at the nulls first.
            if (text)
                texts.add(v.isNull() ? QString() : v.toString());
            else
                numbers[i] = v.isNull() ? 0 : numberKey(v);
        }
    }

    // Nulls first; -1, 0 or 1 before the direction is applied.
    int compare(size_t a, size_t b) const
    {
        if (nulls[a] != nulls[b])
            return nulls[a] ? -1 : 1;
        if (nulls[a])
            return 0;
        if (text)
            return texts.compare(a, b);
        return numbers[a] < numbers[b] ? -1 : (numbers[a] > numbers[b] ? 1 : 0);
    }
};

// Gives one part of a group's path. Null has a mark of its own, and strings are folded so that
// values which fold alike share one path.
QString valueKey(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("\x01");
    if (v.typeId() == QMetaType::QString)
        return turkishFold(v.toString());
    return v.toString();
}

} // namespace

// ---- building --------------------------------------------------------------------

void DisplayRows::rebuild(const DisplayRowsPlan &plan, bool gridMode)
{
    m_order.clear();
    // clear alone keeps the memory reserved, so the arrays are also asked to give it back.
    m_order.shrink_to_fit();
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_groups.clear();
    m_topGroups.clear();
    m_levels = 0;
    m_summaries.clear();
    m_inverse.clear();
    m_inverse.shrink_to_fit();
    m_inverseValid = false;
    m_pending = -1;
    m_pendingAt = -1;
    m_groupFooters = plan.groupFooters;
    m_indexed = false;
    // All state is reset before this return, so a closed dataset leaves nothing of the previous
    // rows behind.
    if (!m_dataSet || !m_dataSet->Active())
        return;
    // In grid mode the filter, sorting and groups of the plan are passed over and the dataset's
    // own order shows. Summaries are computed all the same.
    if (!gridMode)
        filterAndSort(plan);
    computeSummaries(plan);
}

// Sorts positions over keys read in advance, then stores the resulting dataset rows in m_order and
// marks where groups begin.
void DisplayRows::filterAndSort(const DisplayRowsPlan &plan)
{
    const DataSet &ds = *m_dataSet;
    const RowFilter filter(plan.filter, ds);
    std::vector<DisplayRowsPlan::Sort> keys;
    // Group fields come before sort fields, which puts the rows of a group next to each other and
    // lets the sort fields order them within it.
    for (const DisplayRowsPlan::Group &g : plan.groups)
        keys.push_back({g.field, g.descending});
    for (const DisplayRowsPlan::Sort &s : plan.sort)
        keys.push_back(s);
    if (filter.passesAll() && keys.empty())
        return;
    // Set even if no row passes: an empty m_order then means no rows, whereas an unset flag would
    // mean all of them.
    m_indexed = true;

    const int n = ds.RecordCount();
    std::vector<int> rows;
    rows.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        if (filter.matches(r))
            rows.push_back(r);
    if (keys.empty()) {
        m_order = std::move(rows);
        return;
    }

    std::vector<KeyColumn> columns(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        columns[k].descending = keys[k].descending;
        columns[k].read(ds, keys[k].field, rows);
    }
    // The key columns are addressed by position in rows, so positions are sorted and turned into
    // dataset rows afterwards.
    std::vector<int> positions(rows.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    std::sort(positions.begin(), positions.end(), [&](int a, int b) {
        for (const KeyColumn &c : columns) {
            const int r = c.compare(size_t(a), size_t(b));
            // The direction turns the whole result round, so nulls come first when ascending and
            // last when descending.
            if (r != 0)
                return c.descending ? r > 0 : r < 0;
        }
        // Rows with equal keys keep the dataset's order, in descending sorts too. std::sort alone
        // would not promise that.
        return a < b;
    });

    // Where a group of each level starts: the first position whose group keys differ from
    // the previous one's at that level or above.
    const size_t levels = plan.groups.size();
    // The value levels means that no group starts here. With two levels and rows (A,1), (A,2),
    // (B,2) the breaks are 0, 1, 0. The first row starts a group at each level.
    std::vector<int> breaks(positions.size(), int(levels));
    if (levels > 0) {
        for (size_t i = 1; i < positions.size(); ++i) {
            for (size_t l = 0; l < levels; ++l) {
                if (columns[l].compare(size_t(positions[i - 1]), size_t(positions[i])) != 0) {
                    breaks[i] = int(l);
                    break;
                }
            }
        }
        if (!breaks.empty())
            breaks[0] = 0;
    }
    // The keys are no longer needed, and freeing them here lowers the memory peak before m_order
    // and the groups are built.
    columns.clear();
    m_order.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
        m_order[i] = rows[size_t(positions[i])];
    if (levels > 0 && !m_order.empty())
        buildGroups(plan, breaks);
}

// Goes through the order once, with open holding the current group of each level. For (A,1),
// (A,2), (B,2) it makes A, A/1, A/2, B and B/2 as groups 0 to 4, and A gets a rowCount of 2.
// Groups refer to each other by index because m_groups may move while it grows.
void DisplayRows::buildGroups(const DisplayRowsPlan &plan, const std::vector<int> &groupBreaks)
{
    const int levels = int(plan.groups.size());
    m_levels = levels;
    std::vector<int> open(size_t(levels), -1);
    for (size_t i = 0; i < m_order.size(); ++i) {
        const int from = groupBreaks[i];
        // A break at one level also starts new groups at all deeper levels. Going from the outside
        // in, the parent is already in open when its child needs it.
        for (int l = from; l < levels; ++l) {
            if (open[size_t(l)] >= 0)
                m_groups[size_t(open[size_t(l)])].rowCount = int(i) - m_groups[size_t(open[size_t(l)])].firstRow;
            GroupInfo g;
            g.level = l;
            g.parent = l > 0 ? open[size_t(l - 1)] : -1;
            g.column = plan.groups[size_t(l)].column;
            g.field = plan.groups[size_t(l)].field;
            g.firstRow = int(i);
            const QString key = valueKey(m_dataSet->value(m_order[i], g.field));
            // The parent's path is part of the key, so equal values under different parents are
            // remembered apart. A group whose path is not in m_expanded starts collapsed.
            g.path = (g.parent >= 0 ? m_groups[size_t(g.parent)].path : QString()) + QChar(0x1f) + key;
            g.expanded = m_expanded.contains(g.path);
            const int index = int(m_groups.size());
            if (g.parent >= 0)
                m_groups[size_t(g.parent)].children.push_back(index);
            else
                m_topGroups.push_back(index);
            m_groups.push_back(std::move(g));
            open[size_t(l)] = index;
        }
    }
    // The groups still open at the end have no successor to close them, so they run to the last
    // row.
    for (int l = 0; l < levels; ++l)
        if (open[size_t(l)] >= 0)
            m_groups[size_t(open[size_t(l)])].rowCount =
                int(m_order.size()) - m_groups[size_t(open[size_t(l)])].firstRow;
    rebuildEntries();
}

void DisplayRows::rebuildEntries()
{
    // Comes before the early return, so the inverse is dropped even when there are no groups to
    // flatten.
    m_inverseValid = false;
    if (m_groups.empty())
        return;
    m_entries.clear();
    for (int g : m_topGroups)
        appendEntries(g);
    m_entries.shrink_to_fit();
}

// Walks the group tree depth first, stopping at collapsed groups. Only groups without children
// list data rows; outer ones list their child groups instead.
void DisplayRows::appendEntries(int g)
{
    const GroupInfo &info = m_groups[size_t(g)];
    m_entries.push_back(makeEntry(DisplayRowKind::Group, g));
    if (info.expanded) {
        if (info.children.empty()) {
            for (int i = info.firstRow; i < info.firstRow + info.rowCount; ++i)
                m_entries.push_back(makeEntry(DisplayRowKind::Data, m_order[size_t(i)]));
        } else {
            for (int child : info.children)
                appendEntries(child);
        }
    }
    // The footer follows everything inside its group. In Always mode a collapsed group has one as
    // well, directly below its group row.
    if (m_groupFooters == GroupFooterMode::Always || (m_groupFooters == GroupFooterMode::WhenExpanded && info.expanded))
        m_entries.push_back(makeEntry(DisplayRowKind::GroupFooter, g));
}

// Works from the order and the group ranges, not from the entries, so collapsing a group does not
// change a total.
void DisplayRows::computeSummaries(const DisplayRowsPlan &plan)
{
    const DataSet &ds = *m_dataSet;
    for (const DisplayRowsPlan::Summary &s : plan.summaries) {
        if (s.kind == SummaryKind::None || s.field < 0)
            continue;
        SummaryValues values{s.column, s.position, {}, {}};
        if (s.position == SummaryPosition::Footer) {
            SummaryAccumulator acc(s.kind);
            const int n = dataRowCount();
            for (int i = 0; i < n; ++i)
                acc.add(ds.value(orderedRow(i), s.field));
            values.footer = acc.result();
        } else {
            // Results are stored by group number. Each group adds up its own range of data rows,
            // so outer totals are not built from inner results, which would be wrong for averages.
            values.groups.resize(m_groups.size());
            for (size_t g = 0; g < m_groups.size(); ++g) {
                SummaryAccumulator acc(s.kind);
                const GroupInfo &info = m_groups[g];
                for (int i = info.firstRow; i < info.firstRow + info.rowCount; ++i)
                    acc.add(ds.value(m_order[size_t(i)], s.field));
                values.groups[g] = acc.result();
            }
        }
        m_summaries.push_back(std::move(values));
    }
}

// ---- expanding ----------------------------------------------------------------

void DisplayRows::setExpanded(int g, bool expanded)
{
    GroupInfo &info = m_groups[size_t(g)];
    if (info.expanded == expanded)
        return;
    info.expanded = expanded;
    // Remembered by path as well as in the group, since the next rebuild makes the groups anew.
    if (expanded)
        m_expanded.insert(info.path);
    else
        m_expanded.remove(info.path);
    rebuildEntries();
}

void DisplayRows::setAllExpanded(bool expanded)
{
    // Also forgets the paths of groups that are not present now, for instance because a filter
    // hides their rows.
    m_expanded.clear();
    for (GroupInfo &g : m_groups) {
        g.expanded = expanded;
        if (expanded)
            m_expanded.insert(g.path);
    }
    rebuildEntries();
}

// Opens the groups around a data row from the outside in. A row that is filtered out or pending
// has no position in the order, and nothing changes.
void DisplayRows::expandTo(int dataRow)
{
    if (m_groups.empty())
        return;
    const int position = orderPosition(dataRow);
    if (position < 0)
        return;
    bool changed = false;
    const std::vector<int> *level = &m_topGroups;
    while (level && !level->empty()) {
        const std::vector<int> *next = nullptr;
        for (int g : *level) {
            GroupInfo &info = m_groups[size_t(g)];
            // At each level the ranges do not overlap, so at most one group holds the position.
            // The end is exclusive: firstRow 3 with rowCount 2 covers positions 3 and 4.
            if (position < info.firstRow || position >= info.firstRow + info.rowCount)
                continue;
            if (!info.expanded) {
                info.expanded = true;
                m_expanded.insert(info.path);
                changed = true;
            }
            next = &info.children;
            break;
        }
        level = next;
    }
    if (changed)
        rebuildEntries();
}

// Gives the row itself if it is displayed, else the row of the collapsed group that hides it, or
// -1 if it was filtered out.
int DisplayRows::visibleRowFor(int dataRow) const
{
    const int shown = displayRowOf(dataRow);
    if (shown >= 0 || m_groups.empty())
        return shown;
    const int position = orderPosition(dataRow);
    if (position < 0)
        return -1;
    const std::vector<int> *level = &m_topGroups;
    int collapsed = -1;
    // Stops at the outermost collapsed group, because groups inside it have no entry to be found.
    while (collapsed < 0 && level && !level->empty()) {
        const std::vector<int> *next = nullptr;
        for (int g : *level) {
            const GroupInfo &info = m_groups[size_t(g)];
            if (position < info.firstRow || position >= info.firstRow + info.rowCount)
                continue;
            if (!info.expanded)
                collapsed = g;
            next = &info.children;
            break;
        }
        level = next;
    }
    if (collapsed < 0)
        return -1;
    const auto it = std::find(m_entries.begin(), m_entries.end(), makeEntry(DisplayRowKind::Group, collapsed));
    return it == m_entries.end() ? -1 : baseToDisplay(int(it - m_entries.begin()));
}

// ---- reading -------------------------------------------------------------------

int DisplayRows::baseCount() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    if (!m_groups.empty())
        return int(m_entries.size());
    if (m_indexed)
        return int(m_order.size());
    return m_dataSet->RecordCount();
}

int DisplayRows::count() const
{
    return baseCount() + (m_pending >= 0 ? 1 : 0);
}

// The pending row pushes the rows from its place onwards down by one. With m_pendingAt 3, base row
// 2 stays 2 and base row 3 is displayed at 4.
int DisplayRows::baseToDisplay(int base) const
{
    return m_pending >= 0 && base >= m_pendingAt ? base + 1 : base;
}

// The reverse of baseToDisplay. With m_pendingAt 3, display row 3 gives -1 for the pending row
// itself, and display row 4 gives base row 3.
int DisplayRows::baseRow(int displayRow) const
{
    if (m_pending < 0 || displayRow < m_pendingAt)
        return displayRow;
    return displayRow == m_pendingAt ? -1 : displayRow - 1;
}

// base must lie within baseCount(), which is not checked here; the callers do that first. Without
// groups the entry is made on the spot.
quint32 DisplayRows::entry(int base) const
{
    if (!m_groups.empty())
        return m_entries[size_t(base)];
    return makeEntry(DisplayRowKind::Data, m_indexed ? m_order[size_t(base)] : base);
}

DisplayRowKind DisplayRows::kind(int displayRow) const
{
    const int base = baseRow(displayRow);
    // The pending row and numbers out of range are both reported as data.
    if (base < 0 || base >= baseCount())
        return DisplayRowKind::Data;
    return entryKind(entry(base));
}

int DisplayRows::dataRow(int displayRow) const
{
    if (displayRow < 0 || displayRow >= count())
        return -1;
    const int base = baseRow(displayRow);
    if (base < 0)
        return m_pending;
    const quint32 e = entry(base);
    return entryKind(e) == DisplayRowKind::Data ? entryIndex(e) : -1;
}

// Group rows and group footers both give their group; data rows and the pending row give -1.
int DisplayRows::groupOf(int displayRow) const
{
    if (displayRow < 0 || displayRow >= count())
        return -1;
    const int base = baseRow(displayRow);
    if (base < 0)
        return -1;
    const quint32 e = entry(base);
    return entryKind(e) == DisplayRowKind::Data ? -1 : entryIndex(e);
}

int DisplayRows::level(int displayRow) const
{
    const int g = groupOf(displayRow);
    if (g >= 0)
        return m_groups[size_t(g)].level;
    // Data rows lie one level below the innermost group, so with two levels of groups they are at
    // level 2, and without groups at 0.
    return m_levels;
}

// Fills the whole table in one pass, so looking up many rows does not mean a search for each. Rows
// that are filtered out or inside a collapsed group keep -1.
void DisplayRows::buildInverse() const
{
    const int rows = m_dataSet ? m_dataSet->RecordCount() : 0;
    m_inverse.assign(size_t(rows), -1);
    const int n = count();
    for (int r = 0; r < n; ++r) {
        const int d = dataRow(r);
        if (d >= 0 && d < rows)
            m_inverse[size_t(d)] = r;
    }
    m_inverseValid = true;
}

int DisplayRows::displayRowOf(int dataRow) const
{
    if (!m_dataSet || dataRow < 0)
        return -1;
    // Without an index or a pending row the two numberings are the same, so no table is needed.
    if (!m_indexed && m_pending < 0)
        return dataRow < count() ? dataRow : -1;
    if (!m_inverseValid)
        buildInverse();
    return dataRow < int(m_inverse.size()) ? m_inverse[size_t(dataRow)] : -1;
}

int DisplayRows::dataRowCount() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return 0;
    // The pending row is not counted in either case; m_order does not contain it.
    return m_indexed ? int(m_order.size()) : m_dataSet->RecordCount() - (m_pending >= 0 ? 1 : 0);
}

int DisplayRows::orderedRow(int position) const
{
    return m_indexed ? m_order[size_t(position)] : position;
}

// A position ignores group rows and collapsing, unlike a display row. The order is searched from
// the start, so the cost grows with the number of rows.
int DisplayRows::orderPosition(int dataRow) const
{
    if (!m_indexed)
        return dataRow >= 0 && dataRow < dataRowCount() ? dataRow : -1;
    const auto it = std::find(m_order.begin(), m_order.end(), dataRow);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

QVariant DisplayRows::groupValue(int g) const
{
    const GroupInfo &info = m_groups[size_t(g)];
    // A group is made at an existing row, so its first row is there to read, and the rows of a
    // group have equal keys.
    return m_dataSet->value(m_order[size_t(info.firstRow)], info.field);
}

QVariant DisplayRows::footerSummary(int column) const
{
    for (const SummaryValues &s : m_summaries)
        if (s.column == column && s.position == SummaryPosition::Footer)
            return s.footer;
    return {};
}

QVariant DisplayRows::groupSummary(int g, int column, SummaryPosition position) const
{
    for (const SummaryValues &s : m_summaries)
        if (s.column == column && s.position == position && size_t(g) < s.groups.size())
            return s.groups[size_t(g)];
    return {};
}

bool DisplayRows::hasSummary(int column, SummaryPosition position) const
{
    for (const SummaryValues &s : m_summaries)
        if (s.column == column && s.position == position)
            return true;
    return false;
}

// ---- rows that come and go while the rows are indexed ---------------------------

void DisplayRows::insertPending(int dataRow, int displayRow)
{
    // Room is made in the numbering: a new row 2 turns the order {0, 2, 3} into {0, 3, 4}. The new
    // row itself is kept apart in m_pending and is not sorted or filtered.
    for (int &r : m_order)
        if (r >= dataRow)
            ++r;
    for (quint32 &e : m_entries)
        if (entryKind(e) == DisplayRowKind::Data && entryIndex(e) >= dataRow)
            e = makeEntry(DisplayRowKind::Data, entryIndex(e) + 1);
    m_pending = dataRow;
    // baseCount() is allowed as a place and puts the row after the last one.
    m_pendingAt = qBound(0, displayRow, baseCount());
    m_inverseValid = false;
}

int DisplayRows::removeRow(int dataRow)
{
    // Looked up before anything changes, because the steps below shift the numbers. The caller
    // gets the display row that disappeared, or -1 if it was not displayed.
    const int shown = displayRowOf(dataRow);
    // The pending row is in neither array, so dropping its two marks is enough.
    if (dataRow == m_pending) {
        m_pending = -1;
        m_pendingAt = -1;
    } else {
        m_order.erase(std::remove(m_order.begin(), m_order.end(), dataRow), m_order.end());
        m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), makeEntry(DisplayRowKind::Data, dataRow)),
                        m_entries.end());
        if (m_pending > dataRow)
            --m_pending;
        // A row removed from above the pending one moves it up by one.
        if (shown >= 0 && m_pending >= 0 && shown < m_pendingAt)
            --m_pendingAt;
    }
    // Closes the gap in the numbering: after removing row 2, the order {0, 2, 3} becomes {0, 2}.
    for (int &r : m_order)
        if (r > dataRow)
            --r;
    for (quint32 &e : m_entries)
        if (entryKind(e) == DisplayRowKind::Data && entryIndex(e) > dataRow)
            e = makeEntry(DisplayRowKind::Data, entryIndex(e) - 1);
    m_inverseValid = false;
    return shown;
}

// Counts the reserved capacity rather than the used size, for the three row arrays; groups, paths
// and summaries are not included.
size_t DisplayRows::memoryBytes() const
{
    return m_order.capacity() * sizeof(int) + m_entries.capacity() * sizeof(quint32) +
           m_inverse.capacity() * sizeof(int);
}
