#include "LocalFtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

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
    QStringList arguments{QStringLiteral(CORVANA_TEST_SUPPORT_DIR "/ftp_peer.py"),
                          QStringLiteral("--home"), home(),
                          QStringLiteral("--log"), m_dir.filePath(QStringLiteral("log.jsonl")),
                          QStringLiteral("--user"), options.user,
                          QStringLiteral("--password"), options.password};
    if (options.tls) {
        const QString certificate = m_dir.filePath(QStringLiteral("server.pem"));
        const QString key = m_dir.filePath(QStringLiteral("server.key"));
        if (options.identity.certificate.isNull() || !writeFile(certificate, options.identity.certificate.toPem()) ||
            !writeFile(key, options.identity.key.toPem())) {
            m_error = QStringLiteral("no server certificate");
            return;
        }
        arguments << QStringLiteral("--tls") << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    }
    if (options.noMlsd)
        arguments << QStringLiteral("--no-mlsd");
    for (const QString &name : options.crafted)
        arguments << QStringLiteral("--crafted") << name;
    for (const QString &name : options.cut)
        arguments << QStringLiteral("--cut") << name;

    // The server's own log of commands goes to a file, so that it never fills a pipe.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.err")));
    // Debian's own interpreter, which has the pyftpdlib package.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QDeadlineTimer deadline(15000);
    QByteArray said;
    while (!said.contains('\n') && m_process.waitForReadyRead(int(deadline.remainingTime())))
        said += m_process.readAllStandardOutput();
    if (said.startsWith("PORT "))
        m_port = said.mid(5).trimmed().toInt();
    if (m_port <= 0) {
        QFile err(m_dir.filePath(QStringLiteral("server.err")));
        (void)err.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("the FTP server did not start: %1 %2")
                      .arg(m_process.errorString(), QString::fromLocal8Bit(err.readAll()));
    }
}

LocalFtpServer::~LocalFtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();   // the server stops when its input ends
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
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
    return QDir(QDir(home()).filePath(relative)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QList<QJsonObject> LocalFtpServer::log(const QString &event) const
{
    QFile f(m_dir.filePath(QStringLiteral("log.jsonl")));
    QList<QJsonObject> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (!entry.isEmpty() && (event.isEmpty() || entry.value(QStringLiteral("event")).toString() == event))
            out << entry;
    }
    return out;
}
