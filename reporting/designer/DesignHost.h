#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class DataSet;
class QWidget;

namespace report {

class Report;

// A host's answer to a save: whether the design was stored, and what went wrong when it
// was not (empty when the user cancelled, for example a name prompt).
struct SaveAnswer {
    bool saved = false;
    QString message;
};

// Stores the edited design wherever the host keeps designs (a file, a table row). It gets
// the editor's working report and whether the user chose "Farklı Kaydet"; it may set the
// report's file name and description (the editor keeps them for the next save). A handler
// may also throw a ReportError or another std::exception: that is a failed save with the
// exception's text.
using SaveHandler = std::function<SaveAnswer(Report &report, bool saveAs)>;

// What a host gives the design editor.
struct DesignHost {
    // Where "Aç" starts looking for designs.
    QString openFolder;
    // Where "Farklı Kaydet" asks for a file when there is no save handler.
    QString saveFolder;
    // Datasets the preview is prepared with, by user name, besides those already bound to
    // the report.
    QList<QPair<QString, DataSet *>> dataSets;
    // Without one, "Kaydet" writes the report's file (asking for one when it has none) and
    // "Farklı Kaydet" asks for a file in the save folder.
    SaveHandler saveHandler;
};

// Opens the design editor, modally, on a copy of the report. The report takes the edited
// design each time a save succeeds and is untouched otherwise. Returns whether it changed.
bool designReport(Report &report, const DesignHost &host, QWidget *parent = nullptr);

} // namespace report
