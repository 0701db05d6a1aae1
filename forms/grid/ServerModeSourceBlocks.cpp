// A server-mode source's blocks of rows: read when asked for, newest wishes first, kept within
// bounds.

#include "grid/ServerModeSource.h"

#include "db/PackedRow.h"

#include <QTimer>

#include <algorithm>

namespace {

// The blocks asked for and not yet read that are kept: the most recent ones.
constexpr size_t kWantedLimit = 12;

} // namespace

void ServerModeSource::want(int segmentId, int block) const
{
    // Wishes for blocks already held or being read are dropped here, so asking again for the same
    // row costs no second statement.
    const Segment *seg = segment(segmentId);
    if (!seg || seg->blocks.contains(block) || seg->loading.contains(block))
        return;
    const Wanted w{segmentId, block};
    const auto it = std::find(m_wanted.begin(), m_wanted.end(), w);
    // A block asked for again moves to the front instead of standing twice: wishes 4, 5 followed
    // by 5 become 5, 4. Serving the front first lets the rows looked at last overtake the ones
    // already scrolled past.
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
    // The flag is set until `pump` clears it, so however many blocks are wished for before the
    // event loop runs, one pump serves them. The source is also the timer's context object, so the
    // call is cancelled if the source is destroyed first.
    m_pumpScheduled = true;
    auto *self = const_cast<ServerModeSource *>(this);
    QTimer::singleShot(0, self, [self] { self->pump(); });
    self->setBusy();
}

void ServerModeSource::pump()
{
    m_pumpScheduled = false;
    // One block is read at a time. Wishes left here are not lost, because the arrival of the block
    // in flight schedules the next pump. In an inactive source they are cleared, since `isBusy`
    // stays true as long as any wish remains.
    if (m_blockInFlight || !m_active) {
        if (!m_active)
            m_wanted.clear();
        setBusy();
        return;
    }
    // Wishes are tested again because the groups, the count or the held blocks may have changed
    // since they were queued. With a count of 250, blocks 0 to 2 pass (200 < 250) and block 3 does
    // not; with a count of 0 none does.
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
        // The following block goes first, then the preceding one, and one pump starts only one of
        // them. With block 5 last looked at, 6 is read, its arrival pumps again for 4, and after
        // that there is nothing left to read ahead. Segment -2 means no block was looked at yet.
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
    // 250 rows give 249 / 100 = block 2 as the last, 200 rows give block 1.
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
    // The cases run from the cheapest start to the dearest. Block 0 comes first also because it
    // needs neither a count nor a neighbour, which lets `readCounts` ask for it before the rows
    // are counted.
    if (block == 0) {
        statement = sql.firstRows(seg->where, order, kBlockRows);
    } else if (const Block *before = cached(block - 1, true)) {
        // The boundary row belongs to the block before, hence `false`; the seeks further down pass
        // `true` because they start from this block's own first row.
        statement = sql.rowsAfter(seg->where, order, orderValues(before->rows.last(), order), false, kBlockRows);
    } else if (const Block *after = cached(block + 1, false)) {
        // These rows come nearest to the boundary first, so `backwards` has `storeBlock` turn them
        // round. A full block is asked for, as a block with another behind it is never short.
        statement = sql.rowsBefore(seg->where, order, orderValues(after->rows.first(), order), kBlockRows);
        backwards = true;
    } else if (block == lastBlock) {
        // The last block may be short and must ask for just its own rows: of 250 rows, block 2
        // takes 250 - 200 = 50. Asking for 100 would shift its start to row 150.
        statement = sql.lastRows(seg->where, order, int(seg->count - first));
        backwards = true;
    } else if (seg->indexState == Segment::Index::Ready && size_t(block) < seg->index.size()) {
        statement = sql.rowsAfter(seg->where, order, seg->index[size_t(block)], true, kBlockRows);
    } else {
        // The last resort: the block's first row found by its number, then a seek from it.
        seg->loading.insert(block);
        // Both marks stay set over the two statements that follow, so no pump starts another block
        // between them; `blockArrival` clears them at the end.
        m_blockInFlight = true;
        const SqlCondition where = seg->where;
        const int columns = int(order.size());
        // The condition and order are copied into the handler, not reached through `seg`, since
        // the groups may have been rebuilt when the answer comes.
        submit(sql.orderValuesAt(where, order, first), [this, segmentId, block, where, order, columns](const StatementWorker::Result &r) {
            if (!r.error.isEmpty() || r.rows.isEmpty()) {
                blockArrival(segmentId, block, false)(r);
                return;
            }
            const ServerModeSql seek = statements();
            submit(seek.rowsAfter(where, order, PackedRow::unpack(r.rows.first(), columns), true, kBlockRows),
                   blockArrival(segmentId, block, false));
        });
        // The jump at hand still goes by number; the index serves the later ones. It is read only
        // from four blocks on (301 rows or more).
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
        // Cleared before the error check, so that a failed read does not block every later pump.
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
    // Set before submitting, so a second far jump does not start another pass. The side worker
    // runs it, which leaves the block worker free for the rows in sight.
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
    // The new block gets the highest use number, so the `evict` that follows drops older ones
    // before it. `n` is taken above because `rows` is moved from here.
    seg->blocks.insert(block, {std::move(rows), ++m_useCounter});
    evict();
    if (n == 0)
        return;
    // The first rows show before the rows are counted (the count of a statement that
    // filters or joins reads every row); the count then gives the rest their places.
    if (segmentId < 0 && block == 0 && !m_counted && n > m_displayCount) {
        // `m_counted` stays false, so the answer in `readCounts` still replaces this provisional
        // number. When the count arrives first, this step is skipped.
        emit aboutToReset();
        m_displayCount = n;
        emit reset();
    }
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
    // The limit holds for all segments together, not for each group, so the blocks of every group
    // compete by their last use.
    collect(m_all, -1);
    for (int g = 0; g < int(m_groups.size()); ++g)
        collect(m_groups[size_t(g)].segment, g);
    if (held.size() <= size_t(kCachedBlocks))
        return;
    std::sort(held.begin(), held.end(), [](const Held &a, const Held &b) { return a.used < b.used; });
    // With 63 blocks held, the three with the lowest use numbers go. The early return above keeps
    // the unsigned subtraction from wrapping.
    for (size_t i = 0; i < held.size() - size_t(kCachedBlocks); ++i)
        segment(held[i].segment)->blocks.remove(held[i].block);
}
