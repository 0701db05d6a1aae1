#pragma once

#include <QString>

// Creates the file empty, readable and writable by its owner only, when it does not exist
// yet; an existing file keeps its content and its permissions. The program's databases,
// logs and keys hold guest data and secrets, so they are created this way. False when the
// file neither exists nor can be created.
bool createOwnerOnlyFile(const QString &path);
