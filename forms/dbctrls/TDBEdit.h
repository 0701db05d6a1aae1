#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QLineEdit>

// A one-line edit of a field. It shows the field through its display format and, while
// it has the focus, in the editing form; what the user typed is written when the edit
// loses the focus, on Enter, and when the dataset posts. A text that is no value of the
// field is refused with a message and the field's value comes back.
class TDBEdit : public QLineEdit, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    using DataControl::setReadOnly;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void goster();
    void write();
};
