/*
 * Prints a file by looking up the printer, reading the file through once and then passing its path
 * to the backend as one job. Each failing step leaves through fail(), which stores the texts,
 * reports them and returns false. The first failure ends the run, so OnAfterPrint is not called.
 */
#include "sdm/TranPrn.h"

#include "messages/MessageSink.h"
#include "print/PrinterBackend.h"
#include "sdm/PrinterBackendChoice.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr qint64 kBlockSize = 64 * 1024;

} // namespace

TTranPrn::TTranPrn(QObject *owner) : QObject(owner) {}

TTranPrn::~TTranPrn() = default;

bool TTranPrn::fail(const QString &text, const QString &detail, const Event &event)
{
    // Stored before the event runs, so a handler can read LastError from its sender.
    m_lastError = text;
    m_lastErrorDetail = detail;
    if (event)
        event(*this);
    else if (DefaultMessage)
        messageSink().showMessage(text);
    return false;
}

bool TTranPrn::Print()
{
    m_lastError.clear();
    m_lastErrorDetail.clear();
    if (OnBeforePrint)
        OnBeforePrint(*this);

    // The local shared_ptr keeps the backend alive until the end of the call, even if a handler
    // calls setBackend meanwhile.
    const std::shared_ptr<PrinterBackend> backend = m_backend ? m_backend : installedPrinterBackend();
    QString detail;
    if (!backend->hasPrinter(PrinterName, &detail))
        return fail(QStringLiteral("Error:OpenPrinter!"), detail, OnOpenPrinterError);

    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Error:OpenFile!"), file.errorString(), OnOpenFileError);
    // The blocks are discarded: this pass finds read errors before a job exists and drives
    // OnAfterReadByte. A file of 150 KB takes three rounds, of 64, 64 and 22 KB.
    while (!file.atEnd()) {
        // User input is held back so that a click or key press cannot re-enter the program halfway
        // through a print.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (file.read(kBlockSize).isEmpty() && file.error() != QFile::NoError)
            return fail(QStringLiteral("Error:OpenFile!"), file.errorString(), OnOpenFileError);
        if (OnAfterReadByte)
            OnAfterReadByte(*this);
    }
    file.close();

    switch (backend->printFile(PrinterName, DocumentName.isEmpty() ? FileName : DocumentName, FileName, &detail)) {
    case PrinterBackend::JobResult::Printed:
        break;
    case PrinterBackend::JobResult::Refused:
        return fail(QStringLiteral("Error:StartDocPrinter!"), detail, OnStartDocPrinterError);
    case PrinterBackend::JobResult::TransferFailed:
        return fail(QStringLiteral("Error:WritePrinter!"), detail, OnWritePrinterError);
    case PrinterBackend::JobResult::NotEnded:
        return fail(QStringLiteral("Error:EndDocPrinter!"), detail, OnWritePrinterError);
    }
    if (OnAfterPrint)
        OnAfterPrint(*this);
    return true;
}
