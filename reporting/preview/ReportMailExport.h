#pragma once

#include "engine/PreparedReport.h"

#include <QString>

#include <functional>

namespace report {

// What a mail export hands to a host's delivery.
struct MailDelivery {
    QString to;          // the export's address (a design's SetMailExportInfo may set it)
    QString subject;
    QString text;
    QString attachment;  // the report as PDF
};

// The engine's mail export: the prepared report as a PDF file, mailed. A design or a host
// sets the address, the subject and the message; "." or nothing means not set.
//
// Without a delivery the export asks for the recipient, the copy, the subject and the
// message in the mail form (filled with what is set) unless told not to, writes the PDF
// into a folder of its own in the temporary folder, sends it with the data module's
// MailiGonder as the attachment and removes the file afterwards.
//
// A host's delivery gets the export's values and the PDF instead and sends it its own way
// (the user's mail program); its answer is empty when the mail was handed on, else the
// error's text. That PDF lies in the desktop mail folder (MailEkiKlasoru), where it stays
// for the mail program, which may read it after the delivery returns.
class ReportMailExport {
public:
    QString address = QStringLiteral(".");
    QString subject = QStringLiteral(".");
    QString message = QStringLiteral(".");
    bool showDialog = true;
    std::function<QString(const MailDelivery &mail)> delivery;

    // Mails the report. False when the user cancelled the form. A failure of the mail
    // service is its message (the service's own); a failure of the PDF or of a host's
    // delivery throws ReportError with its text.
    bool send(const PreparedReport &report);

    // The value as the export holds it: empty for ".".
    static QString valueOf(const QString &setting);
};

} // namespace report
