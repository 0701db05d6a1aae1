#include "grid/ServerModeSource.h"

#include "db/PackedRow.h"
#include "db/SqlDialect.h"
#include "db/TCorvanaDB.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// How a group's value is remembered for its expanded state across re-readings.
QString valueKey(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("\x01null") : v.toString();
}

constexpr size_t kWantedLimit = 12;

} // namespace

ServerModeSource::ServerModeSource(QObject *parent)
    : QObject(parent), m_worker(new StatementWorker(this)), m_sideWorker(new StatementWorker(this))
{
    connect(m_worker, &StatementWorker::finished, this, &ServerModeSource::onFinished);
    connect(m_sideWorker, &StatementWorker::finished, this, &ServerModeSource::onFinished);
}

ServerModeSource::~ServerModeSource() = default;

void ServerModeSource::setConnection(const TCorvanaDB &connection)
{
    m_connectionString = connection.ConnectionString();
    m_engine = connection.engine();
    m_worker->setConnection(m_connectionString, connection.CommandTimeout);
    m_sideWorker->setConnection(m_connectionString, connection.CommandTimeout);
}

void ServerModeSource::setSql(const QString &statement)
{
    m_sql = statement;
}

void ServerModeSource::setKeyFieldNames(const QString &names)
{
    m_keyNames = names;
}

int ServerModeSource::fieldIndex(const QString &name) const
{
    return fieldIndexIn(m_fields, name);
}

// ---- opening and closing ------------------------------------------------------------------

void ServerModeSource::open()
{
    close();
    m_error.clear();
    QStringList keys;
    for (const QString &k : m_keyNames.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!k.trimmed().isEmpty())
            keys << k.trimmed();
    if (m_sql.trimmed().isEmpty()) {
        fail(tr("Sunucu modu için SQL cümlesi verilmemiş."), true);
        return;
    }
    if (keys.isEmpty()) {
        fail(tr("Sunucu modu için anahtar alan verilmemiş: satırlar anahtar alana göre okunur."), true);
        return;
    }
    m_opening = true;
    const ServerModeSql sql = statements();
    submit(
        sql.describe(),
        [this, keys](const StatementWorker::Result &r) {
            if (!r.error.isEmpty()) {
                fail(r.error, true);
                return;
            }
            m_fields = r.fields;
            m_keys.clear();
            for (const QString &k : keys) {
                const int f = fieldIndex(k);
                if (f < 0) {
                    fail(tr("Anahtar alan \"%1\" sorgunun sonucunda yok; sunucu modu satırları anahtar alana göre "
                            "okur, anahtar alan satırı tek başına belirlemelidir.")
                             .arg(k),
                         true);
                    return;
                }
                if (!m_keys.contains(f))
                    m_keys << f;
            }
            m_opening = false;
            m_active = true;
            emit opened();
            restart();
        },
        true);
    setBusy();
}

void ServerModeSource::dropRows()
{
    emit aboutToReset();
    ++m_generation;
    m_worker->dropBefore(m_generation);
    m_sideWorker->dropBefore(m_generation);
    m_pending.clear();
    m_wanted.clear();
    m_blockInFlight = false;
    m_all = Segment();
    m_groups.clear();
    m_footer.clear();
    m_displayCount = 0;
}

void ServerModeSource::close()
{
    dropRows();
    m_active = false;
    m_opening = false;
    m_fields.clear();
    m_keys.clear();
    m_grouped = false;
    emit reset();
    setBusy();
}

void ServerModeSource::fail(const QString &text, bool fatal)
{
    if (fatal) {
        close();
    } else {
        dropRows();
        emit reset();
    }
    m_error = text;
    setBusy();
    emit failed(text);
}

// ---- statements --------------------------------------------------------------------------

void ServerModeSource::submit(const ServerModeSql::Statement &statement, Handler handler, bool describe,
                              StatementWorker *worker)
{
    StatementWorker::Job job;
    job.generation = m_generation;
    job.sql = statement.sql;
    job.params = statement.params;
    job.describe = describe;
    m_pending.insert((worker ? worker : m_worker)->submit(job), std::move(handler));
}

