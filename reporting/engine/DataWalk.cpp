/*
 * Moves the datasets' own cursors through the rows a report prints and puts them back afterwards.
 * DesignQueries binds its datasets to links and reruns a query when its master's values change;
 * FieldListIndex instead groups the rows of an open detail by key, so that a master row finds its
 * details by one hash lookup. RowWalk steps through either all rows or such a group. Its row count
 * is fixed in begin(), so a detail query has to be refreshed before that call.
 */
#include "engine/DataWalk.h"

#include "engine/DataSetLink.h"
#include "engine/Report.h"
#include "engine/ReportError.h"
#include "engine/ReportObjects.h"
#include "engine/ReportPage.h"
#include "engine/Values.h"

namespace report {
namespace {

// A value as a key part: numbers by value whatever their type, nulls apart from any text.
QString keyPart(const QVariant &raw)
{
    const QVariant v = values::normalized(raw);
    // Nulls share one mark, so a null master field matches detail rows whose field is null.
    if (values::isNull(v))
        return QStringLiteral("\x01");
    // Seventeen significant digits tell any two doubles apart, while an integer 5 and a double 5.0
    // both give "5".
    if (values::isNumber(v))
        return QString::number(v.toDouble(), 'g', 17);
    if (values::isDateTime(v))
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

QString keyOf(const QVariantList &values)
{
    QString key;
    // The separator after each part keeps ("1", "23") and ("12", "3") from giving the same key.
    for (const QVariant &v : values)
        key += keyPart(v) + QChar(0x1f);
    return key;
}

QVariantList currentValues(const DataSetLink &link, const QStringList &fields)
{
    QVariantList out;
    // A closed master counts as all nulls, because link.value() would throw.
    for (const QString &f : fields)
        out << (link.isActive() ? link.value(f) : QVariant());
    return out;
}

} // namespace

// Reads the detail once, so rows that change later are not seen. A missing or closed detail leaves
// the index empty.
FieldListIndex::FieldListIndex(const DataSetLink &detail) : m_detail(detail)
{
    DataSet *ds = detail.dataSet();
    if (!ds || !ds->Active())
        return;
    std::vector<int> columns;
    for (const QString &f : detail.detailFields()) {
        const int c = ds->fieldIndex(f);
        if (c < 0)
            throw ReportError(QStringLiteral("The dataset \"%1\" has no field \"%2\" to follow its master by")
                                  .arg(detail.userName(), f));
        columns.push_back(c);
    }
    for (const QString &f : detail.masterFields())
        if (detail.master()->isActive() && detail.master()->fieldIndex(f) < 0)
            throw ReportError(QStringLiteral("The master of \"%1\" has no field \"%2\"").arg(detail.userName(), f));
    for (int row = 0; row < ds->RecordCount(); ++row) {
        QVariantList values;
        for (int c : columns)
            values << ds->value(row, c);
        // Rows count from 0 here but record numbers from 1, so row 0 is stored as 1, the form
        // RowWalk hands to setRecNo().
        m_rows[keyOf(values)].push_back(row + 1);
    }
}

// The reference points into the index or to the shared empty list; RowWalk keeps its address, so
// the index must outlive the walk.
const std::vector<int> &FieldListIndex::rowsForMaster() const
{
    static const std::vector<int> none;
    const auto it = m_rows.constFind(keyOf(currentValues(*m_detail.master(), m_detail.masterFields())));
    return it == m_rows.constEnd() ? none : *it;
}

void RowWalk::begin(DataSetLink &link, const FieldListIndex *index)
{
    m_dataSet = link.dataSet();
    m_rows = index ? &index->rowsForMaster() : nullptr;
    m_position = 0;
    // The master's cursor must already be on its row, since the group was looked up just above. A
    // dataset that is gone or closed gives a count of 0, hence atEnd() at once.
    m_count = !isAlive() ? 0 : m_rows ? int(m_rows->size()) : m_dataSet->RecordCount();
    sync();
}

void RowWalk::sync() const
{
    if (!atEnd() && isAlive() && m_dataSet->RecNo() != recNo())
        m_dataSet->setRecNo(recNo());
}

bool RowWalk::next()
{
    // With 3 rows, a call at position 2 returns false and stays there, so atEnd() remains false
    // after the last row; the return value ends the loop.
    if (m_position + 1 >= m_count)
        return false;
    ++m_position;
    sync();
    return true;
}

// Needs a row before the current one: at position 0 it would leave the walk's range. Pair it with
// stepForward().
void RowWalk::stepBack()
{
    --m_position;
    sync();
}

void RowWalk::stepForward()
{
    ++m_position;
    sync();
}

void CursorKeeper::keep(DataSet *dataSet)
{
    // A dataset shared by several bands is noted once, which keeps its first position and balances
    // DisableControls() with a single EnableControls().
    for (const Kept &k : m_kept)
        if (k.dataSet == dataSet)
            return;
    dataSet->DisableControls();
    m_kept.push_back({dataSet, dataSet->GetBookmark(), dataSet->RecNo()});
}

void CursorKeeper::restore()
{
    for (const Kept &k : m_kept) {
        if (!k.dataSet || !k.dataSet->Active())
            continue;
        // The record number stands in when the bookmark no longer leads to a row.
        if (!k.dataSet->GotoBookmark(k.bookmark) && k.recNo > 0)
            k.dataSet->setRecNo(k.recNo);
    }
    // Controls come back in a second loop, once all cursors are in place, and also for datasets
    // closed meanwhile. Clearing the list makes the destructor's own call do nothing.
    for (const Kept &k : m_kept)
        if (k.dataSet)
            k.dataSet->EnableControls();
    m_kept.clear();
}

DesignQueries::DesignQueries(Report &report)
{
    const ReportPage *data = report.dataPage();
    if (!data)
        return;
    for (ReportObject *object : data->objects()) {
        const auto *q = dynamic_cast<const QueryObject *>(object);
        if (!q)
            continue;
        if (!report.database())
            throw ReportError(QStringLiteral("%1: the report has no database to run its query on").arg(q->name()));
        Query query;
        query.dataSet = std::make_unique<DataSet>();
        query.dataSet->setObjectName(q->name());
        query.dataSet->setConnection(report.database());
        query.dataSet->setCommandText(q->sql());
        const QString userName = q->userName().isEmpty() ? q->name() : q->userName();
        // The host's dataset and open flag must be read before bindDataSet() puts the query's
        // dataset under the same name.
        if (const DataSetLink *host = report.findLink(userName)) {
            query.hostDataSet = host->dataSet();
            query.hostOpens = host->opensDataSet();
        }
        query.link = report.bindDataSet(userName, query.dataSet.get(), false);
        if (!q->masterName().isEmpty()) {
            query.master = report.findLink(q->masterName());
            if (!query.master)
                throw ReportError(QStringLiteral("%1: the report has no master dataset \"%2\"").arg(q->name(), q->masterName()));
            for (const QString &pair : q->masterFields().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const qsizetype eq = pair.indexOf(QLatin1Char('='));
                const QString field = pair.left(eq).trimmed();
                // "ID; NO=ORDERNO" gives ID to the parameter ID and NO to ORDERNO: without an
                // equals sign eq is -1, and left(-1) returns the whole text.
                query.fields.append({field, eq < 0 ? field : pair.mid(eq + 1).trimmed()});
            }
        }
        m_queries.push_back(std::move(query));
    }
}

DesignQueries::~DesignQueries()
{
    // Runs before the members are destroyed, so no link is left on a query's dataset. Where the
    // host had none, or it has since been destroyed, the link gets null.
    for (Query &q : m_queries)
        q.link->setDataSet(q.hostDataSet, q.hostOpens);
}

void DesignQueries::openAll()
{
    for (const Query &q : m_queries)
        refresh(*q.link);
}

void DesignQueries::refresh(const DataSetLink &link)
{
    for (Query &q : m_queries) {
        if (q.link != &link)
            continue;
        // Starts from the present parameters, so those not fed by the master keep their values.
        QVariantMap parameters = q.dataSet->Parameters;
        for (const auto &[field, parameter] : q.fields)
            parameters.insert(parameter, q.master->isActive() ? q.master->value(field) : QVariant());
        // Two master rows in turn with ID 7 run the query once; moving on to ID 8 closes it and
        // runs it again.
        if (q.dataSet->Active() && parameters == q.dataSet->Parameters)
            return;
        q.dataSet->Close();
        q.dataSet->Parameters = parameters;
        q.dataSet->Open();
        return;
    }
}

} // namespace report
