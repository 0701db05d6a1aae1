#pragma once

#include "simple/TFSimple.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class RadyoGrubu;

// The per-computer screen and printer settings of text reports, and the standard output
// type for this run. Saving refreshes an open text window's font and print fields.
class TFPrnSetup : public TFSimple {
    Q_OBJECT
public:
    explicit TFPrnSetup(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QComboBox *EkranFontSize;
    QLineEdit *EkranFontName;
    QToolButton *SpeedButton1;
    QComboBox *WinSatS;
    QComboBox *WinFontSize;
    QLineEdit *WinFontName;
    QToolButton *SpeedButton2;
    QComboBox *DosSatS;
    QCheckBox *DosKoyu;
    QCheckBox *DosDar;
    RadyoGrubu *RGCikti;

    void BtnPostClick() override;
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void FormShow() override;
};
