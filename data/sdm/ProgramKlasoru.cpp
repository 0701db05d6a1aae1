/*
 * Reads and sets the program folder through the connection layer, keeping no copy here, and
 * resolves relative paths against it.
 */
#include "sdm/ProgramKlasoru.h"

#include "db/ConnectionSettings.h"
#include "files/CaseInsensitivePath.h"

#include <QDir>

QString ProgramKlasoru()
{
    return connectionLayerProgramFolder();
}

void ProgramKlasorunuAyarla(const QString &folder)
{
    connectionLayerSettings().programFolder = QDir(folder).absolutePath();
}

QString ProgramYolu(const QString &relative)
{
    return caseInsensitivePath(ProgramKlasoru(), relative);
}
