/*
 * Tells which page of a list form is in front; an empty page control counts as the list, and a
 * null page argument never matches.
 */
#include "opener/ListeFormu.h"

#include <QTabWidget>

int ListeSayfasi(const QTabWidget *pages, const QWidget *recordPage, const QWidget *detailPage)
{
    const QWidget *current = pages->currentWidget();
    if (current && current == recordPage)
        return 1;
    if (current && current == detailPage)
        return 2;
    return 0;
}
