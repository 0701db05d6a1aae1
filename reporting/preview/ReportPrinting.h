#pragma once

#include "engine/ReportExport.h"

#include <QString>

class QPrinter;
class QWidget;

namespace report {

// Prints the pages the printer's range asks for (all, or from its first to its last page)
// in their order, each page on a sheet of its own size and orientation, the sheet's top
// left corner at the paper's. `progress` is told 0 before the first page and then the
// pages done. Throws ReportError when the printer cannot print.
void printPages(const PreparedReport &report, QPrinter &printer, const ExportProgress &progress = {});

// Prints the report. On the printer named, without a dialog; with no name, through the
// print dialog (printer, copies, page range) on the system's default printer. False when
// the dialog was cancelled. Throws ReportError for a named printer that is not installed
// (never another printer in its place) and for a print that fails.
// A report of dot-matrix pages is not drawn: it goes to its printer as text (printAsText).
bool printReport(const PreparedReport &report, const QString &printerName, QWidget *parent,
                 const ExportProgress &progress = {});

// Prints a report of dot-matrix pages as text: its text form in Windows-1254 (dotMatrixBytes)
// goes as one raw job through the raw printing service (TTranPrn) to the printer named or,
// with no name, to the printer chosen in the data module's raw printer choice
// (sdm/FormKancalari.h); false when that choice is cancelled. The job goes to the installation's printing system. Throws ReportError with
// the printer's name and the service's failure text when the job did not print.
bool printAsText(const PreparedReport &report, const QString &printerName, const ExportProgress &progress = {});

} // namespace report
