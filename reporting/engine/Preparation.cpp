/*
 * Runs a BandEngine over a report in slices of time, either to the end in run() or from a timer on
 * the event loop in start(). Both go through begin(), then slice() until it returns true, and each
 * ending passes through stop(), which keeps the result and drops the engine.
 */
#include "engine/Preparation.h"

#include "engine/BandEngine.h"
#include "engine/ReportError.h"

#include "db/DbError.h"

#include <QElapsedTimer>
#include <QTimer>

namespace report {
namespace {

QString failureText(const std::exception &e)
{
    if (const auto *r = dynamic_cast<const ReportError *>(&e))
        return r->message();
    if (const auto *d = dynamic_cast<const EDatabaseError *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

} // namespace

ReportPreparation::ReportPreparation(Report &report) : m_report(report) {}

ReportPreparation::~ReportPreparation() = default;

PreparationOutcome ReportPreparation::run()
{
    if (isRunning())
        return m_outcome;
    // When begin() fails it has already called stop(), so the outcome is set.
    if (begin())
        while (!slice()) {
        }
    return m_outcome;
}

void ReportPreparation::start()
{
    if (isRunning() || !begin())
        return;
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        // Connected only when the timer is made; a later start() reuses it, and a second
        // connection would run two slices per tick.
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { slice(); });
    }
    // An interval of 0 fires whenever the event loop has handled its pending events, so the
    // program stays responsive between slices.
    m_timer->start(0);
}

bool ReportPreparation::begin()
{
    m_cancelled = false;
    m_result.reset();
    m_error.clear();
    m_outcome = PreparationOutcome::Failed;
    if (onStart)
        onStart();
    m_engine = std::make_unique<BandEngine>(m_report, m_clock);
    try {
        m_engine->begin();
        return true;
    } catch (const std::exception &e) {
        stop(PreparationOutcome::Failed, failureText(e));
    }
    return false;
}

// Returns true once the preparation has ended for whatever reason. Time is checked after a step,
// so each slice makes at least one, and a long step can overrun it.
bool ReportPreparation::slice()
{
    QElapsedTimer clock;
    clock.start();
    try {
        do {
            if (m_cancelled || m_engine->lostItsData()) {
                stop(PreparationOutcome::Cancelled);
                return true;
            }
            if (!m_engine->step()) {
                // Reported before stop(), which destroys the engine that holds the counts.
                if (onProgress)
                    onProgress(m_engine->rows(), m_engine->pages());
                stop(PreparationOutcome::Finished);
                return true;
            }
        } while (clock.elapsed() < m_sliceMs);
    } catch (const std::exception &e) {
        stop(PreparationOutcome::Failed, failureText(e));
        return true;
    }
    if (onProgress)
        onProgress(m_engine->rows(), m_engine->pages());
    return false;
}

void ReportPreparation::stop(PreparationOutcome outcome, const QString &error)
{
    if (m_timer)
        m_timer->stop();
    m_engine->end();
    if (outcome == PreparationOutcome::Finished)
        m_result = m_engine->result();
    m_engine.reset();
    m_outcome = outcome;
    m_error = error;
    // Called last, so the handler finds the outcome, error and result already in place.
    if (onStop)
        onStop(outcome);
}

} // namespace report
