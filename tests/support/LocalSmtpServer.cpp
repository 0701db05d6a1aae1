/*
 * Turns the options into arguments for a Python peer, starts it, and reads back the messages it
 * leaves as JSON files in a temporary folder. The constructor does the whole set-up; on failure
 * the port stays 0 and m_error holds the reason, so a test should check error() first. The folder
 * is declared before the peer, so the peer is stopped before its folder is removed.
 */
#include "LocalSmtpServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

LocalSmtpServer::LocalSmtpServer(const Options &options)
{
    QStringList arguments{QStringLiteral("--store"), m_dir.path()};
    if (options.tls != Tls::None) {
        if (!PythonPeer::addIdentity(options.identity, m_dir.path(), &arguments)) {
            m_error = QStringLiteral("no server certificate");
            return;
        }
        arguments << QStringLiteral("--tls")
                  << (options.tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"));
    }
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    for (const QString &address : options.refuse)
        arguments << QStringLiteral("--refuse") << address;
    if (options.delayMs > 0)
        arguments << QStringLiteral("--delay-ms") << QString::number(options.delayMs);

    m_port = m_peer.start(QStringLiteral("smtp_peer.py"), arguments, QString(), &m_error);
}

QList<QJsonObject> LocalSmtpServer::messages(int count) const
{
    QStringList files;
    const auto list = [&] {
        files = QDir(m_dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        return files.size() >= count;
    };
    // The first look is direct, so a count of 0 returns at once. qWaitFor keeps events running, so
    // a client in this thread can go on sending. After a timeout the list is shorter than count.
    if (!list())
        (void)QTest::qWaitFor(list, 10000);
    QList<QJsonObject> out;
    for (const QString &name : files) {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out << QJsonDocument::fromJson(f.readAll()).object();
    }
    return out;
}
