#pragma once

class QWidget;

// Shows a window that is not modal by design (a list form, the documents of a record, the
// help viewer, a transfer window) and brings it to the front. While a modal window is up,
// a window beside it takes no input (the modal one blocks it) and cannot even be closed:
// such a window is shown modal itself, over the modal one, for as long as it stays open.
// It does not wait for the window: the caller goes on as with any show. Shown while no
// modal window is up, the window is modeless again.
void PencereyiGoster(QWidget *window);
