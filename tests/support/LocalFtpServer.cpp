/*
 * Starts a Python FTP server as a child process on a home folder inside a temporary one, and gives
 * tests direct access to that folder. The constructor turns the options into command-line
 * arguments; put, get and names then work on the disk without going through FTP, while log reads
 * the file the server writes.
 */
#include "LocalFtpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Creates missing parent folders first, and returns false when the file cannot be opened or is
// written only in part.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

LocalFtpServer::LocalFtpServer(const Options &options)
{
    QDir().mkpath(home());
    QStringList arguments{QStringLiteral("--home"), home(),
                          QStringLiteral("--log"), m_dir.filePath(QStringLiteral("log.jsonl")),
                          QStringLiteral("--user"), options.user,
                          QStringLiteral("--password"), options.password};
    if (options.tls) {
        // Without a certificate the server is not started: the port stays 0 and m_error tells why.
        if (!PythonPeer::addIdentity(options.identity, m_dir.path(), &arguments)) {
            m_error = QStringLiteral("no server certificate");
            return;
        }
        arguments << QStringLiteral("--tls");
    }
    if (options.noMlsd)
        arguments << QStringLiteral("--no-mlsd");
    // The option is repeated once for each name, so names need no separator.
    for (const QString &name : options.crafted)
        arguments << QStringLiteral("--crafted") << name;
    for (const QString &name : options.cut)
        arguments << QStringLiteral("--cut") << name;

    // The server's own log of commands goes to a file, so that it never fills a pipe.
    m_port = m_peer.start(QStringLiteral("ftp_peer.py"), arguments, m_dir.filePath(QStringLiteral("server.err")),
                          &m_error);
}

bool LocalFtpServer::put(const QString &relative, const QByteArray &content) const
{
    return writeFile(QDir(home()).filePath(relative), content);
}

QByteArray LocalFtpServer::get(const QString &relative) const
{
    QFile f(QDir(home()).filePath(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList LocalFtpServer::names(const QString &relative) const
{
    // Entries come sorted by name, folders included; hidden ones are left out because the filter
    // lacks QDir::Hidden.
    return QDir(QDir(home()).filePath(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QList<QJsonObject> LocalFtpServer::log(const QString &event) const
{
    // An event name selects entries by their "event" field; without one no field name is passed.
    return PythonPeer::jsonLines(m_dir.filePath(QStringLiteral("log.jsonl")),
                                 event.isEmpty() ? QString() : QStringLiteral("event"), event);
}
