#pragma once

#include <QString>

// Printer control codes written as text in report designs and settings: the escape marker,
// "<", groups of three decimal digits, ">" ("<027015>" is the characters 27 and 15). Blanks
// inside a marker are ignored and a last group of one or two digits counts with its own
// value. A code from 0 to 255 becomes a character that the OEM code page conversion writes
// as that very byte (oemRawByte), so the code reaches the printer unchanged.

// Replaces every marker of the line by its characters, placed at the marker's first column
// and followed by as many blanks as the marker had characters, so the columns after it keep
// their place. A group that is not a number shows "Yazıcı Komutları Hatalı; Formatı <027015>
// Şeklinde Olmalı" once and ends that marker's characters there; a "<" with no ">" after it
// leaves the rest of the line as it is.
void YaziciKomutlariniCoz(QString &line);

// The paper-type command written after each page break of a long ticket: ESC "c" "0" 4.
QString AdisyonSayfaKomutu();
