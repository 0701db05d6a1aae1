/*
 * Leads an export from the save dialog to the written files. exportWithDialog takes filter and
 * suffix from the format's info, proposes a name from exportFileName and passes the chosen path to
 * exportReport. Replaced characters and shortened texts are reported after a successful export and
 * do not undo it, while a ReportError ends in a message and an empty list.
 */
#include "preview/ExportDialog.h"

#include "engine/ReportError.h"
#include "formml/ModalCalistir.h"
#include "sdm/Messages.h"
#include "sdm/StartupValues.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>

namespace report {

QString exportFileName(const PreparedReport &report, const QString &suffix)
{
    QString name = report.title;
    // Characters are dropped, not replaced: "Liste 1/2" with suffix "pdf" becomes "Liste 12.pdf".
    // Trimming comes afterwards, so a title like " ? " ends up empty and falls back to "Rapor".
    name.remove(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")));
    name = name.trimmed();
    return (name.isEmpty() ? QStringLiteral("Rapor") : name) + QLatin1Char('.') + suffix;
}

QStringList exportWithDialog(const PreparedReport &report, ExportFormat format, QWidget *parent,
                             const ExportProgress &progress)
{
    const ExportFormatInfo &info = exportFormatInfo(format);
    QFileDialog dialog(parent, QStringLiteral("Kaydet"), ExportKlasoruGetir(), info.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Added by the dialog when the user types a name without an extension.
    dialog.setDefaultSuffix(info.suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(exportFileName(report, info.suffix));
    if (ModalCalistir(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return {};
    try {
        const ExportResult result = exportReport(report, format, path, progress);
        if (result.replacedCharacters > 0)
            MesajVerFmt(QStringLiteral("%d karakter Windows-1254 kod sayfasında bulunmadığı için \"?\" olarak yazıldı: %s"),
                        {QString::number(result.replacedCharacters), path});
        if (result.cutTexts > 0)
            MesajVerFmt(QStringLiteral("%d metin bir hücreye sığmadığı için kısaltıldı: %s"),
                        {QString::number(result.cutTexts), path});
        return result.files;
    } catch (const ReportError &e) {
        MesajVer(e.message());
        return {};
    }
}

} // namespace report
