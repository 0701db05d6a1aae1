#include "opener/PencereGoster.h"

#include <QApplication>
#include <QWidget>

void PencereyiGoster(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    // A window that is the modal one already keeps its place on the modal stack.
    if (modal != window) {
        const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
        if (window->windowModality() != wanted) {
            // Modality is taken when a window is shown.
            if (window->isVisible())
                window->hide();
            window->setWindowModality(wanted);
        }
    }
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}
