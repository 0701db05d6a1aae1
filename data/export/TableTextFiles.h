#pragma once

#include <QString>

struct ExportTable;

// A table as the text of an HTML page, an XML document or a plain text file. Each comes
// back whole; write it with `writeWholeFile` (CsvFile.h) as UTF-8, which puts it under its
// name only once it is complete.

// An HTML page holding the table: column titles as the table's head, group rows as one
// cell across the table (indented by their level), summary rows in bold, every text
// escaped. Column widths and alignment follow the columns.
QString htmlTableText(const ExportTable &table);

// An XML document, one element per row:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <table title="the table's title">
//     <columns>
//       <column name="KODU" title="Kodu" kind="text"/>   (kinds: text, integer, number,
//       ...                                               date, datetime, time, boolean)
//     </columns>
//     <row kind="group" level="0"><value>Şehir : ANKARA</value></row>
//     <row kind="data" level="1"><value>K1</value><value>12.5</value>...</row>
//     <row kind="summary" level="1"><value/><value>62.5</value>...</row>
//   </table>
//
// A data or summary row holds one <value> per column, in the columns' order; an empty
// element is an empty cell. A value kept in its own kind is written in a neutral form
// (numbers with a decimal point, dates as 2024-03-01, moments as 2024-03-01T14:35:00,
// times as 14:35:00, true/false); a text is written as it is. A group row holds its text.
QString xmlTableText(const ExportTable &table);

// Plain text, one line per row (CR LF), the column titles first. Every cell is `begin`,
// its text and `end`. With a separator the cells of a line are joined by it; without one
// each cell is padded with blanks to the widest cell of its column (numbers to the right)
// and cells are parted by one blank. A group row is its text alone, indented by two blanks
// a level.
struct TextTableOptions {
    QString separator;
    QString begin;
    QString end;
};
QString plainTableText(const ExportTable &table, const TextTableOptions &options = {});
