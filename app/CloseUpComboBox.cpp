#include "CloseUpComboBox.h"

void CloseUpComboBox::hidePopup()
{
    QComboBox::hidePopup();
    QMetaObject::invokeMethod(this, &CloseUpComboBox::closedUp, Qt::QueuedConnection);
}
