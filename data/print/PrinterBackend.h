#pragma once

#include <QString>
#include <QStringList>

// Where raw print jobs go: a printing system that takes a finished file, byte for byte,
// as one job for a named printer. The bytes are already in the printer's own language
// (code page, control characters); a backend never converts them.
class PrinterBackend {
public:
    // How a job ended.
    enum class JobResult {
        Printed,
        Refused,        // the printing system did not take the job
        TransferFailed, // the job was taken but its bytes did not arrive whole
        NotEnded,       // the bytes arrived but the job could not be closed
    };

    virtual ~PrinterBackend() = default;

    // The printers a user can choose from, in the printing system's order.
    virtual QStringList printers() = 0;
    // The printer chosen by default; empty when there is none.
    virtual QString defaultPrinter() = 0;
    // Whether the printing system knows the printer; *detail says why not.
    virtual bool hasPrinter(const QString &printer, QString *detail) = 0;
    // Sends the file as one raw job named documentName; *detail holds what the printing
    // system said when the job did not print.
    virtual JobResult printFile(const QString &printer, const QString &documentName, const QString &fileName,
                                QString *detail) = 0;
};
