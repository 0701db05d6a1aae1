#include "LocalSmtpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

bool writePem(const QString &path, const QByteArray &pem)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(pem) == pem.size();
}

} // namespace

LocalSmtpServer::LocalSmtpServer(const Options &options)
{
    QStringList arguments{QStringLiteral(CORVANA_TEST_SUPPORT_DIR "/smtp_peer.py"), QStringLiteral("--store"), m_dir.path()};
    if (options.tls != Tls::None) {
        const QString certificate = m_dir.filePath(QStringLiteral("server.pem"));
        const QString key = m_dir.filePath(QStringLiteral("server.key"));
        if (options.identity.certificate.isNull() || !writePem(certificate, options.identity.certificate.toPem()) ||
            !writePem(key, options.identity.key.toPem())) {
            m_error = QStringLiteral("no server certificate");
            return;
        }
        arguments << QStringLiteral("--tls")
                  << (options.tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"))
                  << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    }
    if (!options.user.isEmpty())
        arguments << QStringLiteral("--user") << options.user << QStringLiteral("--password") << options.password;
    for (const QString &address : options.refuse)
        arguments << QStringLiteral("--refuse") << address;
    if (options.delayMs > 0)
        arguments << QStringLiteral("--delay-ms") << QString::number(options.delayMs);

    // Debian's own interpreter, which has the aiosmtpd package.
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    QDeadlineTimer deadline(15000);
    QByteArray said;
    while (!said.contains('\n') && m_process.waitForReadyRead(int(deadline.remainingTime())))
        said += m_process.readAllStandardOutput();
    if (said.startsWith("PORT "))
        m_port = said.mid(5).trimmed().toInt();
    if (m_port <= 0)
        m_error = QStringLiteral("the SMTP server did not start: %1 %2")
                      .arg(m_process.errorString(), QString::fromLocal8Bit(m_process.readAllStandardError()));
}

LocalSmtpServer::~LocalSmtpServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();   // the server stops when its input ends
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QList<QJsonObject> LocalSmtpServer::messages(int count) const
{
    QStringList files;
    const auto list = [&] {
        files = QDir(m_dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        return files.size() >= count;
    };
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
