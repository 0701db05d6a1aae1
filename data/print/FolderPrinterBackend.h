#pragma once

#include "print/PrinterBackend.h"

// Jobs written to files: every subfolder of the folder is a printer, and every job becomes
// one new file in its printer's folder, numbered in the order the jobs came ("000001.prn",
// "000002.prn", ...). A job file appears whole or not at all.
class FolderPrinterBackend : public PrinterBackend {
public:
    explicit FolderPrinterBackend(const QString &folder);

    QStringList printers() override;
    QString defaultPrinter() override;
    bool hasPrinter(const QString &printer, QString *detail) override;
    JobResult printFile(const QString &printer, const QString &documentName, const QString &fileName,
                        QString *detail) override;

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};
