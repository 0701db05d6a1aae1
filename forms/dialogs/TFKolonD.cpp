/*
 * Reuses the lists and handlers of TFAlanSec unchanged and hides three widgets, which still exist.
 */
#include "dialogs/TFKolonD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

TFKolonD::TFKolonD(QWidget *parent) : TFAlanSec(parent)
{
    setObjectName(QStringLiteral("FKolonD"));
    setWindowTitle(QStringLiteral("Kolon Dizayn"));
    Label1->hide();
    cbSiralama->hide();
    Hepsi->hide();
}
