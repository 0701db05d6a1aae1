#pragma once

#include <QString>

// Values the connection layer is handed from above; the data module fills them, so that
// this layer never reaches into the data module for them.
struct ConnectionLayerSettings {
    // The folder that relative database paths start from, with a trailing '/'. Empty: the
    // folder of the running executable.
    QString programFolder;
};

ConnectionLayerSettings &connectionLayerSettings();

// The program folder in force: the one handed down, else the executable's folder.
QString connectionLayerProgramFolder();
