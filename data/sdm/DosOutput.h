#pragma once

#include <QString>
#include <QStringList>

// Text reports on dot-matrix and receipt printers (DOS output). The lines of a finished
// report get the condensed-print character, page breaks with the page headings repeated
// after each, and a closing form feed (per-computer settings of section "Printer"); they are
// written in the printer's code page (OEM 857), each followed by CR LF, to "Dokum<n>.Txt"
// (the lowest n that can be written) and sent as one raw job through the data module's
// TranPrn1 to the printer the caller's printer-choice form named.
//
// Lines is changed in place (the added characters and lines; the text stays readable).
// Headings are given when pageHead1 is not empty; otherwise the line above the report's
// first ruler line ("-- --" or "--  --", below the first three lines) and the ruler line
// itself are repeated. A print file that cannot be written throws EFCreateError before
// anything is sent. A job that does not print shows its failure and gives false; an
// empty report prints nothing and gives true.

// Page length from "DOS Çıktı Satır Sayısı"; the file in Temp beside the program.
bool DosCiktisiYazdir(QStringList &Lines, const QString &pageHead1, const QString &pageHead2,
                      const QString &printerName);

// Long restaurant tickets on single sheets: the first page holds "1.Sayfada Adisyon kalemleri
// sayisi" lines, the later ones 15 fewer, and every break is followed by the paper-type
// command. With "Uzun Adisyonlari 2 sayfada bas" on, each page goes as a job of its own,
// after the operator has put in the next sheet. The file is in the temporary folder.
bool UzunAdisyonYazdir(QStringList &Lines, const QString &pageHead1, const QString &pageHead2,
                       const QString &printerName);
