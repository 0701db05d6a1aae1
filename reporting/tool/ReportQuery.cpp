/*
 * Runs a statement on a worker and hands its rows to the dataset, with or without waiting. start
 * submits a job, onFinished stores its result, and fetch, reached through Open, takes it. m_job is
 * nonzero from submission until the result is taken or dropped, and a result with another id is
 * ignored. In a reopen the old rows stay until new ones arrive.
 */
#include "tool/ReportQuery.h"

#include "db/DbError.h"
#include "messages/SilentAbort.h"
#include "db/TCorvanaDB.h"

#include <QEventLoop>

ReportQuery::ReportQuery(QObject *parent) : DataSet(parent), m_worker(new StatementWorker(this))
{
    connect(m_worker, &StatementWorker::finished, this, &ReportQuery::onFinished);
    connect(m_worker, &StatementWorker::rowsRead, this, &ReportQuery::onRowsRead);
}

ReportQuery::~ReportQuery()
{
    cancel();
}

void ReportQuery::start()
{
    // An Open during a background fetch joins the job already submitted instead of starting a
    // second one.
    if (m_job != 0)
        return;
    const TCorvanaDB &db = requireConnection();
    m_worker->setConnection(db.ConnectionString(), CommandTimeout);
    StatementWorker::Job job;
    job.sql = CommandText();
    job.describe = true;
    job.countsRows = true;
    m_arrived = false;
    m_job = m_worker->submit(job);
}

void ReportQuery::OpenAsync()
{
    if (Active())
        return;
    start();
}

void ReportQuery::Reopen(const QString &sql)
{
    if (!Active()) {
        Close();
        setCommandText(sql);
        OpenAsync();
        return;
    }
    // Cancelling first puts back the text of the rows on show. With A shown and B on its way, a
    // Reopen to C thus remembers A, not B.
    cancel();
    m_shownSql = CommandText();
    m_reopening = true;
    setCommandText(sql);
    start();
}

void ReportQuery::cancel()
{
    if (m_reopening) {
        m_reopening = false;
        setCommandText(m_shownSql);
    }
    if (m_job == 0)
        return;
    m_worker->cancel(m_job);
    // With the id cleared, a late result fails the id check in onFinished.
    m_job = 0;
    m_arrived = false;
    m_result = {};
    if (m_wait)
        m_wait->quit();
}

void ReportQuery::Close()
{
    cancel();
    DataSet::Close();
}

void ReportQuery::onRowsRead(quint64 id, qint64 rows)
{
    if (id == m_job)
        emit fetchProgress(rows);
}

void ReportQuery::onFinished(const StatementWorker::Result &result)
{
    if (result.id != m_job || result.cancelled)
        return;
    m_result = result;
    m_arrived = true;
    if (m_reopening) {
        m_reopening = false;
        if (!result.error.isEmpty()) {
            m_job = 0;
            m_arrived = false;
            m_result = {};
            setCommandText(m_shownSql);
            emit fetchComplete(result.error);
            return;
        }
        // The base Close is called because the own one would cancel and lose the result just
        // stored.
        DataSet::Close();   // the rows give way to those that arrived
    }
    if (m_wait) {
        m_wait->quit();   // the waiting Open takes the rows
        return;
    }
    QString error;
    try {
        // fetch finds the result in place and does not wait; a statement error is thrown there and
        // passed on as text.
        Open();
    } catch (const EDatabaseError &e) {
        error = e.message();
    }
    emit fetchComplete(error);
}

void ReportQuery::fetch()
{
    if (!m_arrived) {
        start();
        QEventLoop loop;
        m_wait = &loop;
        // User input is held back while waiting, but other events run, so a cancel can end the
        // loop with m_arrived still false.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_wait = nullptr;
        if (!m_arrived)
            throw SilentAbort();   // cancelled meanwhile
    }
    // The state is cleared before an error is thrown, so a failed statement can be opened again.
    StatementWorker::Result result = std::move(m_result);
    m_result = {};
    m_arrived = false;
    m_job = 0;
    emit fetchProgress(result.rows.size());
    if (!result.error.isEmpty())
        throw EDatabaseError(result.error);
    takeRows(result.fields, std::move(result.rows));
}
