#pragma once

#include <QString>
#include <QStringList>

// Rows a spreadsheet put on the clipboard: lines of cells parted by tabs, read the way the
// list form's import takes them. A cell keeps at most 100 characters (its length in the
// suite's code page, Windows-1254, one byte a character); after each tab the rest of the
// line is cut to 1000 characters; a line gives at most 50 cells and a tab at its end adds
// no empty cell.
inline constexpr int kPanoHucreUzunlugu = 100;
inline constexpr int kPanoSatirKalani = 1000;
inline constexpr int kPanoHucreSayisi = 50;

// The lines of the text (CR LF, LF or CR between them); a line break at the end adds no
// line.
QStringList PanoSatirlari(const QString &text);

// The cells of one line.
QStringList PanoHucreleri(const QString &line);
