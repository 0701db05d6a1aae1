#include "print/CupsPrinterBackend.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

namespace {

struct Run {
    bool started = false;
    bool finished = false; // ended by itself within the time allowed
    int exitCode = -1;
    QString output;
    QString error;
};

// Runs a CUPS client program and waits for it in a local event loop that keeps the
// windows painted but takes no user input. `plain`: in the C locale, for output that is
// read by the program rather than shown.
Run runClient(const QString &program, const QStringList &arguments, int timeoutMs, bool plain = false)
{
    QProcess process;
    if (plain) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(env);
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);

    Run run;
    process.start(program, arguments, QIODevice::ReadOnly);
    timer.start(timeoutMs);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    run.started = process.error() != QProcess::FailedToStart;
    if (!run.started) {
        run.error = program + QStringLiteral(": ") + process.errorString();
        return run;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        run.error = program + QStringLiteral(": no answer within %1 s").arg(timeoutMs / 1000);
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (!run.finished && run.error.isEmpty())
        run.error = program + QStringLiteral(": ") + process.errorString();
    return run;
}

constexpr int kQueryTimeoutMs = 30 * 1000;
constexpr int kJobTimeoutMs = 120 * 1000;

} // namespace

QStringList CupsPrinterBackend::printers()
{
    const Run run = runClient(QStringLiteral("lpstat"), {QStringLiteral("-e")}, kQueryTimeoutMs, true);
    if (!run.finished || run.exitCode != 0)
        return {};
    return run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString CupsPrinterBackend::defaultPrinter()
{
    const Run run = runClient(QStringLiteral("lpstat"), {QStringLiteral("-d")}, kQueryTimeoutMs, true);
    static const QString prefix = QStringLiteral("system default destination: ");
    const QString line = run.output.trimmed();
    if (!run.finished || run.exitCode != 0 || !line.startsWith(prefix))
        return {};
    return line.mid(prefix.size()).trimmed();
}

bool CupsPrinterBackend::hasPrinter(const QString &printer, QString *detail)
{
    if (printer.isEmpty()) {
        *detail = QStringLiteral("No printer was chosen.");
        return false;
    }
    // The name is joined to its option, so that lpstat never reads a name as an option.
    const Run run = runClient(QStringLiteral("lpstat"), {QStringLiteral("-p") + printer}, kQueryTimeoutMs);
    if (run.finished && run.exitCode == 0)
        return true;
    *detail = run.error;
    return false;
}

PrinterBackend::JobResult CupsPrinterBackend::printFile(const QString &printer, const QString &documentName,
                                                       const QString &fileName, QString *detail)
{
    const Run run = runClient(QStringLiteral("lp"),
                              {QStringLiteral("-d"), printer, QStringLiteral("-o"), QStringLiteral("raw"),
                               QStringLiteral("-t"), documentName, QFileInfo(fileName).absoluteFilePath()},
                              kJobTimeoutMs);
    if (run.finished && run.exitCode == 0)
        return JobResult::Printed;
    *detail = run.error;
    // lp answers with a non-zero status when the scheduler does not take the job; an lp
    // that crashed or hung may have handed over part of it.
    return run.finished || !run.started ? JobResult::Refused : JobResult::TransferFailed;
}
