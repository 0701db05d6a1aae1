#pragma once

#include <memory>

class QWidget;

namespace report {
class PreparedReport;
class Report;
}

// Prepares the report on the event loop, so the program stays responsive; a window shows
// the progress and "Durdur" once the preparation takes longer than a moment. Null when it
// failed (the reason shown) or was stopped.
std::shared_ptr<const report::PreparedReport> RaporuHazirla(report::Report &fr, QWidget *parent);
