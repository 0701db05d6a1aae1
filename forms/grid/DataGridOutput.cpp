// The grid's printing and export commands.

#include "grid/DataGrid.h"
#include "files/TitleFileName.h"
#include "grid/GridOutput.h"
#include "grid/GridPageSetupDialog.h"
#include "grid/GridPrinter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

// The switch has no default, so a compiler can warn when a new format is added without a filter
// text.
QString fileFilter(TableFileFormat format)
{
    switch (format) {
    case TableFileFormat::Xlsx:
        return QStringLiteral("Excel Çalışma Kitabı (*.xlsx)");
    case TableFileFormat::SpreadsheetMl:
        return QStringLiteral("Excel 97-2003 Çalışma Kitabı (*.xls)");
    case TableFileFormat::Html:
        return QStringLiteral("Web Sayfası (*.html)");
    case TableFileFormat::Xml:
        return QStringLiteral("XML Dosyası (*.xml)");
    case TableFileFormat::Text:
        return QStringLiteral("Metin Dosyası (*.txt)");
    }
    return {};
}

// The name with the kind's extension when it has none of its own.
QString withExtension(QString path, const QString &extension)
{
    // The case is ignored, so "Liste.XLSX" stays as it is. Another extension is not replaced:
    // "Liste.txt" saved as .xlsx becomes "Liste.txt.xlsx".
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path;
}

} // namespace

// The page title doubles as the suggested file name, with "Liste" standing in when there is no
// title. extension must bring its own dot.
QString DataGrid::proposedFileName(const QString &extension) const
{
    return fileNameFromTitle(m_pageSettings.title.isEmpty() ? QStringLiteral("Liste") : m_pageSettings.title) + extension;
}

// The status text is set before the message box, which blocks until it is dismissed.
void DataGrid::showOutputError(const QString &text)
{
    setStatusText(text, true);
    QMessageBox::warning(this, QStringLiteral("Hata"), text);
}

void DataGrid::showPrintPreview()
{
    // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after the
    // dialog.
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Önizle"));
    QString error;
    QString pageMessage;
    // The dialog can ask for painting several times, for instance after a change of page layout,
    // so each request gets a new GridPrinter. The lambda writes to locals by reference, which
    // holds because exec keeps this method running and the connection ends with the dialog.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *target) {
        GridPrinter gridPrinter(*this, m_pageSettings);
        if (!gridPrinter.print(target, &error))
            return;
        pageMessage = gridPrinter.pageMessage();
    });
    dialog.exec();
    // Messages wait until the preview has closed, so that no message box opens in the middle of
    // painting. An error takes precedence over the page message.
    if (!error.isEmpty())
        showOutputError(error);
    else if (!pageMessage.isEmpty())
        setStatusText(pageMessage, false);
}

// Returns false both when the user cancels and when printing fails; a failure is also shown to the
// user.
bool DataGrid::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so the dialog starts from the stored page layout. What the user
    // changes there stays with this printer and does not reach m_pageSettings.
    printer.setPageLayout(m_pageSettings.pageLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    GridPrinter gridPrinter(*this, m_pageSettings);
    QString error;
    if (!gridPrinter.print(&printer, &error)) {
        showOutputError(error);
        return false;
    }
    if (!gridPrinter.pageMessage().isEmpty())
        setStatusText(gridPrinter.pageMessage(), false);
    return true;
}

bool DataGrid::showPageSetup()
{
    GridPageSetupDialog dialog(m_pageSettings, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog's settings replace the stored ones on acceptance alone. Printing, preview and PDF
    // export all read m_pageSettings, and the title in it also names exported files.
    m_pageSettings = dialog.settings();
    return true;
}

// Shows no dialog and no message, so it can be called without the user; the outcome goes to the
// return value and error.
bool DataGrid::exportToPdf(const QString &path, QString *error) const
{
    GridPrinter printer(*this, m_pageSettings);
    return printer.writePdf(path, error);
}

// Runs in two steps: the grid is first read into a table held in memory, then the table is written
// in the chosen format.
bool DataGrid::exportToFile(TableFileFormat format, const QString &path, bool displayedTexts, QString *error,
                            const TextTableOptions &text) const
{
    ExportTable table;
    table.title = m_pageSettings.title;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is kept in a variable so that the cursor is restored on failure too. Override
    // cursors form a stack, and a missing restore would leave the wait cursor on.
    const bool read = GridOutput(*this).toExportTable(&table, displayedTexts, error);
    QApplication::restoreOverrideCursor();
    // If reading failed, no write is attempted, and the error from reading is the one the caller
    // gets.
    return read && writeTableFile(path, table, format, error, text);
}

void DataGrid::exportWithDialog(TableFileFormat format)
{
    const QString extension = tableFileExtension(format);
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Kaydet"), proposedFileName(extension),
                                                      fileFilter(format));
    // An empty path means the user cancelled, which is not reported as an error.
    if (path.isEmpty())
        return;
    QString error;
    // Passing false for displayedTexts asks for the values rather than the texts shown in the
    // cells.
    if (!exportToFile(format, withExtension(path, extension), false, &error))
        showOutputError(error);
}

void DataGrid::exportPdfWithDialog()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDF"), proposedFileName(QStringLiteral(".pdf")),
                                                      QStringLiteral("PDF Dosyası (*.pdf)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportToPdf(withExtension(path, QStringLiteral(".pdf")), &error))
        showOutputError(error);
}

// Adds to a menu the caller owns, so the same commands can appear inside the header menu. The bool
// results of printWithDialog and showPageSetup are dropped here.
void DataGrid::addOutputMenu(QMenu &menu)
{
    menu.addAction(QStringLiteral("Önizle"), this, &DataGrid::showPrintPreview);
    menu.addAction(QStringLiteral("Yazdır"), this, &DataGrid::printWithDialog);
    menu.addAction(QStringLiteral("PDF"), this, &DataGrid::exportPdfWithDialog);
    menu.addAction(QStringLiteral("Sayfa Ayarları"), this, &DataGrid::showPageSetup);
    // The submenu belongs to menu and is deleted with it.
    QMenu *send = menu.addMenu(QStringLiteral("Gönder"));
    send->addAction(QStringLiteral("Excel'e Gönder"), this, [this] { exportWithDialog(TableFileFormat::Xlsx); });
    send->addAction(QStringLiteral("Excel 97-2003"), this, [this] { exportWithDialog(TableFileFormat::SpreadsheetMl); });
    send->addAction(QStringLiteral("Web Sayfası"), this, [this] { exportWithDialog(TableFileFormat::Html); });
    send->addAction(QStringLiteral("XML"), this, [this] { exportWithDialog(TableFileFormat::Xml); });
    send->addAction(QStringLiteral("Metin"), this, [this] { exportWithDialog(TableFileFormat::Text); });
}
