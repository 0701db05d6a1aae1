/*
 * Runs the system's cupsd on a configuration generated in a temporary folder and points this
 * process's CUPS_SERVER at it. The constructor saves the old variable and calls start, which
 * writes the files, launches the daemon and waits for its port. lastJob then polls the queue and
 * reads the output file that printers.conf names as the queue's device. The destructor stops the
 * daemon and puts the variable back.
 */
#include "LocalCupsScheduler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>


namespace {

// Empty permissions mean that the file keeps those it was created with. A short write counts as a
// failure.
bool writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions = {})
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return permissions == QFileDevice::Permissions() || f.setPermissions(permissions);
}

// Listening on port 0 lets the system choose a free port. The probe closes on return, which
// releases the number for cupsd to bind.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

// Equals mode 0755: others may enter and read, but only the owner writes.
const QFileDevice::Permissions kReadableByAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::ExeOther;

} // namespace

LocalCupsScheduler::LocalCupsScheduler(const QList<Queue> &queues)
{
    // Both are saved before start overwrites the variable. The flag is needed because qgetenv
    // gives an empty array for an unset variable as well as for an empty one.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    // A daemon that started but never listened is still running here and is stopped at once; the
    // reason stays in m_error.
    if (!start(queues) && m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

LocalCupsScheduler::~LocalCupsScheduler()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        // A polite stop comes first, with ten seconds to finish, and the kill only after that. The
        // temporary folder is declared before the process, so it is removed after the process
        // object is gone.
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool LocalCupsScheduler::start(const QList<Queue> &queues)
{
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo::exists(cupsd)) {
        m_error = QStringLiteral("cupsd is not installed (scripts/packages.sh installs cups-daemon)");
        return false;
    }
    const QString root = m_dir.path();
    // Run as root, the scheduler hands jobs to the lp user, who must reach the spool and
    // the port monitor below this folder.
    QFile(root).setPermissions(kReadableByAll);
    for (const char *sub : {"etc", "spool/tmp", "cache", "state", "log", "out", "bin/daemon", "bin/monitor", "bin/backend"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The folders made by mkpath depend on the umask, so the ones used by jobs get their mode
    // explicitly.
    for (const char *sub : {"bin", "bin/daemon", "bin/monitor", "bin/backend", "out"})
        QFile(root + QLatin1Char('/') + QString::fromLatin1(sub)).setPermissions(kReadableByAll);
    // ServerBin points at this private bin folder, so cupsd looks for its cups-exec helper here
    // and not in the system's folder.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"), root + QStringLiteral("/bin/daemon/cups-exec"));
    // A raw queue runs no filter; its port monitor is the one program that moves the job's
    // bytes to the file: device.
    writeFile(root + QStringLiteral("/bin/monitor/copy"), "#!/bin/sh\nexec cat \"${6:--}\"\n", kReadableByAll);

    const quint16 port = freePort();
    const QByteArray r = root.toUtf8();
    // FileDevice Yes is what lets a queue print to a file: URI; cupsd refuses such devices by
    // default.
    QByteArray files = "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r +
                       "/spool/tmp\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nServerBin " + r +
                       "/bin\nAccessLog " + r + "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r +
                       "/log/page_log\nFileDevice Yes\n";
    const QByteArray conf = "Listen 127.0.0.1:" + QByteArray::number(port) +
                            "\nLogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
    QByteArray printers;
    // The monitor named copy is the script written to bin/monitor above. The URI comes from
    // outputFile, the same path that lastJob reads, so queue "a" prints to out/a.prn.
    for (const Queue &q : queues)
        printers += "<Printer " + q.name.toUtf8() + ">\nState Idle\nAccepting " + (q.accepting ? "Yes" : "No") +
                    "\nDeviceURI file://" + outputFile(q.name).toUtf8() + "\nPortMonitor copy\n</Printer>\n";
    if (!writeFile(root + QStringLiteral("/etc/cups-files.conf"), files) ||
        !writeFile(root + QStringLiteral("/etc/cupsd.conf"), conf) ||
        !writeFile(root + QStringLiteral("/etc/printers.conf"), printers)) {
        m_error = QStringLiteral("cannot write the scheduler's configuration in ") + root;
        return false;
    }

    // Merging the channels puts the daemon's error output into the readAll() used for the message
    // below.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so the QProcess follows the daemon itself and not a
    // parent that exits after forking.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!m_cupsd.waitForStarted(5000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // A started process is not yet a listening one. The loop ends early when the daemon exits, and
    // otherwise gives up after 15 seconds.
    while (!accepts(port)) {
        if (m_cupsd.state() == QProcess::NotRunning || clock.elapsed() > 15000) {
            m_error = QStringLiteral("cupsd is not listening: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + log();
            return false;
        }
        QThread::msleep(50);
    }
    // Set only once the port answers, so a failed start leaves the environment as it was. Programs
    // started later, such as lpstat in lastJob, inherit it.
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(port));
    return true;
}

QString LocalCupsScheduler::outputFile(const QString &queue) const
{
    return m_dir.path() + QStringLiteral("/out/") + queue + QStringLiteral(".prn");
}

QString LocalCupsScheduler::log() const
{
    QFile f(m_dir.path() + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// Call it after the job has been submitted: with no job listed and an output file from an earlier
// one, it returns those earlier bytes at once. The do loop checks at least once, even with a
// timeout of 0.
QByteArray LocalCupsScheduler::lastJob(const QString &queue, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
        lpstat.waitForFinished(5000);
        QFile out(outputFile(queue));
        // Both conditions matter: an empty list alone may mean that nothing was printed, and a
        // file alone may still be growing.
        if (lpstat.readAllStandardOutput().trimmed().isEmpty() && out.exists() && out.open(QIODevice::ReadOnly))
            return out.readAll();
        QThread::msleep(100);
    } while (clock.elapsed() < timeoutMs);
    return {};
}
