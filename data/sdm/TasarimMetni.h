#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text designs (Tsr) and the text files made from them are kept in the suite's code page,
// Windows-1254; a file that starts with a UTF-8 byte-order mark is UTF-8.

// The lines of the file (CR LF or LF between them; a line break at the end adds no empty
// line). False when the file cannot be read.
bool TasarimSatirlariniOku(const QString &path, QStringList *lines);

// The bytes of the lines as the suite writes such files: each line followed by CR LF, in
// Windows-1254 when every character has a form there, otherwise UTF-8 with its byte-order
// mark, so that nothing of the text is lost and the file reads back as written.
QByteArray TasarimMetniBaytlari(const QStringList &lines);

// Writes the lines so (the file replaced only once complete); false with the reason.
bool TasarimSatirlariniYaz(const QString &path, const QStringList &lines, QString *error);

// The path of a design file in the folder Tsr beside the program, the folder and the file
// matched without regard to letter case; the folder is created when missing.
QString TsrDosyasi(const QString &fileName);
