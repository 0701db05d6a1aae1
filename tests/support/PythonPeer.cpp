/*
 * Runs a Python script as a child process and talks to it through its standard streams and files.
 * start() blocks until the script has printed its port, or gives up with a reason; the destructor
 * ends the script by closing its input. The two static helpers need no process: addIdentity
 * prepares arguments before start(), and jsonLines reads what a peer wrote.
 */
#include "PythonPeer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

bool writePem(const QString &path, const QByteArray &pem)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(pem) == pem.size();
}

} // namespace

PythonPeer::~PythonPeer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The end of its input asks the script to stop by itself; it is killed only if it still runs
    // after five seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int PythonPeer::start(const QString &script, const QStringList &arguments, const QString &errorFile, QString *error)
{
    // The redirection takes effect only if it is set before the process starts.
    if (!errorFile.isEmpty())
        m_process.setStandardErrorFile(errorFile);
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{QStringLiteral(CORVANA_TEST_SUPPORT_DIR "/") + script} + arguments);
    QDeadlineTimer deadline(15000);
    QByteArray said;
    // The line may come in pieces, such as "PORT 40" and then "21\n", so reading goes on to the
    // line end. All waits share one deadline of 15 seconds, and a script that exits early ends the
    // loop too.
    while (!said.contains('\n') && m_process.waitForReadyRead(int(deadline.remainingTime())))
        said += m_process.readAllStandardOutput();
    // "PORT 4021\n" gives 4021; any other first output gives 0 and is reported as a failed start.
    const int port = said.startsWith("PORT ") ? said.mid(5).trimmed().toInt() : 0;
    if (port > 0)
        return port;
    QByteArray log = m_process.readAllStandardError();
    QFile f(errorFile);
    // With an error file the process's own error channel is empty, so the log is taken from the
    // file.
    if (!errorFile.isEmpty() && f.open(QIODevice::ReadOnly))
        log = f.readAll();
    *error = QStringLiteral("%1 did not start: %2 %3").arg(script, m_process.errorString(), QString::fromLocal8Bit(log));
    return 0;
}

bool PythonPeer::addIdentity(const TlsIdentity &identity, const QString &folder, QStringList *arguments)
{
    const QString certificate = QDir(folder).filePath(QStringLiteral("server.pem"));
    const QString key = QDir(folder).filePath(QStringLiteral("server.key"));
    if (identity.certificate.isNull() || !writePem(certificate, identity.certificate.toPem()) ||
        !writePem(key, identity.key.toPem()))
        return false;
    *arguments << QStringLiteral("--cert") << certificate << QStringLiteral("--key") << key;
    return true;
}

QList<QJsonObject> PythonPeer::jsonLines(const QString &file, const QString &key, const QString &value)
{
    QList<QJsonObject> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        // The empty piece after the last line end parses to an empty object and is dropped, as is
        // a line only half written so far.
        if (!entry.isEmpty() && (key.isEmpty() || entry.value(key).toString() == value))
            out << entry;
    }
    return out;
}
