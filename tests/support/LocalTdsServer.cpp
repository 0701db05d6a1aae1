/*
 * Hands a JSON script to a Python peer and reads back what the peer recorded. The constructor
 * writes the script into a temporary folder, with a certificate when TLS is on, and then starts
 * the peer; an early return leaves the port 0 and the reason in m_error. The query methods read
 * record.jsonl afresh on each call and do not wait, so a test asks after its requests have been
 * answered. The static functions build the JSON pieces from which a test puts its script together.
 */
#include "LocalTdsServer.h"

#include "TestTls.h"

#include <QFile>
#include <QJsonDocument>

LocalTdsServer::LocalTdsServer(const QJsonObject &script, Tls tls)
{
    QJsonObject full = script;
    // Qt's ODBC driver says this to every SQL Server it connects to.
    QJsonArray autoReplies = full.value(QStringLiteral("auto")).toArray();
    // Added after the caller's own "auto" entries, which keep their places; a script without any
    // gets a list of just this one.
    autoReplies.append(QJsonObject{{QStringLiteral("match"), QStringLiteral("^SET QUOTED_IDENTIFIER ON$")}});
    full[QStringLiteral("auto")] = autoReplies;
    QStringList arguments;
    if (tls != Tls::Off) {
        // The authority and its folder last only for this block. That is enough, because the
        // identity holds the certificate and key in memory and addIdentity writes them into m_dir.
        TestCertificateAuthority authority;
        const TlsIdentity identity = authority.issue({QStringLiteral("IP:127.0.0.1"), QStringLiteral("DNS:localhost")});
        if (!PythonPeer::addIdentity(identity, m_dir.path(), &arguments)) {
            m_error = QStringLiteral("no server certificate: ") + authority.error();
            return;
        }
        full[QStringLiteral("tls")] = tls == Tls::Full ? QStringLiteral("full") : QStringLiteral("login");
    }
    const QString scriptFile = m_dir.filePath(QStringLiteral("script.json"));
    QFile f(scriptFile);
    const QByteArray json = QJsonDocument(full).toJson();
    if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size()) {
        m_error = QStringLiteral("the script could not be written");
        return;
    }
    // Closing writes out what is still buffered, so the peer finds the whole script when it
    // starts.
    f.close();
    arguments << QStringLiteral("--script") << scriptFile << QStringLiteral("--record")
              << m_dir.filePath(QStringLiteral("record.jsonl"));
    m_port = m_peer.start(QStringLiteral("tds_peer.py"), arguments, m_dir.filePath(QStringLiteral("peer.log")), &m_error);
}

QString LocalTdsServer::dataSource() const
{
    return QStringLiteral("127.0.0.1,%1").arg(m_port);
}

QList<QJsonObject> LocalTdsServer::records(const QString &kind) const
{
    // An empty kind passes an empty key, which turns the filter of jsonLines off.
    return PythonPeer::jsonLines(m_dir.filePath(QStringLiteral("record.jsonl")),
                                 kind.isEmpty() ? QString() : QStringLiteral("kind"), kind);
}

QStringList LocalTdsServer::statements() const
{
    QStringList out;
    for (const QJsonObject &entry : records()) {
        const QString kind = entry.value(QStringLiteral("kind")).toString();
        // Entries marked "auto" are left out, so the driver's own set-up statements do not disturb
        // a comparison with the scripted steps.
        if ((kind == QLatin1String("batch") || kind == QLatin1String("rpc")) &&
            !entry.value(QStringLiteral("auto")).toBool())
            out << entry.value(QStringLiteral("sql")).toString();
    }
    return out;
}

QStringList LocalTdsServer::mismatches() const
{
    QStringList out;
    // All four texts go into one arg() call, so a "%1" inside an SQL text is not taken for a place
    // marker. The parameters are wrapped in an array because QJsonDocument holds only an array or
    // an object at the top: [1,"a"] prints as [[1,"a"]].
    for (const QJsonObject &entry : records(QStringLiteral("mismatch")))
        out << QStringLiteral("expected: %1 %2\n     got: %3 %4")
                   .arg(entry.value(QStringLiteral("expected")).toString(),
                        QString::fromUtf8(QJsonDocument(QJsonArray{entry.value(QStringLiteral("expected_params"))})
                                              .toJson(QJsonDocument::Compact)),
                        entry.value(QStringLiteral("got")).toString(),
                        QString::fromUtf8(QJsonDocument(QJsonArray{entry.value(QStringLiteral("got_params"))})
                                              .toJson(QJsonDocument::Compact)));
    return out;
}

QJsonObject LocalTdsServer::column(const QString &name, const QString &type)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("type"), type}};
}

QJsonObject LocalTdsServer::rowSet(const QJsonArray &columns, const QList<QJsonArray> &rows)
{
    QJsonArray all;
    // Each row becomes one nested array, so the rows [1,"a"] and [2,"b"] give [[1,"a"],[2,"b"]].
    for (const QJsonArray &row : rows)
        all.append(row);
    return {{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), all}};
}

QJsonObject LocalTdsServer::rowCount(int count)
{
    return {{QStringLiteral("count"), count}};
}

QJsonObject LocalTdsServer::error(int number, int state, int severity, const QString &message)
{
    return {{QStringLiteral("error"), QJsonObject{{QStringLiteral("number"), number},
                                                  {QStringLiteral("state"), state},
                                                  {QStringLiteral("class"), severity},
                                                  {QStringLiteral("message"), message}}}};
}

QJsonObject LocalTdsServer::step(const QString &sql, const QJsonObject &reply)
{
    // For example, step("SELECT 1", rowCount(1)) gives {"sql":"SELECT 1","reply":{"count":1}}.
    return {{QStringLiteral("sql"), sql}, {QStringLiteral("reply"), reply}};
}
