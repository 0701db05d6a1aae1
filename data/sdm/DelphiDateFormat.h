#pragma once

#include <QDateTime>
#include <QString>

// Date-time format texts as the suite writes them ("dd.mm.yyyy hh:nn:ss", "HH:MM:SS"):
// letters are case-insensitive, "m" right after an hour means minutes, "n" is minutes,
// "/" and ":" are the program's date and time separators, quoted text is literal.
QString formatDelphiDateTime(const QString &format, const QDateTime &dt);
