#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QComboBox>

// The base of the combo boxes whose items stand for values (each item's data): the item
// whose value equals the field's is shown, choosing one writes its value, Delete makes the
// field NULL, and while the field cannot be changed the list neither opens nor moves.
class DataComboBox : public QComboBox, public DataAware, public DataControl {
    Q_OBJECT
public:
    void showPopup() override;
    // Shows the field again (after the items changed).
    void goster();

protected:
    explicit DataComboBox(QWidget *parent);
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
