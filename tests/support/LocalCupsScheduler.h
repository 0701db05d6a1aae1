#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private CUPS scheduler for tests: the system's cupsd with a configuration of its own in
// a temporary folder, listening on 127.0.0.1 at a free port, with raw queues on file:
// devices. While it runs, the CUPS client programs of this process (lp, lpstat) talk to it.
// The scheduler hands a raw queue's job to its device through a copying port monitor, so
// each job's bytes land unchanged in the queue's output file.
class LocalCupsScheduler {
public:
    struct Queue {
        QString name;
        bool accepting = true; // false: the queue refuses new jobs
    };

    explicit LocalCupsScheduler(const QList<Queue> &queues);
    ~LocalCupsScheduler();
    LocalCupsScheduler(const LocalCupsScheduler &) = delete;
    LocalCupsScheduler &operator=(const LocalCupsScheduler &) = delete;

    // Empty when the scheduler runs; otherwise why it does not.
    QString error() const { return m_error; }
    // The bytes of the queue's last job, once the queue has no job left to print; empty
    // when none arrived in time.
    QByteArray lastJob(const QString &queue, int timeoutMs = 15000) const;

private:
    bool start(const QList<Queue> &queues);
    QString outputFile(const QString &queue) const;
    QString log() const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_error;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};
