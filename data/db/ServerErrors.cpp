/*
 * Recognises a few database errors by fixed phrases in their text and cuts the table or field name
 * out of it. The functions are independent of each other and keep no state.
 */
#include "db/ServerErrors.h"

#include <QStringList>

namespace {

// The older wording and the one of current servers.
const QStringList kReferenceRefusals = {QStringLiteral("DELETE statement conflicted with COLUMN REFERENCE constraint"),
                                        QStringLiteral("DELETE statement conflicted with the REFERENCE constraint")};
const QLatin1String kMissingValue(" must have a value");

} // namespace

std::optional<QString> referencingTableOfDelete(const QString &error)
{
    qsizetype at = -1;
    for (const QString &refusal : kReferenceRefusals)
        if (at < 0)
            at = error.indexOf(refusal, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    const QLatin1String table(", table ");
    // Searched from the refusal onwards, so an earlier mention of a table is not picked up.
    const qsizetype t = error.indexOf(table, at, Qt::CaseInsensitive);
    if (t < 0)
        return std::nullopt;
    const qsizetype open = t + table.size();
    if (open >= error.size() || (error[open] != QLatin1Char('\'') && error[open] != QLatin1Char('"')))
        return std::nullopt;
    // The name ends at the same kind of quote that opened it. A missing closing quote (-1) and an
    // empty name both give null.
    const qsizetype close = error.indexOf(error[open], open + 1);
    if (close <= open + 1)
        return std::nullopt;
    return error.mid(open + 1, close - open - 1);
}

bool isPrimaryKeyViolation(const QString &error)
{
    return error.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive);
}

std::optional<QString> fieldWithoutValue(const QString &error)
{
    const qsizetype at = error.indexOf(kMissingValue);
    if (at < 0)
        return std::nullopt;
    const QString before = error.left(at);
    const QLatin1String field("Field ");
    // The nearest "Field " before the phrase counts: "Field 'ADI' must have a value" gives 'ADI',
    // quotes included.
    const qsizetype f = before.lastIndexOf(field, -1, Qt::CaseInsensitive);
    return f >= 0 ? before.mid(f + field.size()) : before.mid(5);
}
