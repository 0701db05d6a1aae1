#pragma once

#include <QString>

class DataSet;
class Worksheet;

// Exports of a dataset to a workbook (.xlsx, written into the export folder) with the
// suite's sheet heading: the product word and the company title in A1 and A2, today's date
// and the time at the right-hand end of rows 1 and 2, the title merged across row 3, the
// column titles in row 5, the data from row 6 and a row of sums under it. Where the setting
// asks for it, a CSV file is written instead. A file that cannot be written raises
// EFCreateError naming it; nothing half-written is left behind.

// The visible fields of Data under Title. With "Excel" / "CSV formatinda kaydet" (per
// computer) "1" a CSV file instead. Otherwise the workbook EXPORT/<clean title>.xlsx is
// written and, with "Exceli acmadan kaydet" "0", opened on the desktop. The ledger and the
// trial-balance layouts are applied while their form or query is open. Returns the file.
QString ExceleAktar(DataSet &Data, const QString &Title);

// The older variant for detail grids: sheet "Corvana", the heading over as many columns as
// Data has fields (visible or not), no CSV and no layouts; opened with "Exceli Açmadan
// Kaydet" "0". Closes the data module's shared query q at the end. Returns the file.
QString DogrudanExceleAktar(DataSet &Data, const QString &Title);

// Writes every field of every row of Data into FileName, upper-cased in its file name,
// without ".XLS" and ".RPR", followed by ".csv"; semicolon-separated, in Windows-1254 (a
// character the code page lacks is written as "?" and a message says how many were).
// Opens it on the desktop with "CSV formatini Open Office ile ac" "1". Returns the file.
QString CSVDosyasiYaz(const QString &FileName, DataSet &Data);

// The letters of a column number: 1 to 26 "A" to "Z", 27 to 702 "AA" to "ZZ"; below 1 "A",
// above 702 "ZZ".
QString ExcelKolonHarfi(int n);

// The title without , \ / * [ ] ? ( ) : " and ', cut to 30 characters: the sheet's and
// the file's name.
QString ExcelTemizBaslik(const QString &title);

// The ledger layout of a sheet whose R data rows start at row 6: running balances in J, M
// and Q, number formats, widths and the hidden column groups of the settings.
void MuavinExcelBicimle(Worksheet &sheet, int R);
// A ledger balance: the amount with two decimals and " (B)" for debit, " (A)" for credit,
// "0,00 (-)" for none.
QString MuavinBakiyeMetni(double x);

// The trial-balance layout: account rows of one to three characters in bold, the totals of
// the data module's query q5 under the data.
void MizanExcelBicimle(Worksheet &sheet, int R);
