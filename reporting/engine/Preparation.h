#pragma once

#include "engine/PreparedReport.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace report {

class BandEngine;
class Report;

enum class PreparationOutcome { Finished, Cancelled, Failed };

// Turns a report and its datasets into prepared pages. The walk moves the datasets' own
// cursors, with their controls disabled, and puts them back on their rows at the end.
// A preparation that fails (a dataset or field the report lacks, an expression that
// cannot be computed) or is cancelled keeps no pages.
class ReportPreparation {
public:
    explicit ReportPreparation(Report &report);
    ~ReportPreparation();
    ReportPreparation(const ReportPreparation &) = delete;
    ReportPreparation &operator=(const ReportPreparation &) = delete;

    // Told when a preparation starts, after each slice of work (the data rows walked and the
    // pages made so far) and when it stops. They may call cancel(); a window that wants to
    // drop the preparation when it stops deletes it later, not inside onStop.
    std::function<void()> onStart;
    std::function<void(int rows, int pages)> onProgress;
    std::function<void(PreparationOutcome)> onStop;

    // The Date and Time a report shows; when not set, the moment the preparation starts.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // How long a slice of work may take before the event loop has its turn.
    void setSliceMilliseconds(int ms) { m_sliceMs = ms; }

    // Prepares the whole report before returning.
    PreparationOutcome run();
    // Prepares the report in slices on this thread's event loop, so that windows stay
    // responsive and can cancel; returns at once. onStop tells the end.
    void start();
    // Stops a running preparation before its next data row; it stops as cancelled.
    void cancel() { m_cancelled = true; }
    bool isRunning() const { return m_engine != nullptr; }

    PreparationOutcome outcome() const { return m_outcome; }
    // What stopped a failed preparation, in the words the user sees.
    const QString &errorText() const { return m_error; }
    // The prepared report of a finished preparation; null otherwise.
    std::shared_ptr<const PreparedReport> result() const { return m_result; }

private:
    bool begin();
    // Works for one slice; true once the preparation has stopped.
    bool slice();
    void stop(PreparationOutcome outcome, const QString &error = {});

    Report &m_report;
    std::function<QDateTime()> m_clock;
    int m_sliceMs = 30;
    std::unique_ptr<BandEngine> m_engine;
    std::unique_ptr<QTimer> m_timer;
    bool m_cancelled = false;
    PreparationOutcome m_outcome = PreparationOutcome::Failed;
    QString m_error;
    std::shared_ptr<const PreparedReport> m_result;
};

} // namespace report
