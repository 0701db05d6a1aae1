/*
 * Refreshes a report design from the FTP site when the local copy is absent or its recorded
 * version differs, and rewrites file extensions. The fetch comes first and the version record
 * follows it, once the file is found on disk.
 */
#include "sdm/RaporDosyalari.h"

#include "sdm/FtpAktarimi.h"
#include "sdm/ProgramKlasoru.h"
#include "sdm/Settings.h"

#include <QFileInfo>

namespace {

// The path of a file of the program folder, found without regard to letter case.
bool programDosyasiVar(const QString &relative)
{
    return QFileInfo(ProgramYolu(QString(relative).replace(QLatin1Char('\\'), QLatin1Char('/')))).isFile();
}

} // namespace

void FTPdenRaporGuncelle(const QString &fileName, const QString &folder, const QString &version)
{
    if (ParamGetir(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("1")) ==
        QLatin1String("0"))
        return;
    QString D = folder;
    // A bare folder name gains the separator, so "FR3" becomes "FR3\". A folder that already holds
    // a separator anywhere is used as given and must end with its own.
    if (!D.contains(QLatin1Char('\\')) && !D.contains(QLatin1Char('/')))
        D += QLatin1Char('\\');
    const QString relative = D + fileName;
    const QString tested = relative.section(QLatin1Char(';'), 0, 0);
    const QString versionKey = QStringLiteral("Rapor Versiyon");
    // The wanted version is also the default, so with no record the two compare equal and just a
    // missing file starts the fetch.
    const bool needed = !programDosyasiVar(tested) || ParamGetir(versionKey, fileName, version) != version;
    if (!needed)
        return;
    FTPdenDosyalariIndir(relative, D);
    if (programDosyasiVar(relative))
        ParamYaz(versionKey, fileName, version);
}

QString UzantiDegistir(const QString &fileName, const QString &extension)
{
    const QString name = fileName.toUpper();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return name;
    return name.left(dot) + extension.toUpper();
}
