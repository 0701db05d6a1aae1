#pragma once

#include "simple/TFSimple.h"

class QLineEdit;

// Changes a user's password in USER under the password rules: the old one must match,
// the new one is typed twice, may not be the temporary password, and is long (and, with
// "Kompleks Sifre Kullan", mixed) enough. Forced after a login with the temporary password:
// it cannot be cancelled then.
class TFSifreD : public TFSimple {
    Q_OBJECT
public:
    explicit TFSifreD(QWidget *parent = nullptr);

    QLineEdit *EUser;
    QLineEdit *EESifre;
    QLineEdit *EYSifre;
    QLineEdit *EYSifre2;

    void BtnPostClick() override;
    void BtnVazgecClick() override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction &action) override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    bool m_degisti = false;
};

// Whether the text holds one of the digits 0 to 9.
bool RakamIceriyor(const QString &text);
// Whether the text holds an ASCII letter (A to Z, a to z).
bool HarfIceriyor(const QString &text);
