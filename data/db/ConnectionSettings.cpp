/*
 * Keeps one process-wide settings object and works out the program folder from it at each call, so
 * later changes take effect.
 */
#include "db/ConnectionSettings.h"

#include <QCoreApplication>

ConnectionLayerSettings &connectionLayerSettings()
{
    static ConnectionLayerSettings settings;
    return settings;
}

QString connectionLayerProgramFolder()
{
    QString folder = connectionLayerSettings().programFolder;
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
