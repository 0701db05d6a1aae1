#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QComboBox>

// A text field with a list of usual texts: the field's text is shown in the edit part;
// a chosen item or typed text is written when the combo box loses the focus, on Enter,
// and when the dataset posts. Its items often come from a choice file (ComboListesiYukle).
class TDBComboBox : public QComboBox, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBComboBox(QWidget *parent = nullptr);
    void showPopup() override;

private:
    void goster();
    void write();
};
