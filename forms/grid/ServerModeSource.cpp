// ServerModeSource: its statement and connection, opening and closing, and the statements it
// runs on its workers.

#include "grid/ServerModeSource.h"

#include "db/TCorvanaDB.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTimer>

// Both workers report to the same slot; onFinished finds the right handler by the statement's id,
// not by its worker.
ServerModeSource::ServerModeSource(QObject *parent)
    : QObject(parent), m_worker(new StatementWorker(this)), m_sideWorker(new StatementWorker(this))
{
    connect(m_worker, &StatementWorker::finished, this, &ServerModeSource::onFinished);
    connect(m_sideWorker, &StatementWorker::finished, this, &ServerModeSource::onFinished);
}

ServerModeSource::~ServerModeSource() = default;

// Hands the same connection settings to both workers. No statement is run here.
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

// Closes what was open, checks the settings, then submits a describing statement and returns
// before it has run. The source becomes active only in the handler, once the fields are known and
// every key field has been found. Mistakes in the settings are reported through fail() at once.
void ServerModeSource::open()
{
    close();
    m_error.clear();
    QStringList keys;
    // Key names may be parted by semicolons or commas, and empty parts are skipped: "A; B," gives
    // A and B.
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
                // A key field named twice is kept once.
                if (!m_keys.contains(f))
                    m_keys << f;
            }
            m_opening = false;
            m_active = true;
            // Listeners hear of the opening, with the fields and keys already set, before
            // restart() is called.
            emit opened();
            restart();
        },
        true);
    setBusy();
}

// Forgets all rows and outstanding statements. It emits aboutToReset() but not reset(): close()
// and fail() emit that after their own changes, so the two signals enclose the whole change.
void ServerModeSource::dropRows()
{
    emit aboutToReset();
    // A new generation marks every statement submitted so far as out of date. The workers are told
    // the new number, and onFinished ignores a late result that carries an old one.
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
    m_counted = false;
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

// A fatal error closes the source; any other drops the rows but keeps the fields and the active
// state. The signal comes last, when the error text is set and the state has settled.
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

// Stamps the job with the current generation and files its handler under the id the worker
// returns. Without a worker given, the main one is used.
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
    // The result may belong to a statement dropped in the meantime, so both its id and its
    // generation must still be current.
    if (it == m_pending.end() || result.generation != m_generation)
        return;
    // The handler is copied and its entry erased before it runs. It may call close(), which clears
    // m_pending, or submit more statements, and must not be destroyed while running.
    const Handler handler = it.value();
    m_pending.erase(it);
    emit statementRun(result.sql, result.milliseconds);
    handler(result);
    // Looked at after the handler, so that a follow-up statement it started comes before any
    // report of being idle.
    setBusy();
}

void ServerModeSource::setBusy()
{
    const bool busy = isBusy();
    if (busy == m_wasBusy)
        return;
    // Stored before the signal, so a listener that leads back here does not cause the same change
    // to be reported twice.
    m_wasBusy = busy;
    emit busyChanged(busy);
}

// Returns true as soon as `done` holds and false when the time runs out. The condition is tested
// before the deadline, so one that already holds succeeds even with a timeout of 0. Other events
// are handled during the wait, so the caller's state may have changed afterwards.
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
        // Queued, so the check runs after onFinished has dealt with the result rather than in the
        // middle of the signal.
        const QMetaObject::Connection b =
            connect(m_worker, &StatementWorker::finished, &loop, check, Qt::QueuedConnection);
        // The loop wakes after 50 ms at the latest, or sooner when less time is left: 120 ms left
        // gives 50, 30 left gives 30. A missed signal thus delays the answer only briefly.
        timer.start(int(qMin<qint64>(deadline.remainingTime(), 50)));
        // Keys and clicks are held back until the wait is over, so the user cannot start something
        // new inside it.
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
