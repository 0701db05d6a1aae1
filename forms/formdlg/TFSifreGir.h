#pragma once

#include "simple/TFSimple.h"

class QLabel;
class QLineEdit;

// Collects a password for the operation-password and system-password prompts.
class TFSifreGir : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *ESifre;

    bool SifreGirildi = false;  // OK was pressed
    QString Sifre;              // the typed password

    void BtnPostClick() override;
    void BtnVazgecClick() override;
};
