#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QLabel>

// Shows the picture held in a blob field (any format Qt reads); empty when the field is
// NULL or holds no picture. With Stretch the picture fills the control.
class TDBImage : public QLabel, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBImage(QWidget *parent = nullptr);

    void setStretch(bool on);

private:
    void goster();
};
