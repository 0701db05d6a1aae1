#pragma once

#include <QString>

// A title (a form's caption, a list's name) as the name of a file in a folder the program
// chose: every '/' and '\' becomes '_' and control characters are left out, so that the
// name stays a name in that folder and never reaches another one.
QString fileNameFromTitle(const QString &title);
