/*
 * Keeps the selected item in step with the field. dataChanged makes goster look for the item whose
 * data matches, and a choice of the user is written at once, with no pending stage. Popup, wheel
 * and the other keys ask canModify first, so a locked field keeps its item.
 */
#include "dbctrls/DataComboBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

DataComboBox::DataComboBox(QWidget *parent) : QComboBox(parent), DataControl(this)
{
    connect(link(), &FieldLink::dataChanged, this, &DataComboBox::goster);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!link()->setValue(itemData(index)))
            goster();
    });
}

void DataComboBox::goster()
{
    // Values are compared as texts: the same key may arrive as an integer of another width.
    const QVariant v = link()->value();
    int found = -1;
    if (!v.isNull())
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemData(i).toString() == v.toString())
                found = i;
    // Index -1 clears the selection, both for NULL and for a value that no item stands for.
    setCurrentIndex(found);
}

void DataComboBox::showPopup()
{
    if (link()->canModify())
        QComboBox::showPopup();
}

void DataComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // setValue mutes dataChanged while it writes, so the NULL has to be shown from here.
        if (link()->setValue(QVariant()))
            goster();
        return;
    }
    if (!link()->canModify()) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DataComboBox::wheelEvent(QWheelEvent *event)
{
    if (link()->canModify())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}
