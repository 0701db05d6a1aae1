#pragma once

#include "dbctrls/DataComboBox.h"

// A picture combo over a field: each item is a picture, a description and the value it
// stands for, added with addItem(icon, description, value). The descriptions are
// translated with the form.
class TDBImageComboBox : public DataComboBox {
    Q_OBJECT
public:
    explicit TDBImageComboBox(QWidget *parent = nullptr) : DataComboBox(parent) {}
};
