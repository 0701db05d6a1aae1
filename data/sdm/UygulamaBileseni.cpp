/*
 * Looks through the top-level widgets for an exact, case-sensitive objectName; first match wins.
 */
#include "sdm/UygulamaBileseni.h"

#include <QApplication>
#include <QWidget>

QWidget *UygulamaBileseni(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}
