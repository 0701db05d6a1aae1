// What a server-mode source's rows are made of: the plan's order, the counts and sums of the
// groups, their layout and which are expanded.

#include "grid/ServerModeSource.h"

#include "db/PackedRow.h"
#include "db/SqlDialect.h"

#include <algorithm>
#include <climits>

namespace {

// How a group's value is remembered for its expanded state across re-readings.
QString valueKey(const QVariant &v)
{
    // The control character keeps a NULL group apart from one whose text is "null".
    return v.isNull() ? QStringLiteral("\x01null") : v.toString();
}

// The list's order fixes where each result is found later: `readCounts` reads summary i from
// column i + 1 in the footer's statement and i + 2 in the groups'. Fields are not range-checked
// here; `restart` has already left out the bad ones.
QList<SqlAggregate> sqlAggregates(const QList<DisplayRowsPlan::Summary> &summaries, const QList<FieldDef> &fields)
{
    QList<SqlAggregate> out;
    for (const DisplayRowsPlan::Summary &s : summaries)
        out.append({fields[s.field].name, s.kind, isIntegerField(fields[s.field].dataType)});
    return out;
}

} // namespace

void ServerModeSource::setPlan(const DisplayRowsPlan &plan)
{
    m_plan = plan;
    if (m_plan.groups.size() > 1)
        m_plan.groups.resize(1);
    if (m_active)
        restart();
}

ServerModeSql ServerModeSource::statements() const
{
    return ServerModeSql(SqlDialect::forEngine(m_engine), m_sql);
}

// The key fields close the order so that no two rows tie, which seeking from a boundary row
// depends on. The group field is left out, being the same throughout a group: grouped by field 2,
// sorted by 2 and 5, with key 0, the order is 5, 0. Repeated fields count once, at their first
// place.
QList<OrderColumn> ServerModeSource::rowOrder() const
{
    QList<OrderColumn> order;
    QList<int> used;
    if (m_grouped)
        used << m_groupField;
    for (const DisplayRowsPlan::Sort &s : m_plan.sort) {
        if (s.field < 0 || s.field >= m_fields.size() || used.contains(s.field))
            continue;
        order.append({m_fields[s.field].name, s.descending});
        used << s.field;
    }
    for (int k : m_keys) {
        if (used.contains(k))
            continue;
        order.append({m_fields[k].name, false});
        used << k;
    }
    return order;
}

QVariantList ServerModeSource::orderValues(const QByteArray &row, const QList<OrderColumn> &order) const
{
    QVariantList out;
    for (const OrderColumn &c : order)
        out << PackedRow::valueAt(row, fieldIndex(c.name));
    return out;
}

QVariant ServerModeSource::converted(int field, const QVariant &raw) const
{
    return field >= 0 && field < m_fields.size() ? fieldValue(m_fields[field], raw) : raw;
}

void ServerModeSource::restart()
{
    // This comes before the plan is taken apart, so that statements sent under the old plan cannot
    // deliver into the new rows.
    dropRows();
    m_error.clear();
    // Otherwise `pump` could read ahead beside a block of the former rows.
    m_lastAsked = {-2, -1};
    const DisplayRowsPlan::Group *group = m_plan.groups.empty() ? nullptr : &m_plan.groups.front();
    // A group field outside the current fields means no grouping rather than an error.
    m_grouped = group && group->field >= 0 && group->field < m_fields.size();
    m_groupField = m_grouped ? group->field : -1;
    m_groupColumn = m_grouped ? group->column : -1;
    m_groupDescending = m_grouped && group->descending;
    m_footerAggregates.clear();
    m_groupAggregates.clear();
    // Only summaries with a valid field get through, which `sqlAggregates` and `summaryValue` rely
    // on when they index `m_fields`. Those not meant for the footer are kept only when there are
    // groups to carry them.
    for (const DisplayRowsPlan::Summary &s : m_plan.summaries) {
        if (s.field < 0 || s.field >= m_fields.size() || s.kind == SummaryKind::None)
            continue;
        if (s.position == SummaryPosition::Footer)
            m_footerAggregates << s;
        else if (m_grouped)
            m_groupAggregates << s;
    }
    m_all.where = filterCondition(m_plan.filter, m_fields, SqlDialect::forEngine(m_engine));
    emit reset();
    readCounts();
    setBusy();
}

QVariant ServerModeSource::summaryValue(const DisplayRowsPlan::Summary &s, const QVariant &raw) const
{
    // SQL gives NULL for a sum over no rows; it stays null here instead of turning into 0.
    if (raw.isNull())
        return {};
    switch (s.kind) {
    case SummaryKind::Count:
        return raw.toLongLong();
    case SummaryKind::Sum:
        // Sums of integer fields stay 64-bit integers, as a double would lose digits beyond 2^53.
        return isIntegerField(m_fields[s.field].dataType) ? QVariant(raw.toLongLong()) : QVariant(raw.toDouble());
    case SummaryKind::Average:
        return raw.toDouble();
    default:
        return converted(s.field, raw);
    }
}