void ServerModeSource::onFinished(const StatementWorker::Result &result)
{
    const auto it = m_pending.find(result.id);
    if (it == m_pending.end() || result.generation != m_generation)
        return;
    const Handler handler = it.value();
    m_pending.erase(it);
    emit statementRun(result.sql, result.milliseconds);
    handler(result);
    setBusy();
}

void ServerModeSource::setBusy()
{
    const bool busy = isBusy();
    if (busy == m_wasBusy)
        return;
    m_wasBusy = busy;
    emit busyChanged(busy);
}

bool ServerModeSource::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    // A finished statement may start the next one (a read-ahead) before the loop returns,
    // and a signal may come before the loop listens: look again until the condition holds
    // when looked at, or the time is up.
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        const auto check = [&] {
            if (done())
                loop.quit();
        };
        const QMetaObject::Connection a = connect(this, &ServerModeSource::busyChanged, &loop, check);
        const QMetaObject::Connection b =
            connect(m_worker, &StatementWorker::finished, &loop, check, Qt::QueuedConnection);
        timer.start(int(qMin<qint64>(deadline.remainingTime(), 50)));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        disconnect(a);
        disconnect(b);
    }
    return true;
}

bool ServerModeSource::waitForIdle(int timeoutMs)
{
    return waitUntil([this] { return !isBusy(); }, timeoutMs);
}

// ---- what the rows are made of -----------------------------------------------------------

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
    dropRows();
    m_error.clear();
    m_lastAsked = {-2, -1};
    const DisplayRowsPlan::Group *group = m_plan.groups.empty() ? nullptr : &m_plan.groups.front();
    m_grouped = group && group->field >= 0 && group->field < m_fields.size();
    m_groupField = m_grouped ? group->field : -1;
    m_groupColumn = m_grouped ? group->column : -1;
    m_groupDescending = m_grouped && group->descending;
    m_footerAggregates.clear();
    m_groupAggregates.clear();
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

namespace {

QList<SqlAggregate> sqlAggregates(const QList<DisplayRowsPlan::Summary> &summaries, const QList<FieldDef> &fields)
{
    QList<SqlAggregate> out;
    for (const DisplayRowsPlan::Summary &s : summaries)
        out.append({fields[s.field].name, s.kind, isIntegerField(fields[s.field].dataType)});
    return out;
}

} // namespace

QVariant ServerModeSource::summaryValue(const DisplayRowsPlan::Summary &s, const QVariant &raw) const
{
    if (raw.isNull())
        return {};
    switch (s.kind) {
    case SummaryKind::Count:
        return raw.toLongLong();
    case SummaryKind::Sum:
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
               for (int i = 0; i < m_footerAggregates.size(); ++i)
                   m_footer.insert(m_footerAggregates[i].column, summaryValue(m_footerAggregates[i], values.value(i + 1)));
               if (!m_grouped) {
                   emit aboutToReset();
                   m_all.count = values.value(0).toLongLong();
                   m_displayCount = int(std::min<qint64>(m_all.count, INT_MAX));
                   emit reset();
               }
               emit summariesArrived();
           },
           false, m_sideWorker);
    if (!m_grouped) {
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
                   g.expanded = m_expandedValues.contains(valueKey(g.value));
                   for (int i = 0; i < m_groupAggregates.size(); ++i)
                       g.summaries << summaryValue(m_groupAggregates[i], values.value(i + 2));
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

// ---- the rows ------------------------------------------------------------------------------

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

const ServerModeSource::Block *ServerModeSource::blockHolding(const Place &p) const
{
    const Segment *seg = segment(p.segment);
    if (!seg)
        return nullptr;
    const auto it = seg->blocks.constFind(int(p.row / kBlockRows));
    return it != seg->blocks.constEnd() && p.row % kBlockRows < it->rows.size() ? &*it : nullptr;
}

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

bool ServerModeSource::rowArrived(int displayRow) const
{
    const Place p = placeOf(displayRow);
    if (p.kind != DisplayRowKind::Data || p.row < 0)
        return p.kind != DisplayRowKind::Data;
    return blockHolding(p) != nullptr;
}

QVariant ServerModeSource::value(int displayRow, int field) const
{
    if (!hasRow(displayRow))
        return {};
    const Place p = placeOf(displayRow);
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
    qint64 before = 0;
    for (int g = 0; g < p.segment; ++g)
        before += m_groups[size_t(g)].count;
    return before + p.row;
}

int ServerModeSource::groupDisplayRow(int group) const
{
    return group >= 0 && group < int(m_groups.size()) ? m_groups[size_t(group)].displayStart : -1;
}

int ServerModeSource::displayRowOf(int segmentId, qint64 row) const
{
    if (segmentId < 0)
        return int(row);
    const Group &g = m_groups[size_t(segmentId)];
    return g.expanded ? int(g.displayStart + 1 + row) : -1;
}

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
    layoutGroups();
    emit reset();
}

