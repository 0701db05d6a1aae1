#pragma once

#include "simple/TFSimple.h"

class QListWidget;
class QToolButton;

// Chooses one of the form files listed in LB: "Seçili Olanı &Hazırla" closes with 11,
// "&Vazgeç" (and Esc) with 10, the window's close box with 2. "+" opens the file named in
// the hidden LDosya in the text editor, after the system password.
class TFRPFSec : public TFSimple {
    Q_OBJECT
public:
    static constexpr int mrSecildi = 11;
    static constexpr int mrVazgecildi = 10;

    explicit TFRPFSec(QWidget *parent = nullptr);

    QListWidget *LB;
    QLabel *Image1;
    QLabel *LDosya;
    QToolButton *SpeedButton1;

    void BtnPostClick() override;
    void BtnVazgecClick() override;
    void SpeedButton1Click();

protected:
    void FormShow() override;
};
