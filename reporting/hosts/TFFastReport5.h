#pragma once

#include "hosts/ReportHost.h"

#include <memory>

// The database report picker's host: links "frDB" to "frDB6" (the caller's datasets in the
// first three) and "Subeler"; fourteen script functions with the record ids and the list's
// date range; the preview offers what the design's preview buttons say.
class TFFastReport5 : public ReportHost {
    Q_OBJECT
public:
    explicit TFFastReport5(QObject *parent = nullptr);

    // A host for the records and date range of a list, its datasets in "frDB" to "frDB3"
    // (each when given). The caller owns it.
    static std::unique_ptr<TFFastReport5> PrepareForm(const QStringList &ARecordIds, const QDateTime &SDTP1,
                                                      const QDateTime &SDTP2, DataSet *FtFR1 = nullptr,
                                                      DataSet *FtFR2 = nullptr, DataSet *FtFR3 = nullptr);
    static ReportHostConfig ayar();
};
