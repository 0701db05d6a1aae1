#pragma once

#include "grid/GridColumn.h"

#include <QString>
#include <QVariant>

// Collects one summary over values: the sum and average of numbers, the count of values
// that are not null, the least and greatest value (numbers, moments, or texts by the
// dataset's Turkish folding).
class SummaryAccumulator {
public:
    explicit SummaryAccumulator(SummaryKind kind) : m_kind(kind) {}

    void add(const QVariant &value);
    // Null when nothing was added (and the kind is not a count).
    QVariant result() const;

private:
    SummaryKind m_kind;
    double m_sum = 0;
    qint64 m_numbers = 0;
    qint64 m_count = 0;
    QVariant m_best;
};

// The text a summary value shows as: by the summary's format when it has one (a number
// format; a date format for moments), counts as whole numbers, other values as the
// column shows them.
QString summaryText(const SummarySetting &setting, const QVariant &value, const QString &columnText);
