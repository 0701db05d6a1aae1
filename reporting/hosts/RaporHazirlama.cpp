/*
 * Starts a preparation and holds the caller in a nested event loop until it finishes, fails or is
 * cancelled. The callbacks are set before the start, so no early progress or stop is missed.
 */
#include "hosts/RaporHazirlama.h"

#include "engine/Preparation.h"
#include "sdm/Messages.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

std::shared_ptr<const report::PreparedReport> RaporuHazirla(report::Report &fr, QWidget *parent)
{
    report::ReportPreparation preparation(fr);
    QProgressDialog window(parent);
    window.setObjectName(QStringLiteral("RaporHazirlaniyor"));
    window.setWindowTitle(QStringLiteral("Rapor"));
    window.setLabelText(QStringLiteral("Rapor hazırlanıyor..."));
    window.setCancelButtonText(QStringLiteral("Durdur"));
    window.setRange(0, 0);
    window.setWindowModality(Qt::ApplicationModal);
    window.setAutoClose(false);
    window.setAutoReset(false);
    window.hide();
    QEventLoop loop;
    preparation.onProgress = [&window](int rows, int pages) {
        window.setLabelText(QStringLiteral("Rapor hazırlanıyor... %1 kayıt, %2 sayfa").arg(rows).arg(pages));
    };
    preparation.onStop = [&loop](report::PreparationOutcome) { loop.quit(); };
    QObject::connect(&window, &QProgressDialog::canceled, &window, [&preparation] { preparation.cancel(); });
    // The window is the timer's context, so a timer still waiting when the function returns does
    // not fire.
    QTimer::singleShot(400, &window, [&window, &preparation] {
        if (preparation.isRunning())
            window.show();
    });
    preparation.start();
    // A short report may already be done; quit() would then have come before exec(), and the loop
    // would wait without end.
    if (preparation.isRunning())
        loop.exec();
    if (preparation.outcome() == report::PreparationOutcome::Failed)
        MesajVer(preparation.errorText());
    return preparation.outcome() == report::PreparationOutcome::Finished ? preparation.result() : nullptr;
}
