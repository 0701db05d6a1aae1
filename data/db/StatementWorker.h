#pragma once

#include "db/DataSet.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QWaitCondition>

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
    };
    struct Result {
        quint64 id = 0;
        int generation = 0;
        QString sql;
        QList<FieldDef> fields;      // when asked for
        int columns = 0;
        QList<QByteArray> rows;      // each row packed (PackedRow.h), values as TCorvanaDB::rowValues reads them
        QString error;               // the database's text; empty when the statement ran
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
    // No job queued or running.
    bool isIdle() const;

signals:
    void finished(const StatementWorker::Result &result);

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
};
