#pragma once

#include "export/TableFile.h"

#include <QDate>
#include <QString>

// The names of the files a list form sends its grid to, made from the form's caption as a
// file name (fileNameFromTitle: no folder separators, no control characters).

// The workbook: the caption cut to 25 characters, then "_" year "_" month "_" day (no
// leading zeros) with `number` (the caller's random number below 100) written right after
// the day; ".xls" when `xls`, else ".xlsx". "Cari/Hesap Listesi" on 5 March 2024 with 42:
// "Cari_Hesap Listesi_2024_3_542.xlsx".
QString ListeExcelDosyaAdi(const QString &caption, const QDate &day, int number, bool xls);

// The HTML, XML and text files: the whole caption and the kind's extension.
QString ListeDosyaAdi(const QString &caption, TableFileFormat format);
