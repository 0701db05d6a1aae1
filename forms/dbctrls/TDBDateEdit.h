#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QDateEdit>

// A date edit of a date or date-time field (a time of day in the field is kept). A NULL
// field shows empty; Delete makes the field NULL. The change is written when the edit
// loses the focus, on Enter, and when the dataset posts.
class TDBDateEdit : public QDateEdit, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget *parent = nullptr);
    using DataControl::setReadOnly;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void goster();
    void write();
};
