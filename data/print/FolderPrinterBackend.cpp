#include "print/FolderPrinterBackend.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

// The number of the printer folder's next job: one past the highest job file there.
int nextJobNumber(const QDir &printerDir)
{
    static const QRegularExpression jobName(QStringLiteral("^(\\d+)\\.prn$"));
    int highest = 0;
    for (const QString &name : printerDir.entryList({QStringLiteral("*.prn")}, QDir::Files)) {
        const QRegularExpressionMatch m = jobName.match(name);
        if (m.hasMatch())
            highest = std::max(highest, m.captured(1).toInt());
    }
    return highest + 1;
}

} // namespace

FolderPrinterBackend::FolderPrinterBackend(const QString &folder) : m_folder(folder) {}

QStringList FolderPrinterBackend::printers()
{
    return QDir(m_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QString FolderPrinterBackend::defaultPrinter()
{
    const QStringList all = printers();
    return all.isEmpty() ? QString() : all.first();
}

bool FolderPrinterBackend::hasPrinter(const QString &printer, QString *detail)
{
    // Only a folder that is there by this very name is a printer, so a name never leads
    // out of the folder.
    if (printers().contains(printer))
        return true;
    *detail = QStringLiteral("No printer folder \"%1\" in \"%2\".").arg(printer, QDir::toNativeSeparators(m_folder));
    return false;
}

PrinterBackend::JobResult FolderPrinterBackend::printFile(const QString &printer, const QString &, const QString &fileName,
                                                          QString *detail)
{
    const QDir printerDir(QDir(m_folder).filePath(printer));
    QFile source(fileName);
    QTemporaryFile job(printerDir.filePath(QStringLiteral(".job-XXXXXX")));
    if (!source.open(QIODevice::ReadOnly) || !job.open()) {
        *detail = source.isOpen() ? job.errorString() : source.errorString();
        return JobResult::Refused;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFile::NoError || job.write(bytes) != bytes.size() || !job.flush()) {
        *detail = source.error() != QFile::NoError ? source.errorString() : job.errorString();
        return JobResult::TransferFailed;
    }
    // A rename never replaces a job that is already there: another program writing into
    // the same folder makes this job take the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = printerDir.filePath(QStringLiteral("%1.prn").arg(nextJobNumber(printerDir), 6, 10, QLatin1Char('0')));
        if (job.rename(name)) {
            job.setAutoRemove(false);
            return JobResult::Printed;
        }
    }
    *detail = job.errorString();
    return JobResult::NotEnded;
}
