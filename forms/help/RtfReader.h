#pragma once

#include <QByteArray>

class QTextDocument;

// Reads the rich text that the suite's Windows programs write (their help files) into a
// document: paragraphs and their alignment, line breaks and tabs, bold, italic, underline,
// font, size, text and background colours, characters written as \'xx (in the file's code
// page, Windows-1254 unless it names another) or \uN; control characters other than the
// tab are left out, as the writer leaves them out. Groups it does not know (pictures,
// objects, style sheets, "\*" destinations and the like) are skipped with their text.
// Returns false, leaving the document alone, when the bytes do not start with "{\rtf".
bool RtfOku(const QByteArray &rtf, QTextDocument *document);
