#pragma once

#include "formml/FormMLU.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Changes a user's password in USER under the password rules: the old one must match,
// the new one is typed twice, may not be the temporary password, and is long (and, with
// "Kompleks Sifre Kullan", mixed) enough. Forced after a login with the temporary password:
// it cannot be cancelled then.
class TFSifreD : public TFormML {
    Q_OBJECT
public:
    explicit TFSifreD(QWidget *parent = nullptr);

    QLineEdit *EUser;
    QLineEdit *EESifre;
    QLineEdit *EYSifre;
    QLineEdit *EYSifre2;
    QPushButton *BtnPost;
    QPushButton *BtnVazgec;
    bool Modal = false;

    void BtnPostClick();
    void BtnVazgecClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_degisti = false;
};

// Whether the text holds one of the digits 0 to 9.
bool RakamIceriyor(const QString &text);
// Whether the text holds an ASCII letter (A to Z, a to z).
bool HarfIceriyor(const QString &text);
