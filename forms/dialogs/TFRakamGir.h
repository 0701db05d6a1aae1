#pragma once

#include "formml/FormMLU.h"

#include <QList>

class QLabel;
class QPushButton;

// A numeric keypad: the digit keys and "," append to the amount shown in edtTutar, "CE"
// empties it; "Devam" confirms (OK), "Çık" cancels. The keyboard's digits and comma work
// as the keys.
class TFRakamGir : public TFormML {
    Q_OBJECT
public:
    explicit TFRakamGir(QWidget *parent = nullptr);

    QLabel *edtTutar;
    QList<QPushButton *> Tuslar;  // "1" to "9", "0" and ","
    QPushButton *BtnCE;
    QPushButton *BtnCik;
    QPushButton *BtnDevam;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent *event) override;
};
