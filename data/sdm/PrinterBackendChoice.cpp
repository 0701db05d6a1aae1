/*
 * Picks the printing backend from the installation settings, a new object at each call.
 */
#include "sdm/PrinterBackendChoice.h"

#include "print/CupsPrinterBackend.h"
#include "print/FolderPrinterBackend.h"
#include "sdm/Connections.h"
#include "sdm/ProgramKlasoru.h"

#include <QDir>

std::shared_ptr<PrinterBackend> installedPrinterBackend()
{
    const QString section = QStringLiteral("Yazici");
    // Trimmed and compared without regard to case, so " dosya " also selects the folder backend;
    // any other value gives CUPS.
    if (KurulumAyari(section, QStringLiteral("Arka Uc")).trimmed().compare(QLatin1String("Dosya"), Qt::CaseInsensitive) != 0)
        return std::make_shared<CupsPrinterBackend>();
    QString folder = KurulumAyari(section, QStringLiteral("Klasor")).trimmed();
    if (folder.isEmpty())
        folder = QStringLiteral("Yazicilar");
    return std::make_shared<FolderPrinterBackend>(QDir(ProgramKlasoru()).absoluteFilePath(folder));
}
