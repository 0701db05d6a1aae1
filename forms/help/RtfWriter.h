#pragma once

#include <QByteArray>

class QTextDocument;

// Writes a document as rich text in the form the suite's Windows programs write and read:
// Windows-1254 code page, a font table and a colour table, one "\par" after every
// paragraph; characters outside the code page as \uN.
QByteArray RtfYaz(const QTextDocument &document);
