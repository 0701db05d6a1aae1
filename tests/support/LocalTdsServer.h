#pragma once

#include "PythonPeer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A scripted SQL Server for a test: tds_peer.py speaks TDS on 127.0.0.1 at a free port for
// as long as this object lives, and answers every request the program's ODBC driver sends
// from the script it was given (see the script for its form). What arrives is kept: the
// PRELOGIN, the decoded LOGIN7 (password included), every SQL batch and RPC call, and any
// statement that did not match the script's next step.
class LocalTdsServer {
public:
    enum class Tls { Off, LoginOnly, Full };

    explicit LocalTdsServer(const QJsonObject &script, Tls tls = Tls::Off);
    LocalTdsServer(const LocalTdsServer &) = delete;
    LocalTdsServer &operator=(const LocalTdsServer &) = delete;

    // Empty when the server runs; otherwise why it does not.
    const QString &error() const { return m_error; }
    int port() const { return m_port; }
    // The server as an ADO "Data Source": "127.0.0.1,<port>".
    QString dataSource() const;

    // Everything recorded so far of one kind ("prelogin", "login", "batch", "rpc",
    // "prepare", "transaction", "mismatch"), or of every kind.
    QList<QJsonObject> records(const QString &kind = {}) const;
    // The scripted requests in arrival order (batches and RPC calls the script answered
    // from its steps), as their SQL texts.
    QStringList statements() const;
    // "expected: ... / got: ..." for every request that did not match its step.
    QStringList mismatches() const;

    // Script pieces.
    static QJsonObject column(const QString &name, const QString &type);
    // One array per row.
    static QJsonObject rowSet(const QJsonArray &columns, const QList<QJsonArray> &rows);
    static QJsonObject rowCount(int count);
    static QJsonObject error(int number, int state, int severity, const QString &message);
    static QJsonObject step(const QString &sql, const QJsonObject &reply);

private:
    QTemporaryDir m_dir;
    PythonPeer m_peer;
    QString m_error;
    int m_port = 0;
};
