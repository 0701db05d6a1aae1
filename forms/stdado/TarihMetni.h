#pragma once

#include <QDateTime>
#include <QString>

// Dates typed by the user, read in the order of the program's short date format (day,
// month, year for "dd.MM.yyyy") with '.', '/' or '-' between the parts. A missing year is
// the current one; a two-digit year is the one within fifty years before today or after it.

// "5.1.2024", "05.01.24", "5.1": false when the text is no date.
bool TarihOku(const QString &text, QDate *date);
// A date, a time ("14:30", "14:30:15") or both separated by a blank; a time alone stands
// on the day 30.12.1899, as the suite's date-time values count from it.
bool TarihSaatOku(const QString &text, QDateTime *dateTime);
