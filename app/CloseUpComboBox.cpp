#include "CloseUpComboBox.h"

#include <QAbstractItemView>
#include <QEvent>

void CloseUpComboBox::showPopup()
{
    QComboBox::showPopup();
    // The list's window hides however the list closes: a choice, Escape, a click outside.
    QWidget *list = view()->window();
    if (list != m_list && list != window()) {
        m_list = list;
        m_list->installEventFilter(this);
    }
}

bool CloseUpComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &CloseUpComboBox::closedUp, Qt::QueuedConnection);
    return QComboBox::eventFilter(watched, event);
}
