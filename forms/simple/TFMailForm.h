#pragma once

#include "simple/TFSimple.h"

class QLineEdit;
class QPlainTextEdit;

// Asks for a mail's recipients (eKime), copy (eCC), subject (eKonu) and text (eIcerik);
// "&Gönder" confirms.
class TFMailForm : public TFSimple {
    Q_OBJECT
public:
    explicit TFMailForm(QWidget *parent = nullptr);

    QLineEdit *eKime;
    QLineEdit *eCC;
    QLineEdit *eKonu;
    QPlainTextEdit *eIcerik;
};
