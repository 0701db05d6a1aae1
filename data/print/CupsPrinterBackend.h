#pragma once

#include "print/PrinterBackend.h"

class QProcess;

// Jobs through the CUPS client programs: lp sends the file as a raw job, lpstat names the
// printers. Both run from an argument list, never through a shell, so a printer or document
// name is only ever a name. The scheduler they reach is the one the user's CUPS client
// configuration names (CUPS_SERVER, client.conf).
class CupsPrinterBackend : public PrinterBackend {
public:
    QStringList printers() override;
    QString defaultPrinter() override;
    bool hasPrinter(const QString &printer, QString *detail) override;
    JobResult printFile(const QString &printer, const QString &documentName, const QString &fileName,
                        QString *detail) override;
};