void ServerModeSource::readCounts()
{
    const ServerModeSql sql = statements();
    submit(sql.countAndAggregates(m_all.where, sqlAggregates(m_footerAggregates, m_fields)),
           [this](const StatementWorker::Result &r) {
               if (!r.error.isEmpty() || r.rows.isEmpty()) {
                   fail(r.error, false);
                   return;
               }
               const QVariantList values = PackedRow::unpack(r.rows.first(), r.columns);
               // Column 0 is the row count, so the summaries start at 1.
               for (int i = 0; i < m_footerAggregates.size(); ++i)
                   m_footer.insert(m_footerAggregates[i].column, summaryValue(m_footerAggregates[i], values.value(i + 1)));
               // When grouped, only the footer is taken from this answer; the number of display
               // rows comes from `layoutGroups`.
               if (!m_grouped) {
                   emit aboutToReset();
                   m_counted = true;
                   m_all.count = values.value(0).toLongLong();
                   m_displayCount = int(std::min<qint64>(m_all.count, INT_MAX));
                   emit reset();
               }
               emit summariesArrived();
           },
           false, m_sideWorker);
    if (!m_grouped) {
        // Fetched directly and not through `want`, because `pump` refuses every block of a segment
        // whose count is still 0.
        fetchBlock(-1, 0);
        return;
    }
    submit(sql.groups(m_all.where, {m_fields[m_groupField].name, m_groupDescending},
                      sqlAggregates(m_groupAggregates, m_fields)),
           [this](const StatementWorker::Result &r) {
               if (!r.error.isEmpty()) {
                   fail(r.error, false);
                   return;
               }
               emit aboutToReset();
               m_groups.clear();
               m_groups.reserve(size_t(r.rows.size()));
               for (const QByteArray &row : r.rows) {
                   const QVariantList values = PackedRow::unpack(row, r.columns);
                   Group g;
                   g.value = values.value(0);
                   g.count = values.value(1).toLongLong();
                   // Groups are made anew at each reading, so the expanded state is found again by
                   // value and not by index.
                   g.expanded = m_expandedValues.contains(valueKey(g.value));
                   for (int i = 0; i < m_groupAggregates.size(); ++i)
                       g.summaries << summaryValue(m_groupAggregates[i], values.value(i + 2));
                   // A group's rows are the filtered rows with its value, so its blocks are
                   // numbered from 0 within the group, and its count sets its last block.
                   g.segment.where = bothConditions(m_all.where, ServerModeSql::equalTo(m_fields[m_groupField].name, g.value));
                   g.segment.count = g.count;
                   m_groups.push_back(std::move(g));
               }
               layoutGroups();
               emit reset();
               emit summariesArrived();
           });
}

void ServerModeSource::layoutGroups()
{
    // Each group takes one row for itself, its data rows when expanded, and perhaps a footer. With
    // `WhenExpanded`, an expanded group of 3 and a collapsed one of 5 start at 0 and 5 (1 + 3 +
    // 1), and 6 rows show in all; with `Always` it is 7. The sum runs in 64 bits and is cut to
    // `INT_MAX` only when stored.
    qint64 at = 0;
    for (Group &g : m_groups) {
        g.displayStart = int(std::min<qint64>(at, INT_MAX));
        at += 1;
        if (g.expanded)
            at += g.count;
        const GroupFooterMode mode = m_plan.groupFooters;
        if (mode == GroupFooterMode::Always || (mode == GroupFooterMode::WhenExpanded && g.expanded))
            at += 1;
    }
    m_displayCount = int(std::min<qint64>(at, INT_MAX));
}

// Changes the flag and the remembered value together. The display rows are stale afterwards, so
// callers must run `layoutGroups` between `aboutToReset` and `reset`.
void ServerModeSource::markExpanded(Group &group, bool expanded)
{
    group.expanded = expanded;
    if (expanded)
        m_expandedValues.insert(valueKey(group.value));
    else
        m_expandedValues.remove(valueKey(group.value));
}

void ServerModeSource::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= int(m_groups.size()) || m_groups[size_t(group)].expanded == expanded)
        return;
    emit aboutToReset();
    markExpanded(m_groups[size_t(group)], expanded);
    // Only the layout changes: blocks already held by the group stay, and opening it again can
    // show them without a statement.
    layoutGroups();
    emit reset();
}

void ServerModeSource::setAllExpanded(bool expanded)
{
    if (!m_grouped)
        return;
    emit aboutToReset();
    // No rows are read here, however many groups open.
    for (Group &g : m_groups)
        markExpanded(g, expanded);
    layoutGroups();
    emit reset();
}
