/*
 * Feeds queued jobs to one thread that opens its own connection, runs each statement and packs the
 * rows. Callers and the thread share the queue, the flags and the connection settings under one
 * mutex, while the id to cancel is atomic so that the row loop can read it without locking.
 * Signals are posted to the thread the worker object lives in, so progress arrives before the
 * result of the same job.
 */
#include "db/StatementWorker.h"

#include "db/DbError.h"
#include "db/PackedRow.h"
#include "db/TCorvanaDB.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>

namespace {

// Job ids are unique across workers, so a caller can hold the jobs of several in one map.
std::atomic<quint64> nextJobId{1};

// How often a job that counts its rows tells how far it is (milliseconds).
constexpr qint64 kRowsReadInterval = 100;

} // namespace

StatementWorker::StatementWorker(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<StatementWorker::Result>();
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("StatementWorker"));
    m_thread->start();
}

StatementWorker::~StatementWorker()
{
    {
        // The lock must be released before the wait below: the thread needs the mutex to see the
        // stop flag and to leave its loop.
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_queue.clear();
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

void StatementWorker::setConnection(const QString &connectionString, int commandTimeout)
{
    QMutexLocker lock(&m_mutex);
    if (connectionString == m_connectionString && commandTimeout == m_commandTimeout)
        return;
    m_connectionString = connectionString;
    m_commandTimeout = commandTimeout;
    // The thread compares this number with the one it opened with; it starts at 0 against -1
    // there, and a call with unchanged settings keeps the connection.
    ++m_connectionVersion;
}

quint64 StatementWorker::submit(Job job)
{
    QMutexLocker lock(&m_mutex);
    // The id is set before the job enters the queue, so the thread cannot pick up a job without
    // one.
    job.id = nextJobId++;
    m_queue.push_back(job);
    m_wake.wakeAll();
    return job.id;
}

void StatementWorker::dropBefore(int generation)
{
    QMutexLocker lock(&m_mutex);
    std::erase_if(m_queue, [generation](const Job &j) { return j.generation < generation; });
}

void StatementWorker::cancel(quint64 id)
{
    QMutexLocker lock(&m_mutex);
    const auto before = m_queue.size();
    std::erase_if(m_queue, [id](const Job &j) { return j.id == id; });
    // Nothing removed means the job is running or already over. A leftover id does no harm, since
    // ids are not reused. A job removed from the queue sends no finished signal.
    if (m_queue.size() == before)
        m_cancelled = id;
}

bool StatementWorker::isIdle() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.empty() && !m_running;
}

void StatementWorker::run()
{
    std::unique_ptr<TCorvanaDB> db;
    int openedVersion = -1;
    for (;;) {
        Job job;
        QString connectionString;
        int timeout = 30;
        int version = 0;
        {
            QMutexLocker lock(&m_mutex);
            // The condition is tested again after each wake-up, as a wait can end with no job
            // there.
            while (m_queue.empty() && !m_stopping)
                m_wake.wait(&m_mutex);
            if (m_stopping)
                break;
            job = m_queue.front();
            m_queue.pop_front();
            // Set under the same lock that takes the job out, so isIdle cannot see an empty queue
            // while a job is about to run.
            m_running = true;
            connectionString = m_connectionString;
            timeout = m_commandTimeout;
            version = m_connectionVersion;
        }
        if (!db || version != openedVersion) {
            // Created here because a Qt SQL connection may be used only by the thread that made
            // it.
            db = std::make_unique<TCorvanaDB>(QStringLiteral("worker"));
            db->setConnectionString(connectionString);
            openedVersion = version;
        }
        db->CommandTimeout = timeout;
        // Runs without the mutex, so submit and cancel do not block while a statement works.
        const Result result = execute(*db, job);
        // The result goes out before the worker counts as idle, so a caller that waits for
        // idleness finds it delivered.
        QMetaObject::invokeMethod(this, [this, result] { emit finished(result); }, Qt::QueuedConnection);
        QMutexLocker lock(&m_mutex);
        m_running = false;
    }
    // Closes the connection on its own thread, before the destructor's wait returns.
    db.reset();
}

StatementWorker::Result StatementWorker::execute(TCorvanaDB &db, const Job &job)
{
    Result r;
    r.id = job.id;
    r.generation = job.generation;
    r.sql = job.sql;
    QElapsedTimer timer;
    timer.start();
    try {
        QSqlQuery q = db.Execute(job.sql, job.params);
        const QSqlRecord record = q.record();
        r.columns = record.count();
        if (job.describe)
            r.fields = resultFields(q, db.engine());
        QElapsedTimer sinceTold;
        sinceTold.start();
        QByteArray packed;
        while (q.next()) {
            // Checked once per row, so a cancel takes effect at the next row fetched.
            if (m_cancelled == job.id) {
                r.cancelled = true;
                r.rows.clear();
                break;
            }
            packed.clear();
            for (const QVariant &value : db.rowValues(q, record))
                PackedRow::append(packed, value);
            r.rows.append(packed);
            // Limits the signals to about ten a second; a job read in under 100 ms sends none.
            if (job.countsRows && sinceTold.elapsed() >= kRowsReadInterval) {
                sinceTold.restart();
                const qint64 rows = r.rows.size();
                QMetaObject::invokeMethod(this, [this, id = job.id, rows] { emit rowsRead(id, rows); }, Qt::QueuedConnection);
            }
        }
    } catch (const EDatabaseError &e) {
        // A database error becomes part of the result, so the thread lives on for the next job.
        r.error = e.message();
    }
    r.cancelled = r.cancelled || m_cancelled == job.id;
    r.milliseconds = timer.elapsed();
    return r;
}
