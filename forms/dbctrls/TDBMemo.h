#pragma once

#include "dbctrls/FieldLink.h"
#include "grid/DataAware.h"

#include <QPlainTextEdit>

// A multi-line edit of a text or memo field; what the user typed is written when the memo
// loses the focus and when the dataset posts.
class TDBMemo : public QPlainTextEdit, public DataAware, public DataControl {
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);
    using DataControl::setReadOnly;

private:
    void goster();
    void write();
};
