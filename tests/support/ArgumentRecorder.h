#pragma once

#include <QString>
#include <QStringList>

// A stand-in for a desktop program (editor, opener, calculator, mail program): an executable
// script at `path` that writes the arguments it was started with, one a line, into `out`,
// and ends with `exitCode`.
void ArgumentRecorderYaz(const QString &path, const QString &out, int exitCode = 0);
// Waits (up to five seconds) for the recorder's file and returns the arguments.
QStringList ArgumentRecorderOku(const QString &out);
