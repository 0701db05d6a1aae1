#pragma once

#include "formml/FormMLU.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

// Asks one text under a heading (GBBaslik, which the opener sets). "&Onayla" refuses an
// empty text and stays open; "&Vazgeç" and Esc cancel.
class TFBilgiSor : public TFormML {
    Q_OBJECT
public:
    explicit TFBilgiSor(QWidget *parent = nullptr);

    QGroupBox *GBBaslik;
    QLineEdit *TEdit;
    QPushButton *BtnVazgec;
    QPushButton *BtnOnayla;

    void BtnOnaylaClick();

protected:
    void FormShow() override;
};