void ServerModeSource::setAllExpanded(bool expanded)
{
    if (!m_grouped)
        return;
    emit aboutToReset();
    for (Group &g : m_groups)
        markExpanded(g, expanded);
    layoutGroups();
    emit reset();
}

// ---- reading blocks ----------------------------------------------------------------------

void ServerModeSource::want(int segmentId, int block) const
{
    const Segment *seg = segment(segmentId);
    if (!seg || seg->blocks.contains(block) || seg->loading.contains(block))
        return;
    const Wanted w{segmentId, block};
    const auto it = std::find(m_wanted.begin(), m_wanted.end(), w);
    if (it != m_wanted.end())
        m_wanted.erase(it);
    m_wanted.push_front(w);
    while (m_wanted.size() > kWantedLimit)
        m_wanted.pop_back();
    schedulePump();
}

void ServerModeSource::schedulePump() const
{
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    auto *self = const_cast<ServerModeSource *>(this);
    QTimer::singleShot(0, self, [self] { self->pump(); });
    self->setBusy();
}

void ServerModeSource::pump()
{
    m_pumpScheduled = false;
    if (m_blockInFlight || !m_active) {
        if (!m_active)
            m_wanted.clear();
        setBusy();
        return;
    }
    const auto usable = [this](int segmentId, int block) {
        const Segment *seg = segment(segmentId);
        return seg && block >= 0 && qint64(block) * kBlockRows < seg->count && !seg->blocks.contains(block) &&
               !seg->loading.contains(block);
    };
    while (!m_wanted.empty()) {
        const Wanted w = m_wanted.front();
        m_wanted.pop_front();
        if (usable(w.segment, w.block)) {
            fetchBlock(w.segment, w.block);
            setBusy();
            return;
        }
    }
    // Nothing in sight is missing: the blocks beside the last one looked at are read ahead.
    for (const int step : {1, -1}) {
        if (m_lastAsked.segment >= -1 && usable(m_lastAsked.segment, m_lastAsked.block + step)) {
            fetchBlock(m_lastAsked.segment, m_lastAsked.block + step);
            break;
        }
    }
    setBusy();
}

