#pragma once

#include "engine/ReportExport.h"

#include <QStringList>

class QWidget;

namespace report {

// An export with its dialog: asks for the file in a save dialog (in the program's export
// folder, named after the report, asking before it overwrites), writes the report there
// and tells the user what went wrong: a file that cannot be written, characters the code
// page lacks. Returns the files written; none when the dialog was cancelled or the export
// failed.
QStringList exportWithDialog(const PreparedReport &report, ExportFormat format, QWidget *parent,
                             const ExportProgress &progress = {});

// The file name a report is offered under: its title without the characters a file name
// cannot hold, "Rapor" when nothing is left, with the suffix.
QString exportFileName(const PreparedReport &report, const QString &suffix);

} // namespace report
