#pragma once

#include "db/DataSet.h"
#include "db/StatementWorker.h"

class QEventLoop;

// The query of a report run and of its lookup lists: its statement runs on a worker over
// a connection of its own to the database of `Connection()`, so the window never waits
// for the database.
//
// `OpenAsync` returns at once: the rows are counted while they are read
// (`fetchProgress`), and once they are all there the dataset opens (`fetchComplete`). A
// plain `Open` (a report link that opens the dataset when it needs it) waits for the rows
// with the windows painted meanwhile; the user's input waits. `Close` and `cancel` stop a
// read: no rows arrive from it.
class ReportQuery : public DataSet {
    Q_OBJECT
public:
    explicit ReportQuery(QObject *parent = nullptr);
    ~ReportQuery() override;

    void OpenAsync();
    // Runs `sql` in place of the statement, the rows staying until its rows have arrived
    // and take their place. A statement that fails leaves the rows and the statement as
    // they were; fetchComplete tells the error. A closed query opens with it (OpenAsync).
    void Reopen(const QString &sql);
    // Stops a read that runs; the dataset stays closed.
    void cancel();
    // Also stops a read that runs (the dataset is not open yet, so the base Close would
    // leave it running).
    void Close();
    bool isFetching() const { return m_job != 0; }

signals:
    // Rows read so far.
    void fetchProgress(qint64 rows);
    // The read ended: the dataset is open, or `error` is the database's text (empty when
    // it opened). Not sent for a cancelled read.
    void fetchComplete(const QString &error);

protected:
    void fetch() override;

private:
    void start();
    void onFinished(const StatementWorker::Result &result);
    void onRowsRead(quint64 id, qint64 rows);

    StatementWorker *m_worker;
    quint64 m_job = 0;
    QEventLoop *m_wait = nullptr;   // a plain Open waiting for the job
    bool m_arrived = false;
    QString m_shownSql;             // the statement of the rows a reopen keeps until it ends
    bool m_reopening = false;
    StatementWorker::Result m_result;
};
