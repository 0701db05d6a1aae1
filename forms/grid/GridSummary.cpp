/*
 * Computes a column's summary one value at a time and turns the result into text. Values go into
 * SummaryAccumulator::add(), result() can be asked at any point, and summaryText() formats what it
 * gives. The kind decides which of the running fields is kept up, so it must be known before the
 * first value.
 */
#include "grid/GridSummary.h"

#include "db/FieldType.h"
#include "db/SqliteExtensions.h"
#include "sdm/DelphiDateFormat.h"

#include <QDateTime>

namespace {

bool isMoment(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QTime;
}

// -1, 0 or 1; values of different kinds compare by their texts.
int compareValues(const QVariant &a, const QVariant &b)
{
    if (isNumberValue(a) && isNumberValue(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isMoment(a) && isMoment(b)) {
        // A plain date counts as midnight, so 1 May comes before 1 May 08:00.
        const QDateTime x = a.typeId() == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = b.typeId() == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = turkishFold(a.toString()).compare(turkishFold(b.toString()));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

void SummaryAccumulator::add(const QVariant &value)
{
    // Empty values take no part in any summary, the count included.
    if (value.isNull() || !value.isValid())
        return;
    ++m_count;
    switch (m_kind) {
    case SummaryKind::Sum:
    case SummaryKind::Average:
        // Values that are not numbers are counted in m_count but not in m_numbers: 4, "x" and 8
        // give an average of 12 / 2 = 6.
        if (isNumberValue(value)) {
            m_sum += value.toDouble();
            ++m_numbers;
        }
        break;
    case SummaryKind::Min:
        // The first value is taken as it is; after that only a strictly smaller one replaces it,
        // so the first of equal values stays.
        if (m_best.isNull() || compareValues(value, m_best) < 0)
            m_best = value;
        break;
    case SummaryKind::Max:
        if (m_best.isNull() || compareValues(value, m_best) > 0)
            m_best = value;
        break;
    case SummaryKind::None:
    case SummaryKind::Count:
        break;
    }
}

QVariant SummaryAccumulator::result() const
{
    switch (m_kind) {
    case SummaryKind::Count:
        return m_count;
    case SummaryKind::Sum:
        // Without a single number the result is empty rather than 0, and summaryText() then shows
        // nothing.
        return m_numbers ? QVariant(m_sum) : QVariant();
    case SummaryKind::Average:
        return m_numbers ? QVariant(m_sum / double(m_numbers)) : QVariant();
    case SummaryKind::Min:
    case SummaryKind::Max:
        return m_best;
    case SummaryKind::None:
        break;
    }
    return {};
}

QString summaryText(const SummarySetting &setting, const QVariant &value, const QString &columnText)
{
    if (value.isNull() || !value.isValid())
        return {};
    // A format applies to numbers and dates only; other values go on to the plain texts below.
    if (!setting.format.isEmpty()) {
        if (isNumberValue(value))
            return formatNumber(setting.format, value.toDouble());
        if (isMoment(value))
            return formatDelphiDateTime(setting.format, value.typeId() == QMetaType::QDate
                                                            ? QDateTime(value.toDate(), QTime(0, 0))
                                                            : value.toDateTime());
    }
    // A count is a number of rows, so it does not use the text formatted for the column's own
    // values.
    if (setting.kind == SummaryKind::Count)
        return QString::number(value.toLongLong());
    return columnText;
}
