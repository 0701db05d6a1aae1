// A server-mode source read whole (printing and exports) and a column's distinct values.

#include "grid/ServerModeSource.h"

#include "db/PackedRow.h"

#include <optional>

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
    // The group counts used below to assign the rows must have arrived first.
    if (!waitForIdle())
        return failWith(tr("Satırlar okunamadı: veritabanı zamanında cevap vermedi."));
    QList<OrderColumn> order = rowOrder();
    // `rowOrder` leaves the group field out, but a read across all groups needs it in front, in
    // the groups' own direction, so that rows follow `m_groups`.
    if (m_grouped)
        order.prepend({m_fields[m_groupField].name, m_groupDescending});
    const ServerModeSql sql = statements();
    const int generation = m_generation;
    std::optional<StatementWorker::Result> result;
    submit(sql.allRows(m_all.where, order), [&result](const StatementWorker::Result &r) { result = r; });
    setBusy();
    // A changed `m_generation` ends the wait too; without a result the read then counts as broken
    // off.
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
        // Counted before the `positions` test, so skipped rows still use up their group's share.
        --left;
        const qint64 at = position++;
        if (positions) {
            // One forward pass suffices because the places are sorted. For places 1 and 4, rows 1
            // and 4 are visited and the loop ends at row 5; a place given twice is visited once.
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
        // Stopping by the visitor is not a failure: the result is still true.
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
    // The plan's filter is not passed on, so the values come from the whole statement and not just
    // the rows shown.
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
    // Each row holds a single value, converted to the field's kind just as `readAll` does.
    for (const QByteArray &row : std::as_const(result->rows))
        out << converted(field, PackedRow::valueAt(row, 0));
    return out;
}
