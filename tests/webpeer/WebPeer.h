#pragma once

#include "PageDecoder.h"

#include <QHash>
#include <QJsonArray>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QJsonObject;
class QThread;
class PeerServer;

// A row of the table list (MIGRATE_INFO) as the web edition sends it.
QJsonObject listRow(const QString &table, const QString &key, const QString &sp, const QString &name, int sira,
                    const QString &where = {}, const QString &webTable = {}, const QString &webField = {});

// A web edition on 127.0.0.1 for tests and the benchmark: a real HTTP server on a thread
// of its own that answers the program's JSON messages (Login, Select MIGRATE_INFO,
// Execute of a table's page procedure with HEXBIN, Execute SP_LUMORIX_GETEXISTINGIDS),
// decodes each page back into rows and keeps them by key. It can be told to refuse a
// page, answer 500, never answer, or drop the connection. On the same port it also answers
// as the demo's SMS gateways (SmsPeer.h).
class WebPeer {
public:
    // A listed table as the peer stores it: pages arrive at `spName`; rows are kept under
    // `webTable` by the value of the local key column `keyColumn`.
    struct Table {
        QString spName;
        QString webTable;
        QString keyColumn;
    };

    enum class Fault { None, Refuse, ServerError, Stall, Drop };

    // Listens on 127.0.0.1 at `port` (0: any free port).
    explicit WebPeer(quint16 port = 0);
    ~WebPeer();
    bool listening() const { return m_port != 0; }
    WebPeer(const WebPeer &) = delete;
    WebPeer &operator=(const WebPeer &) = delete;

    quint16 port() const { return m_port; }
    // The endpoint the program posts to: https once TLS is on.
    QString url() const;
    // Serves the connections accepted from now on over TLS with this server configuration
    // (tests/support/TestTls.h makes one).
    void setTls(const QSslConfiguration &server);

    // Login data. The token is what a successful login returns.
    void setLogin(const QString &tenant, const QString &userCode, const QString &password, const QString &token);
    void addTable(const Table &table);
    // The rows of the MIGRATE_INFO reply, and its TotalCount (null when negative).
    void setTableList(const QJsonArray &rows, int totalCount);
    // Answers every request of this action/object with this exact text and status instead.
    void setCannedReply(const QString &action, const QString &object, const QString &reply, int status = 200);
    // Decides the fault of each page request; pages are counted from 1 over the peer's life,
    // a page sent again right after itself counting once.
    void setPageFault(std::function<Fault(int pageNumber)> fault);
    // Faults for every other kind of request (login, list, existing keys).
    void setRequestFault(Fault fault);
    // Decides the fault of each existing-keys request, counted from 1.
    void setExistingKeysFault(std::function<Fault(int requestNumber)> fault);
    // Told one line per request, on the peer's thread: its action and object, and the
    // answer's status and (shortened) body, or the fault that answered it.
    void setRequestObserver(std::function<void(const QString &line)> observer);
    // Keeps only the keys of stored rows (the benchmark: a million rows).
    void setKeysOnly(bool on);

    // What arrived.
    QStringList requestBodies() const;       // every body, in order (not kept in keys-only mode)
    QStringList actions() const;             // "Login", "Select MIGRATE_INFO", "Execute <object>", in order
    int pageRequests() const;
    QList<int> existingKeysBatchSizes() const;
    QList<int> rowsPerPage() const;
    QHash<QString, PeerRow> rows(const QString &webTable) const;
    int rowCount(const QString &webTable) const;
    bool holds(const QString &webTable, const QString &key) const;
    // Drops every stored row.
    void clearRows();

private:
    friend class PeerServer;
    struct State;

    std::unique_ptr<State> m_state;
    std::unique_ptr<QThread> m_thread;
    PeerServer *m_server = nullptr;
    quint16 m_port = 0;
};