void ServerModeSource::fetchBlock(int segmentId, int block)
{
    Segment *seg = segment(segmentId);
    if (!seg)
        return;
    const ServerModeSql sql = statements();
    const QList<OrderColumn> order = rowOrder();
    const qint64 first = qint64(block) * kBlockRows;
    const int lastBlock = seg->count > 0 ? int((seg->count - 1) / kBlockRows) : 0;
    // The block before must be whole for its last row to be the row before this block; the
    // block after starts at its own place whatever its size.
    const auto cached = [seg](int b, bool whole) {
        const auto it = seg->blocks.constFind(b);
        return it != seg->blocks.constEnd() && !it->rows.isEmpty() && (!whole || it->rows.size() == kBlockRows) ? &*it
                                                                                                                 : nullptr;
    };
    ServerModeSql::Statement statement;
    bool backwards = false;
    if (block == 0) {
        statement = sql.firstRows(seg->where, order, kBlockRows);
    } else if (const Block *before = cached(block - 1, true)) {
        statement = sql.rowsAfter(seg->where, order, orderValues(before->rows.last(), order), false, kBlockRows);
    } else if (const Block *after = cached(block + 1, false)) {
        statement = sql.rowsBefore(seg->where, order, orderValues(after->rows.first(), order), kBlockRows);
        backwards = true;
    } else if (block == lastBlock) {
        statement = sql.lastRows(seg->where, order, int(seg->count - first));
        backwards = true;
    } else if (seg->indexState == Segment::Index::Ready && size_t(block) < seg->index.size()) {
        statement = sql.rowsAfter(seg->where, order, seg->index[size_t(block)], true, kBlockRows);
    } else {
        // The last resort: the block's first row found by its number, then a seek from it.
        seg->loading.insert(block);
        m_blockInFlight = true;
        const SqlCondition where = seg->where;
        const int columns = int(order.size());
        submit(sql.orderValuesAt(where, order, first), [this, segmentId, block, where, order, columns](const StatementWorker::Result &r) {
            if (!r.error.isEmpty() || r.rows.isEmpty()) {
                blockArrival(segmentId, block, false)(r);
                return;
            }
            const ServerModeSql seek = statements();
            submit(seek.rowsAfter(where, order, PackedRow::unpack(r.rows.first(), columns), true, kBlockRows),
                   blockArrival(segmentId, block, false));
        });
        if (seg->indexState == Segment::Index::None && lastBlock > 2)
            readIndex(segmentId);
        return;
    }
    seg->loading.insert(block);
    m_blockInFlight = true;
    submit(statement, blockArrival(segmentId, block, backwards));
}

ServerModeSource::Handler ServerModeSource::blockArrival(int segmentId, int block, bool backwards)
{
    return [this, segmentId, block, backwards](const StatementWorker::Result &r) {
        m_blockInFlight = false;
        if (Segment *s = segment(segmentId))
            s->loading.remove(block);
        if (!r.error.isEmpty()) {
            fail(r.error, false);
            return;
        }
        storeBlock(segmentId, block, r.rows, backwards);
        schedulePump();
    };
}

void ServerModeSource::readIndex(int segmentId)
{
    Segment *seg = segment(segmentId);
    seg->indexState = Segment::Index::Reading;
    const ServerModeSql sql = statements();
    const QList<OrderColumn> order = rowOrder();
    const int columns = int(order.size());
    submit(sql.sparseIndex(seg->where, order, kBlockRows), [this, segmentId, columns](const StatementWorker::Result &r) {
        Segment *s = segment(segmentId);
        if (!s)
            return;
        if (!r.error.isEmpty()) {
            // Far jumps keep counting rows (OFFSET), as before.
            s->indexState = Segment::Index::Failed;
            return;
        }
        s->index.clear();
        s->index.reserve(size_t(r.rows.size()));
        for (const QByteArray &row : r.rows)
            s->index.push_back(PackedRow::unpack(row, columns));
        s->indexState = Segment::Index::Ready;
    }, false, m_sideWorker);
}

void ServerModeSource::storeBlock(int segmentId, int block, QList<QByteArray> rows, bool backwards)
{
    Segment *seg = segment(segmentId);
    if (!seg)
        return;
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    const int n = int(rows.size());
    seg->blocks.insert(block, {std::move(rows), ++m_useCounter});
    evict();
    if (n == 0)
        return;
    const int first = displayRowOf(segmentId, qint64(block) * kBlockRows);
    const int last = displayRowOf(segmentId, qint64(block) * kBlockRows + n - 1);
    if (first >= 0 && first < m_displayCount)
        emit rowsArrived(first, std::min(last, m_displayCount - 1));
}

