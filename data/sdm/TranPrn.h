#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class PrinterBackend;

// Sends one file to one named printer as a single raw job, byte for byte.
//
// The steps and their failure texts: the printer is looked up ("Error:OpenPrinter!"), the
// file is opened and read ("Error:OpenFile!"), the job is handed to the printing system
// ("Error:StartDocPrinter!" when it does not take it, "Error:WritePrinter!" when the bytes
// did not arrive whole, "Error:EndDocPrinter!" when the job could not be closed). A failure
// calls its event when one is set, else shows its text in a plain message box when
// DefaultMessage is on, else shows nothing; it never throws.
class TTranPrn : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(TTranPrn &sender)>;

    explicit TTranPrn(QObject *owner = nullptr);
    ~TTranPrn() override;

    QString FileName;
    QString PrinterName;
    QString DocumentName; // the job's name; FileName when empty
    bool DefaultMessage = true;

    Event OnBeforePrint;
    Event OnAfterPrint;     // after a job that printed
    Event OnAfterReadByte;  // after each block read from the file
    Event OnOpenPrinterError;
    Event OnOpenFileError;
    Event OnStartDocPrinterError;
    Event OnWritePrinterError; // also when the job could not be closed

    // True when the job was handed over and ended. The file is read in blocks, with the
    // windows kept painted between them, before the job is handed over whole.
    bool Print();

    // The failure text of the last Print ("Error:OpenPrinter!", ...), empty after a job that
    // printed, and what the printing system said about it.
    QString LastError() const { return m_lastError; }
    QString LastErrorDetail() const { return m_lastErrorDetail; }

    // The printing system the jobs go to; the installation's (PrinterBackendChoice.h) until
    // one is given.
    void setBackend(std::shared_ptr<PrinterBackend> backend) { m_backend = std::move(backend); }

private:
    bool fail(const QString &text, const QString &detail, const Event &event);

    std::shared_ptr<PrinterBackend> m_backend;
    QString m_lastError;
    QString m_lastErrorDetail;
};
