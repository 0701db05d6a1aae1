/*
 * Writes a prepared report as a PDF and passes it on by one of two routes. A host's delivery, when
 * set, takes precedence and skips the mail form; otherwise the form may change the values before
 * the mail is sent. Both routes write the PDF before handing it over.
 */
#include "preview/ReportMailExport.h"

#include "engine/PdfOutput.h"
#include "engine/ReportError.h"
#include "preview/ExportDialog.h"
#include "sdm/DesktopHandoff.h"
#include "sdm/FormKancalari.h"
#include "sdm/MailService.h"

#include <QDir>
#include <QTemporaryDir>

namespace report {

QString ReportMailExport::valueOf(const QString &setting)
{
    return setting == QLatin1String(".") ? QString() : setting;
}

bool ReportMailExport::send(const PreparedReport &report)
{
    if (delivery) {
        // The mail program may still read the file once the delivery returns: it stays.
        const QString folder = MailEkiKlasoru();
        // A folder of its own keeps two exports with the same file name apart; if it can't be
        // made, the file goes straight into the shared folder.
        QTemporaryDir unique(QDir(folder).filePath(QStringLiteral("XXXXXX")));
        unique.setAutoRemove(false);
        const QString file = QDir(unique.isValid() ? unique.path() : folder).filePath(exportFileName(report, QStringLiteral("pdf")));
        writePdf(report, file);
        const QString error = delivery({address, subject, message, file});
        if (!error.isEmpty())
            throw ReportError(error);
        return true;
    }

    MailAlicilari entries{valueOf(address), QString(), valueOf(subject), valueOf(message)};
    if (showDialog) {
        const auto &form = formKancalari().mailAlicilari;
        // Without a form to ask with, nothing is sent and the answer is the same as for a cancel.
        if (!form || !form(entries))
            return false;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        throw ReportError(QStringLiteral("No temporary folder for the mail's attachment: %1").arg(folder.errorString()));
    const QString file = folder.filePath(exportFileName(report, QStringLiteral("pdf")));
    writePdf(report, file);
    MailiGonder(entries.kime, entries.konu, entries.icerik, 0, file, 1, false, std::nullopt, entries.cc);
    return true;   // the folder and the file go with `folder`
}

} // namespace report
