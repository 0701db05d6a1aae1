#pragma once

#include "db/DataSet.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <memory>

class QThread;

// Runs SELECT statements one after another on a worker thread, over a connection of its
// own to the database of a connection string (the caller's connection is never touched
// by the thread), so that a window never waits for them. Each result comes back on the
// thread that made the worker, through `finished`.
//
// A job belongs to a generation; when what the caller shows changes, it drops the queued
// jobs of earlier generations (`dropBefore`), and ignores the result of one that was
// already running.
class StatementWorker : public QObject {
    Q_OBJECT
public:
    struct Job {
        quint64 id = 0;          // given by `submit`, unique among all workers
        int generation = 0;
        QString sql;             // the program's SQL, run through the connection's dialect
        QVariantList params;     // for the '?' marks, in order
        bool describe = false;   // the result's fields are wanted too
        bool countsRows = false; // `rowsRead` tells how many rows were read so far
    };
    struct Result {
        quint64 id = 0;
        int generation = 0;
        QString sql;
        QList<FieldDef> fields;      // when asked for
        int columns = 0;
        QList<QByteArray> rows;      // each row packed (PackedRow.h), values as TCorvanaDB::rowValues reads them
        QString error;               // the database's text; empty when the statement ran
        bool cancelled = false;      // stopped by `cancel`: no rows
        qint64 milliseconds = 0;
    };

    explicit StatementWorker(QObject *parent = nullptr);
    // Waits for a running statement to end; queued ones are dropped.
    ~StatementWorker() override;

    // The database to read: the connection string and the statement time-out (seconds) of
    // a connection of the program. A change closes the worker's connection; the next job
    // opens it again.
    void setConnection(const QString &connectionString, int commandTimeout);

    quint64 submit(Job job);
    void dropBefore(int generation);
    // A queued job is dropped; a running one stops reading rows and comes back cancelled
    // (a statement the server is still working on runs to its first row).
    void cancel(quint64 id);
    // No job queued or running.
    bool isIdle() const;

signals:
    void finished(const StatementWorker::Result &result);
    // A job that counts rows: now and then while its rows are read.
    void rowsRead(quint64 id, qint64 rows);

private:
    void run();
    Result execute(class TCorvanaDB &db, const Job &job);

    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    std::deque<Job> m_queue;
    bool m_running = false;
    bool m_stopping = false;
    QString m_connectionString;
    int m_commandTimeout = 30;
    int m_connectionVersion = 0;
    QThread *m_thread = nullptr;
    std::atomic<quint64> m_cancelled{0};   // the running job to stop
};
