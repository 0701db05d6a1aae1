#pragma once

#include "formml/FormMLU.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Collects a password for the operation-password and system-password prompts.
class TFSifreGir : public TFormML {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *ESifre;
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;

    bool Modal = false;
    bool SifreGirildi = false;  // OK was pressed
    QString Sifre;              // the typed password

    void BtnPostClick();
    void BtnVazgecClick();
};
