#pragma once

#include "hosts/ReportHost.h"

#include <QPointer>

// The list printout host: the data module's report services, its list output and the
// list forms print through it. Links "frDB" to "frDB7", the spare "frxDBDataset1" and
// "Subeler"; eight script functions; the preview's edit button by the setting
// "Rapor" / "FR Rapor Görüntüleri Değiştirilebilsin".
class TFFastReport3 : public ReportHost {
    Q_OBJECT
public:
    explicit TFFastReport3(QObject *parent = nullptr);

    // Creates the program-wide host when there is none (owned by the application) and sets
    // the record id GetRecordId answers.
    static TFFastReport3 *PrepareForm(int ACurrentRecordId);
    // The host's configuration, for hosts of the same kind.
    static ReportHostConfig ayar();
};

// The program-wide host the services and the list forms share while one print runs.
extern QPointer<TFFastReport3> FFastReport3;