void ServerModeSource::evict()
{
    struct Held {
        quint64 used;
        int segment;
        int block;
    };
    std::vector<Held> held;
    const auto collect = [&held](const Segment &s, int id) {
        for (auto it = s.blocks.constBegin(); it != s.blocks.constEnd(); ++it)
            held.push_back({it->used, id, it.key()});
    };
    collect(m_all, -1);
    for (int g = 0; g < int(m_groups.size()); ++g)
        collect(m_groups[size_t(g)].segment, g);
    if (held.size() <= size_t(kCachedBlocks))
        return;
    std::sort(held.begin(), held.end(), [](const Held &a, const Held &b) { return a.used < b.used; });
    for (size_t i = 0; i < held.size() - size_t(kCachedBlocks); ++i)
        segment(held[i].segment)->blocks.remove(held[i].block);
}

// ---- reading everything ------------------------------------------------------------------

bool ServerModeSource::readAll(const std::function<bool(int group, const QVariantList &values)> &visit,
                               QString *error, const QList<qint64> *positions)
{
    const auto failWith = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!m_active)
        return failWith(m_error.isEmpty() ? tr("Sunucu modu açık değil.") : m_error);
    if (!waitForIdle())
        return failWith(tr("Satırlar okunamadı: veritabanı zamanında cevap vermedi."));
    QList<OrderColumn> order = rowOrder();
    if (m_grouped)
        order.prepend({m_fields[m_groupField].name, m_groupDescending});
    const ServerModeSql sql = statements();
    const int generation = m_generation;
    std::optional<StatementWorker::Result> result;
    submit(sql.allRows(m_all.where, order), [&result](const StatementWorker::Result &r) { result = r; });
    setBusy();
    if (!waitUntil([&] { return result.has_value() || m_generation != generation; }, 3600 * 1000) || !result)
        return failWith(tr("Satırlar okunamadı: okuma yarıda kaldı."));
    if (!result->error.isEmpty())
        return failWith(result->error);
    int group = m_grouped ? 0 : -1;
    qint64 left = m_grouped && !m_groups.empty() ? m_groups.front().count : 0;
    qint64 position = 0;
    int wanted = 0;
    QVariantList values;
    for (const QByteArray &row : std::as_const(result->rows)) {
        // Rows come in the groups' order; each group takes as many as it counted.
        while (m_grouped && left == 0 && group + 1 < int(m_groups.size()))
            left = m_groups[size_t(++group)].count;
        --left;
        const qint64 at = position++;
        if (positions) {
            while (wanted < positions->size() && positions->at(wanted) < at)
                ++wanted;
            if (wanted >= positions->size())
                break;
            if (positions->at(wanted) != at)
                continue;
        }
        values.clear();
        for (int f = 0; f < m_fields.size(); ++f)
            values << converted(f, PackedRow::valueAt(row, f));
        if (!visit(group, values))
            break;
    }
    return true;
}

QVariantList ServerModeSource::distinctValues(int field, QString *error)
{
    if (!m_active || field < 0 || field >= m_fields.size()) {
        if (error)
            *error = m_error;
        return {};
    }
    const ServerModeSql sql = statements();
    const int generation = m_generation;
    std::optional<StatementWorker::Result> result;
    submit(sql.distinctValues(m_fields[field].name, kDistinctValues),
           [&result](const StatementWorker::Result &r) { result = r; });
    setBusy();
    waitUntil([&] { return result.has_value() || m_generation != generation; }, 600 * 1000);
    if (!result || !result->error.isEmpty()) {
        if (error)
            *error = result ? result->error : tr("Değerler okunamadı.");
        return {};
    }
    QVariantList out;
    for (const QByteArray &row : std::as_const(result->rows))
        out << converted(field, PackedRow::valueAt(row, 0));
    return out;
}
