#include "sdm/ProgramKlasoru.h"

#include "db/ConnectionSettings.h"

#include <QDir>

QString ProgramKlasoru()
{
    return connectionLayerProgramFolder();
}

void ProgramKlasorunuAyarla(const QString &folder)
{
    connectionLayerSettings().programFolder = QDir(folder).absolutePath();
}
