#pragma once

#include <QString>

// What a report definition and the report SQL ask of the filter frame attached to the
// definition: the WHERE text of the criteria the user filled in (empty for none).
class ReportFilterFrame {
public:
    virtual ~ReportFilterFrame() = default;
    virtual QString GetWhere() = 0;
};
